// A returning player's game at rest: Play resumes the save straight into a
// search, so the map's screen stands built but has never been shown. The
// hidden map must not keep the loop awake, and the resting search asks for a
// frame only when something on the screen changes.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "controller/TheScript.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "screens/map/CMapScreen.h"
#include "screens/scarab/AI_ScarabMS.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMember.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;
using controllertest::Ticks;

namespace {

// Level 1 saved in the Base Camp search, as the game writes it on arrival.
const char* const kSavedInASearch =
    "[Main]\nLevel=1\nLevelState=1\nCurrentScreen=3\nScore=0\n"
    "[SearchLocations]\nCount=1\nLoc0=BaseCamp,1,Open,,Yes\n"
    "[SearchScreen]\nNumSearchScreen=1\nCurrentSearchScreen=BaseCamp\nReplay=False\n"
    "SS0Name=BaseCamp\nSS0Set=1\nSS0FoundItemsNum=0\n";

class RestAfterResume : public ControllerFixture {
protected:
    // Menu, the player with a save, Play: the game resumes in the search.
    ScriptDouble* ResumeInTheSearch()
    {
        ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=1\n");
        if (!RunUntil(AppScript::SHELL_MENU_NEWS))
            return nullptr;
        ChoosePlayer("Ann");
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "Ann.cfg", kSavedInASearch);
        if (!PressPlay() || !RunUntil(TheScript::APPSTATE_GAME_STORY, 60000))
            return nullptr;
        for (int t = 0;
             t < 30000 && !(script->CurrentScreen == TheScript::kSearchScreen && script->searchScreen &&
                            script->searchScreen->IsScreenActive() &&
                            script->searchScreen->propsLoading.empty() && script->GetNextState() == -1);
             t += 10)
            Run(10);
        // The pointer rests away from every button; the fades and the
        // screen's first balloons settle.
        Run(6000);
        return script;
    }
    std::vector<Uint8> Screen()
    {
        SDL_Surface* screen = SDL_GetVideoSurface();
        if (!screen)
            return {};
        const Uint8* pixels = static_cast<const Uint8*>(screen->pixels);
        return std::vector<Uint8>(pixels, pixels + size_t(screen->pitch) * size_t(screen->h));
    }
};

TEST_F(RestAfterResume, TheHiddenMapIsDueAtNoTimeAndTheSearchAsksOnlyForFramesThatChangeIt)
{
    ScriptDouble* script = ResumeInTheSearch();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(script->CurrentScreen, TheScript::kSearchScreen);
    CMapScreen* map = script->mapScreen;
    ASSERT_NE(map, nullptr) << "the resume builds the map for later";
    ASSERT_FALSE(map->IsVisible()) << "the map has not been shown";

    const unsigned now = Primary()->GetGameTime()->Time();
    // Its scene holds a whole repaint and its sprites' first states, which
    // wait until the map is shown and its frames run.
    EXPECT_EQ(map->NextDueTime(now), CastMember::kNeverDue) << "nothing of the hidden map is due";
    EXPECT_EQ(map->UnseenDueTime(now), CastMember::kNeverDue);

    // Each frame the resting search asks for changes what the window shows,
    // but for the odd step that lands on the frame already shown (the
    // sign's pass ending where the next begins). A screen kept awake asks
    // for every display frame and changes a third of them.
    int asked = 0, changed = 0;
    for (const Uint32 end = Ticks() + 3000; Ticks() < end;) {
        // Due now: the next display frame.
        const Uint32 quiet = std::max<Uint32>(Primary()->QuietFor(), 16);
        const std::vector<Uint8> before = Screen();
        Run(quiet, quiet);
        ++asked;
        changed += Screen() != before ? 1 : 0;
    }
    EXPECT_GE(asked, 3) << "the search's clock and loops still run";
    EXPECT_LE(asked - changed, asked / 20) << changed << " of " << asked << " frames changed the window";
}

// The seconds the pointer rests over the search are not the map's: only the
// seconds the map is shown bring its beetle in.
TEST_F(RestAfterResume, TheHiddenMapCountsNoIdleSeconds)
{
    ScriptDouble* script = ResumeInTheSearch();
    ASSERT_NE(script, nullptr);
    CMapScreen* map = script->mapScreen;
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->scarab, nullptr);
    if (CastMember* cursor = script->GetCast()->GetCursor())
        cursor->Move(420, 330, false);
    map->MouseMove(420, 330, false);
    Run(40000, 250);
    EXPECT_EQ(map->idleSeconds, 0);
    EXPECT_EQ(map->scarab->scarabState, SCARAB_PARKED);
}

} // namespace
