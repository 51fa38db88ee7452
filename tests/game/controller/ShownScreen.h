#pragma once
// The screen object behind the controller's current screen id, for tests that
// play through the game as a player and act on whatever screen is up.

#include "controller/TheScript.h"
#include "screens/board/CEarlyZovorBoardScreen.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/journal/CJournalScreen.h"
#include "screens/map/CMapScreen.h"
#include "screens/match3/CMatch3.h"
#include "screens/search/CSearchScreen.h"

namespace testsupport {

// Null when no screen is up (or its object is gone).
inline CMTarsiScreen* ShownScreen(TheScript* script)
{
    switch (script->CurrentScreen) {
    case TheScript::SCREEN_JOURNAL:
        return script->journalScreen;
    case TheScript::SCREEN_MAP:
        return script->mapScreen;
    case TheScript::SCREEN_SEARCH:
        return script->searchScreen;
    case TheScript::SCREEN_CUTSCENE:
        return script->cutsceneScreen;
    case TheScript::SCREEN_ZOVOR_BOARD:
        return script->zovorBoardScreen;
    case TheScript::SCREEN_MATCH3:
        return script->match3Screen;
    default:
        return nullptr;
    }
}

} // namespace testsupport
