// The program entry. libSDLmain is empty on Linux, so main() makes the data
// folder the working directory (as the platform's start-up does elsewhere)
// and calls SDL_main.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "app/Framework.h"
#include "platform/Platform.h"
#include "controller/TheGame.h"

extern "C" int SDL_main(int argc, char** argv);

int SDL_main(int argc, char** argv)
{
    if (!Framework::OkToRun(-1, "", true))
        std::exit(0);
    ConfigFile::TurnEncryption(true);
    Debug::_AllowDebugDotText = true;
    TheGame* game = new TheGame();
    int code = Application::Execute(argc, argv);
    delete game;
    Framework::ExitChecks();
    std::exit(code);
}

int main(int argc, char** argv)
{
    if (!platform::ChangeToResourcesFolder())
        std::fprintf(stderr, "zelmora: cannot find the resources folder next to the program\n");
    return SDL_main(argc, argv);
}
