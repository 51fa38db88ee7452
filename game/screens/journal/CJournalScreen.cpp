#include "screens/journal/CJournalScreen.h"

#include "controller/TheScript.h"
#include "screens/ScreenStub.h"

CJournalScreen::CJournalScreen(TheScript* owner) : CMTarsiScreen(owner)
{
    SetName("CJournalScreen");
}

CJournalScreen::~CJournalScreen() = default;

void CJournalScreen::CreateObjects()
{
    PrepareForDestroy();
    CMTarsiScreen::CreateObjects();
    _picture = screenstub::MakePicture(this, "img_stub_journal");
}

void CJournalScreen::DeleteObjects()
{
    _picture = nullptr;
}

void CJournalScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state == 1) {
        GroupShow(true);
        script->ShowLoadingIndicator(false, false);
    }
}

void CJournalScreen::ButtonClicked(int id, int /*button*/)
{
    if (id == screenstub::kStubButtonId)
        script->SwitchToMapScreen(true);
}
