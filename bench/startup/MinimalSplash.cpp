// The least a program can do to show the game's first picture: start SDL's
// video, set the game's video mode, decode the picture with SDL_image, blit
// it and push the screen once. StartupBench launches it beside the game
// with the same drivers, the same working directory (the resources folder)
// and the same counting shim, as
//
//   startup_minimal_splash <width> <height> <bits> <picture>
//
// Under the shim the process ends at that push.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s width height bits picture\n", argv[0]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* screen =
        SDL_SetVideoMode(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), SDL_SWSURFACE);
    SDL_Surface* picture = IMG_Load(argv[4]);
    if (!screen || !picture) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_BlitSurface(picture, nullptr, screen, nullptr);
    SDL_UpdateRect(screen, 0, 0, 0, 0);
    SDL_FreeSurface(picture);
    SDL_Quit();
    return 0;
}
