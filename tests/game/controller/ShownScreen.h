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
    case TheScript::kJournalScreen:
        return script->journalScreen;
    case TheScript::kMapScreen:
        return script->mapScreen;
    case TheScript::kSearchScreen:
        return script->searchScreen;
    case TheScript::kCutsceneScreen:
        return script->cutsceneScreen;
    case TheScript::kZovorBoardScreen:
        return script->zovorBoardScreen;
    case TheScript::kMatch3Screen:
        return script->match3Screen;
    default:
        return nullptr;
    }
}

} // namespace testsupport
