#include "screens/cutscene/CCutsceneScreen.h"

#include "controller/TheScript.h"
#include "screens/ScreenStub.h"
#include "state/CDKGameStateData.h"

CCutsceneScreen::CCutsceneScreen(TheScript* owner) : CMTarsiScreen(owner)
{
    SetName("CCutsceneScreen");
}

CCutsceneScreen::~CCutsceneScreen() = default;

void CCutsceneScreen::CreateObjects()
{
    PrepareForDestroy();
    CMTarsiScreen::CreateObjects();
    _picture = screenstub::MakePicture(this, "img_stub_cutscene");
}

void CCutsceneScreen::DeleteObjects()
{
    _picture = nullptr;
}

void CCutsceneScreen::FinalDeleteObjects()
{
    DeleteObjects();
}

void CCutsceneScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state == 1)
        script->ShowLoadingIndicator(false, false);
}

void CCutsceneScreen::ButtonClicked(int id, int /*button*/)
{
    if (id == screenstub::kStubButtonId && script->gameState)
        script->gameState->GoNextStoryStep();
}
