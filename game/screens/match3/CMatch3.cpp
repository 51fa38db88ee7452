#include "screens/match3/CMatch3.h"

#include "controller/TheScript.h"
#include "screens/ScreenStub.h"
#include "state/CDKGameStateData.h"

CMatch3::CMatch3(TheScript* owner) : CMTarsiScreen(owner)
{
    SetName("CMatch3");
}

CMatch3::~CMatch3() = default;

void CMatch3::CreateObjects()
{
    PrepareForDestroy();
    CMTarsiScreen::CreateObjects();
    _picture = screenstub::MakePicture(this, "img_stub_match3");
}

void CMatch3::DeleteObjects()
{
    _picture = nullptr;
    congratulationImage = nullptr;
    skipButton = nullptr;
}

void CMatch3::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state == kStateNewBoard || state == kStateResumedBoard) {
        acceptsMove = true;
        script->ShowLoadingIndicator(false, false);
        script->ResumeGameTimer();
    }
}

void CMatch3::Animate(unsigned int now)
{
    CMTarsiScreen::Animate(now);
}

void CMatch3::ButtonClicked(int id, int /*button*/)
{
    if (id == screenstub::kStubButtonId && script->gameState)
        script->gameState->GoNextStoryStep();
}

void CMatch3::Cue(CastMember* member, int code, int value)
{
    CMTarsiScreen::Cue(member, code, value);
}

void CMatch3::DialogButtonClicked(int /*dialogId*/, int /*buttonId*/, int /*how*/) {}

void CMatch3::OnKeyDown(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/) {}

void CMatch3::OnKeyUp(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/) {}

bool CMatch3::JewelsNotMoving()
{
    return true;
}

void CMatch3::KillToolTips() {}

bool CMatch3::noToolTipsActive()
{
    return true;
}

void CMatch3::ResetStateData() {}

void CMatch3::SaveStateData() {}

void CMatch3::SetUpGrid(const std::string& level, int /*zovorBoardLevel*/, bool /*flag*/)
{
    levelName = level;
}
