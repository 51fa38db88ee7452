// The game's resources and the main menu's title images: loaded and built
// once per run, the title images placed and animated as the menu needs them,
// and cfg/thegame.cfg read with its defaults.

#include <gtest/gtest.h>

#include <string>

#include "controller/TheConfigFile.h"
#include "game/controller/ControllerTestSupport.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "state/CPetsInfo.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

// Checks that shared resources are made once and then reused, and that settings missing from a
// file get their defaults. The controller tests remember the pointers after a first load or build,
// repeat the call and expect the same objects. The settings test needs no controller and reads two
// small files from a temporary folder.
TEST_F(ControllerFixture, TheGameResourcesAreLoadedOncePerRun)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(script->LoadGameResources(false));
    EXPECT_TRUE(script->gameResourcesLoaded);
    TheConfigFile* config = script->gameConfig;
    CPetsInfo* pets = script->petsInfo;
    ConfigFile* music = script->music.musicConfig;
    ASSERT_NE(config, nullptr);
    ASSERT_NE(pets, nullptr);
    EXPECT_EQ(config->screenFadeTime, 500);
    EXPECT_GT(pets->GetNumPets(), 0);
    // The other argument value must not force a reload: the pointers kept above have to stay
    // valid, since other code may hold them.
    ASSERT_TRUE(script->LoadGameResources(true));
    EXPECT_EQ(script->gameConfig, config);
    EXPECT_EQ(script->petsInfo, pets);
    EXPECT_EQ(script->music.musicConfig, music);
}

// Each file lacks what the other sets. Without its key the fade time is 500, whereas a missing
// width or colour gives 0. Three different colour parts show that the second one, 20, lands in
// green.
TEST(TheConfigFileTest, FadesTakeFiveHundredMillisecondsWithoutTheKey)
{
    testsupport::TempDir dir;
    testsupport::WriteFile(dir.File("a.cfg"), "[stats]\ncol=10,20,30\nwidth=90\npos=5,6\n");
    testsupport::WriteFile(dir.File("b.cfg"), "[zls]\nscreenfadetime=250\n");
    TheConfigFile without(dir.File("a.cfg"), false);
    EXPECT_EQ(without.screenFadeTime, 500);
    EXPECT_EQ(without.statsWidth, 90);
    EXPECT_EQ(without.statsPos.x, 5);
    EXPECT_EQ(without.statsColor.GetG(), 20);
    TheConfigFile with(dir.File("b.cfg"), false);
    EXPECT_EQ(with.screenFadeTime, 250);
    EXPECT_EQ(with.statsWidth, 0);
    EXPECT_EQ(with.statsColor.GetR(), 0);
}

struct Title {
    // A pointer to member, so that one table can name the field to check and the loop can apply it
    // to the script's own titles.
    CastMemberImage* MenuTitles::*sprite;
    const char* image;
    int x, y, priority;
    bool loops;
    float scale;
};

TEST_F(ControllerFixture, TheMenuShowsTheTitleImagesOnceWhereTheyBelong)
{
    ScriptDouble* script = Start("fullscreen=0\nallowloadingthread=0\n");
    ASSERT_TRUE(RunUntil(AppScript::SHELL_MENU_NEWS));
    Cast* menu = script->GetMenuCast();
    const Title titles[] = {
        {&MenuTitles::titleImage, "title", 130, 2, 10, false, 1.0f},
        {&MenuTitles::titleFrame, "title_frame", 0, 0, 5, false, 1.0f},
        {&MenuTitles::titlePlayGlow, "title_play_glow", 324, 532, 11, false, 1.0f},
        {&MenuTitles::titleSmallAnim, "title_small_anim", 241, 121, 11, true, 1.0f},
        {&MenuTitles::titleLargeAnim, "title_large_anim", 260, 181, 12, true, 2.0f},
    };
    for (const Title& title : titles) {
        SCOPED_TRACE(title.image);
        CastMemberImage* sprite = script->titles.*title.sprite;
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetCast(), menu);
        EXPECT_EQ(sprite->GetImageResourceKey(), title.image);
        EXPECT_EQ(sprite->GetX(), title.x);
        EXPECT_EQ(sprite->GetY(), title.y);
        EXPECT_EQ(sprite->GetPriority(), title.priority);
        EXPECT_TRUE(sprite->IsVisible());
        EXPECT_EQ(sprite->GetLooping(), title.loops);
        EXPECT_FLOAT_EQ(sprite->GetScaleX(), title.scale);
    }
    // The looping titles change their frame as time passes.
    const int frame = script->titles.titleSmallAnim->GetFrame();
    Run(200);
    EXPECT_NE(script->titles.titleSmallAnim->GetFrame(), frame);

    // The member count would reveal a second set of sprites added to the menu, and the pointer
    // would reveal a title that was replaced by a new one while the count stayed equal.
    const size_t members = menu->GetCastMembers().size();
    CastMemberImage* image = script->titles.titleImage;
    script->CreateMenuObjects();
    EXPECT_EQ(menu->GetCastMembers().size(), members);
    EXPECT_EQ(script->titles.titleImage, image);
}

} // namespace
