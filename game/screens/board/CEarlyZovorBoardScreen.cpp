#include "screens/board/CEarlyZovorBoardScreen.h"

#include "controller/TheScript.h"
#include "screens/ScreenStub.h"

CEarlyZovorBoardScreen::CEarlyZovorBoardScreen(TheScript* owner, int index)
    : CMTarsiScreen(owner), locationIndex(index)
{
    SetName("CEarlyZovorBoardScreen");
}

CEarlyZovorBoardScreen::~CEarlyZovorBoardScreen() = default;

void CEarlyZovorBoardScreen::CreateObjects()
{
    PrepareForDestroy();
    CMTarsiScreen::CreateObjects();
    _picture = screenstub::MakePicture(this, "img_stub_board");
}

void CEarlyZovorBoardScreen::DeleteObjects()
{
    _picture = nullptr;
}

void CEarlyZovorBoardScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state == kStateNewBoard || state == kStateResumedBoard) {
        script->ShowLoadingIndicator(false, false);
        script->ResumeGameTimer();
    }
}

void CEarlyZovorBoardScreen::ButtonClicked(int id, int /*button*/)
{
    if (id == screenstub::kStubButtonId) {
        KillToolTips();
        script->SwitchToMapScreenAndUnlockLocation(locationIndex);
    }
}

void CEarlyZovorBoardScreen::Cue(CastMember* member, int code, int value)
{
    CMTarsiScreen::Cue(member, code, value);
}

void CEarlyZovorBoardScreen::DialogButtonClicked(int /*dialogId*/, int /*buttonId*/, int /*how*/) {}

void CEarlyZovorBoardScreen::SetUpGrid(const std::string& grid)
{
    gridName = grid;
}

void CEarlyZovorBoardScreen::ResetStateData() {}

void CEarlyZovorBoardScreen::SaveStateData() {}

void CEarlyZovorBoardScreen::KillToolTips() {}

bool CEarlyZovorBoardScreen::IsAToolTipVisible()
{
    return true;
}
