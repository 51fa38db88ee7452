// The intro cut-scene, run headless on the game's own frame loop with a
// clock the test drives: the 21 phases and their lengths in ticks, the
// projector's loop, the curtain's single pass, the slides and their
// voice-overs in order, the end and the skip (each moving the story on
// once), and a frame of each stage of the show in the test-output folder.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Framework.h"
#include "scene/Cast.h"
#include "sprites/CastMemberButton.h"
#include "foundation/ConfigFile.h"
#include "game/controller/ControllerTestSupport.h"
#include "media/Channel.h"
#include "media/ImageResources.h"
#include "media/Sound.h"
#include "screens/cutscene/CCutsceneScreen.h"
#include "screens/cutscene/IntroCastMemberImage.h"
#include "state/CDKGameStateData.h"
#include "TestSupport.h"

using controllertest::ControllerFixture;
using controllertest::ScriptDouble;

namespace {

// The screen with a record of the states it entered and the tick of each.
class RecordingCutscene : public CCutsceneScreen {
public:
    explicit RecordingCutscene(TheScript* owner) : CCutsceneScreen(owner) {}
    void DoState(int state) override
    {
        states.push_back({state, controllertest::Ticks()});
        CCutsceneScreen::DoState(state);
    }
    int Count(int state) const
    {
        int count = 0;
        for (const auto& entry : states)
            count += entry.first == state ? 1 : 0;
        return count;
    }
    Uint32 TickOf(int state) const
    {
        for (const auto& entry : states)
            if (entry.first == state)
                return entry.second;
        return 0;
    }
    std::vector<std::pair<int, Uint32>> states;
};

// Which sound each mixer channel started last: a new chunk on a channel is
// a sound that started since the last look.
class SoundWatch {
public:
    SoundWatch()
    {
        for (int n = 1; n <= 7; ++n)
            Name("AU_INTRO_CUTSCENE_VO_" + std::to_string(n));
        for (const char* name : {"AU_CURTAIN", "AU_PROJECTOR_START", "AU_PROJECTOR_LOOP", "AU_SLIDE_CHANGE"})
            Name(name);
        Look();
        started.clear();
    }
    // The names that started since the last look.
    std::vector<std::string> Look()
    {
        std::vector<std::string> now;
        for (int channel = 0; channel < Channel::ChannelCount(); ++channel) {
            Mix_Chunk* chunk = Mix_GetChunk(channel);
            if (chunk == _last[channel])
                continue;
            _last[channel] = chunk;
            auto known = _names.find(chunk);
            if (chunk && known != _names.end())
                now.push_back(known->second);
        }
        started.insert(started.end(), now.begin(), now.end());
        return now;
    }
    std::vector<std::string> started;

private:
    void Name(const std::string& name)
    {
        Sound* sound = Sound::GetSound(name);
        ASSERT_NE(sound, nullptr) << name;
        sound->Init();
        ASSERT_NE(sound->GetChunk(), nullptr) << name;
        _names[sound->GetChunk()] = name;
    }
    std::map<Mix_Chunk*, std::string> _names;
    std::map<int, Mix_Chunk*> _last;
};

class CutsceneFixture : public ControllerFixture {
protected:
    void TearDown() override
    {
        _sounds.reset();
        ControllerFixture::TearDown();
    }
    // A game under way, then the cut-scene as the story opens it, with the
    // recording screen in place of the controller's own. vorn_hack=777 keeps
    // the story from opening the controller's own intro first.
    RecordingCutscene* Open()
    {
        ScriptDouble* script = Start("fullscreen=0\nvorn_hack=777\n");
        EXPECT_TRUE(PlayFromMenu());
        Framework::SetSeed(5);
        // The game's sound table, registered while it is open.
        _sounds.reset(new ConfigFile("cfg/sounds.cfg"));
        _sounds->AllowFlushes(false);
        _screen = new RecordingCutscene(script);
        _screen->CreateObjects();
        _screen->GroupShow(true);
        script->cutsceneScreen = _screen;
        // A new game: the first level, before its first step.
        if (script->gameState) {
            script->gameState->Level = 1;
            script->gameState->LevelState = 0;
        }
        script->SwitchToCutsceneScreen();
        return _screen;
    }
    void Snapshot(const std::string& name)
    {
        if (SDL_Surface* screen = SDL_GetVideoSurface())
            SDL_SaveBMP(screen, (testsupport::OutputDir() + "/cutscene_" + name + ".bmp").c_str());
    }
    bool StageGone()
    {
        bool gone = !_screen->bgSprite && !_screen->curtainSprite && !_screen->middleSprite &&
                    !_screen->projectorSprite && !_screen->topSprite && !_screen->armSprite;
        for (IntroCastMemberImage* slide : _screen->slideSprites)
            gone = gone && !slide;
        return gone;
    }

    RecordingCutscene* _screen = nullptr; // not owned; the controller deletes its screens
    std::unique_ptr<ConfigFile> _sounds;  // owned
};

TEST_F(CutsceneFixture, TheShowRunsItsPhasesSlidesAndVoiceOversInOrderThenMovesTheStoryOnce)
{
    RecordingCutscene* screen = Open();
    ScriptDouble* script = _script;
    SoundWatch sounds;
    ASSERT_TRUE(screen->playing);
    const int expectedTicks[CCutsceneScreen::kPhases] = {100, 200, 30, 300, 450, 50,  690, 50, 550, 50, 490,
                                                         50,  610, 50, 710, 50,  960, 50,  90, 260, 1};
    std::vector<int> framesInPhase(CCutsceneScreen::kPhases, 0);
    std::vector<int> slideOrder;       // slides as they appear
    std::vector<int> slideAppearPhase; // the phase that had just ended
    std::vector<std::pair<int, std::string>> voiceOvers;
    std::vector<int> projectorFrames;
    bool slide0From3To18 = true;
    bool slide0GoneAfter18 = false;
    int loopChannel = -1;
    bool loopStoppedAfter18 = false;
    bool wasVisible[CCutsceneScreen::kSlides] = {};
    int frames = 0;
    const std::map<int, std::string> snapshots = {{50, "1_curtain_closed"},
                                                  {200, "2_curtain_opening"},
                                                  {700, "3_slide1"},
                                                  {2700, "4_slide4"},
                                                  {4800, "5_slide7"}};
    while (screen->playing && frames < 7000) {
        const int phase = screen->phase;
        ++framesInPhase[phase];
        Run(10, 10);
        ++frames;
        if (snapshots.count(frames))
            Snapshot(snapshots.at(frames));
        for (const std::string& name : sounds.Look())
            if (name.rfind("AU_INTRO_CUTSCENE_VO_", 0) == 0)
                voiceOvers.push_back({phase, name});
        if (!screen->playing)
            break;
        for (int k = 0; k < CCutsceneScreen::kSlides; ++k) {
            const bool visible = screen->slideSprites[k]->IsVisible();
            if (visible && !wasVisible[k]) {
                slideOrder.push_back(k);
                slideAppearPhase.push_back(phase);
            }
            wasVisible[k] = visible;
        }
        const int now = screen->phase;
        if (now >= 3 && now <= 18 && !screen->slideSprites[0]->IsVisible())
            slide0From3To18 = false;
        if (screen->projectorLoopChannel >= 0)
            loopChannel = screen->projectorLoopChannel;
        if (now == 19)
            loopStoppedAfter18 = loopChannel >= 0 && Mix_Playing(loopChannel) == 0;
        if (now == 19)
            slide0GoneAfter18 =
                !screen->slideSprites[0]->IsVisible() && !screen->projectorSprite->IsVisible();
        if (screen->projectorSprite->IsVisible() && projectorFrames.size() < 20 &&
            (projectorFrames.empty() || projectorFrames.back() != screen->projectorSprite->GetFrame()))
            projectorFrames.push_back(screen->projectorSprite->GetFrame());
    }

    // One tick per 10 ms frame: every phase lasts its ticks, 5791 in all.
    EXPECT_EQ(frames, CCutsceneScreen::TotalTicks());
    EXPECT_EQ(CCutsceneScreen::TotalTicks(), 5791);
    for (int phase = 0; phase < CCutsceneScreen::kPhases; ++phase)
        EXPECT_EQ(framesInPhase[phase], expectedTicks[phase]) << "phase " << phase;

    // Slide 0 first, then slides 1 to 7 once each in order over it; slide 0
    // stays under them until the end of phase 18.
    EXPECT_EQ(slideOrder, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(slideAppearPhase, (std::vector<int>{2, 3, 5, 7, 9, 11, 13, 15}));
    EXPECT_TRUE(slide0From3To18) << "slide 0 stays under the others";
    EXPECT_TRUE(slide0GoneAfter18);
    std::vector<std::pair<int, std::string>> expectedVoiceOvers;
    for (int n = 1; n <= 7; ++n)
        expectedVoiceOvers.push_back({2 * n + 1, "AU_INTRO_CUTSCENE_VO_" + std::to_string(n)});
    EXPECT_EQ(voiceOvers, expectedVoiceOvers) << "each slide's voice-over, once, as it appears";
    for (const char* name : {"AU_CURTAIN", "AU_PROJECTOR_START", "AU_PROJECTOR_LOOP"})
        EXPECT_EQ(std::count(sounds.started.begin(), sounds.started.end(), name), 1) << name;
    EXPECT_GE(std::count(sounds.started.begin(), sounds.started.end(), "AU_SLIDE_CHANGE"), 1);
    ASSERT_GE(loopChannel, 0);
    EXPECT_TRUE(loopStoppedAfter18) << "its running sound stops with the projector";

    // The projector warms up once, then loops over its running frames.
    ASSERT_GE(projectorFrames.size(), 12u);
    EXPECT_EQ(std::vector<int>(projectorFrames.begin(), projectorFrames.begin() + 12),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7}));

    // The end: the stage is gone at once, channels stopped; state 3 after
    // 250 ms, 4 after 500 more, and the story moves on once.
    const Uint32 end = controllertest::Ticks();
    EXPECT_TRUE(StageGone());
    EXPECT_TRUE(Channel::AllStopped());
    Run(1500);
    EXPECT_EQ(screen->Count(3), 1);
    EXPECT_EQ(screen->Count(4), 1);
    EXPECT_NEAR(static_cast<double>(screen->TickOf(3) - end), 250.0, 10.0);
    EXPECT_NEAR(static_cast<double>(screen->TickOf(4) - screen->TickOf(3)), 500.0, 10.0);
    EXPECT_NE(script->CurrentScreen, TheScript::kCutsceneScreen);
    EXPECT_FALSE(screen->IsScreenActive());
    EXPECT_FALSE(screen->objectsCreated);
}

TEST_F(CutsceneFixture, AClickSkipsAtOnceAndASecondClickDoesNothing)
{
    RecordingCutscene* screen = Open();
    Run(40, 20);
    EXPECT_EQ(screen->Count(2), 1);
    // A sound under way, as a voice-over would be.
    const int channel = Sound::Play("AU_CURTAIN");
    ASSERT_GE(channel, 0);
    ASSERT_NE(Mix_Playing(channel), 0);

    const Uint32 click = controllertest::Ticks();
    EXPECT_TRUE(screen->MouseDown(400, 300, 1));
    EXPECT_FALSE(screen->playing);
    EXPECT_TRUE(StageGone());
    EXPECT_EQ(Mix_Playing(channel), 0) << "every channel stops at once";
    EXPECT_TRUE(screen->MouseDown(400, 300, 1)) << "the press is still taken";
    Run(1500);
    EXPECT_TRUE(screen->MouseDown(400, 300, 1));
    Run(1500);
    EXPECT_EQ(screen->Count(3), 1);
    EXPECT_EQ(screen->Count(4), 1) << "one story step";
    EXPECT_NEAR(static_cast<double>(screen->TickOf(3) - click), 250.0, 10.0);
    EXPECT_NEAR(static_cast<double>(screen->TickOf(4) - click), 750.0, 10.0);
    EXPECT_NE(_script->CurrentScreen, TheScript::kCutsceneScreen);
}

TEST_F(CutsceneFixture, ASecondCreateObjectsKeepsTheStageAndAGoneStageStopsTheShowQuietly)
{
    RecordingCutscene* screen = Open();
    IntroCastMemberImage* curtain = screen->curtainSprite;
    IntroCastMemberImage* slide3 = screen->slideSprites[3];
    screen->CreateObjects();
    EXPECT_EQ(screen->curtainSprite, curtain);
    EXPECT_EQ(screen->slideSprites[3], slide3);

    // The controller destroys the stage before the curtain opens.
    Run(200, 20);
    screen->FinalDeleteObjects();
    Run(2000, 20);
    EXPECT_FALSE(screen->playing);
    EXPECT_EQ(screen->Count(3), 0) << "the screen does not end itself";
    EXPECT_EQ(_script->CurrentScreen, TheScript::kCutsceneScreen);
}

TEST_F(CutsceneFixture, WhileTheShowRunsTheLeftPanelWaitsBehindIt)
{
    RecordingCutscene* screen = Open();
    ASSERT_NE(_script->leftPanel->panelBackground, nullptr) << "the game built its panel";
    Run(100, 20);
    EXPECT_FALSE(_script->leftPanel->panelBackground->IsVisible());
    ASSERT_NE(_script->leftPanel->menuButton, nullptr);
    EXPECT_FALSE(_script->leftPanel->menuButton->IsVisible());
    screen->ActivateScreen(false);
    EXPECT_TRUE(_script->leftPanel->panelBackground->IsVisible());
    EXPECT_TRUE(_script->leftPanel->menuButton->IsVisible());
}

TEST_F(CutsceneFixture, AnotherScreenEnteredWhileTheShowRunsStopsAndHidesIt)
{
    RecordingCutscene* screen = Open();
    Run(8000, 20); // the curtain is open, the projector and a slide are up
    ASSERT_TRUE(screen->playing);
    Cast* scene = _script->GetCast();
    IntroCastMemberImage* slide0 = screen->slideSprites[0];
    ASSERT_TRUE(slide0 && slide0->IsVisible());
    const int channel = Sound::Play("AU_INTRO_CUTSCENE_VO_1");
    ASSERT_GE(channel, 0);

    // Every screen switch takes the screens down first.
    _script->HideScreens();
    EXPECT_FALSE(screen->playing);
    EXPECT_TRUE(StageGone());
    EXPECT_FALSE(scene->Contains(slide0)) << "the stage left the scene: its area is repainted";
    EXPECT_EQ(Mix_Playing(channel), 0) << "no voice-over outlives the show";
    const int phase = screen->phase;
    Run(2000, 20);
    EXPECT_EQ(screen->phase, phase) << "the show does not run on behind the other screen";
    EXPECT_EQ(screen->Count(3), 0) << "the story is not moved on from here";
}

TEST_F(CutsceneFixture, AShowAskedForAgainBuildsItsStageAnewAfterTheLevelLetItsSheetsGo)
{
    RecordingCutscene* screen = Open();
    EXPECT_TRUE(screen->MouseDown(400, 300, 1));
    Run(1500);
    ASSERT_EQ(screen->Count(4), 1);
    // A level's start lets the stage's sheets go, as the game state does.
    ImageResources::Purge("cutscenescreen");
    // The next player's first game opens the show once more.
    _script->SwitchToCutsceneScreen(true);
    EXPECT_TRUE(screen->playing);
    EXPECT_EQ(screen->phase, 0);
    ASSERT_NE(screen->bgSprite, nullptr);
    EXPECT_TRUE(screen->bgSprite->IsVisible());
    Run(200, 20);
    EXPECT_TRUE(screen->playing);
}

// A frame takes the 10 ms ticks that passed since the one before: frames of
// 5 ms give a tick every second frame, of 20 ms two ticks each; at most four
// a frame, so that frames slower than 40 ms stretch the show instead of
// running through its phases.
class TickPace : public CutsceneFixture, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(TickPace, TheFirstPhaseLastsAHundredTicks)
{
    const int frameMs = GetParam().first;
    RecordingCutscene* screen = Open();
    int frames = 0;
    while (screen->phase == 0 && frames < 1000) {
        Run(static_cast<Uint32>(frameMs), static_cast<Uint32>(frameMs));
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, TickPace,
                         ::testing::Values(std::make_pair(5, 200), std::make_pair(10, 100),
                                           std::make_pair(20, 50), std::make_pair(40, 25),
                                           std::make_pair(60, 25)));

TEST_F(CutsceneFixture, TheCurtainHidesAtTheEndOfItsPassAndOtherPicturesLoopOn)
{
    RecordingCutscene* screen = Open();
    // Pictures of their own, animated by hand; the game's scene keeps and
    // deletes them (no frame runs after this point).
    IntroCastMemberImage* curtain = new IntroCastMemberImage(screen, 38, "img_intro_curtain", 0, 0);
    IntroCastMemberImage* slide = new IntroCastMemberImage(screen, 45, "img_slide2", 0, 0);
    ASSERT_GE(curtain->GetNumFrames(), 36);
    unsigned now = controllertest::Ticks();
    curtain->Animate(now);
    slide->Animate(now);
    curtain->Show();
    slide->Show();
    curtain->Loop(67, 1, 0, 0);
    slide->Loop(67, 1, 0, 0);
    for (int frame = 1; frame < curtain->GetNumFrames(); ++frame) {
        now += 67;
        curtain->Animate(now);
        EXPECT_TRUE(curtain->IsVisible()) << "frame " << frame;
    }
    now += 67;
    curtain->Animate(now);
    EXPECT_FALSE(curtain->IsVisible()) << "hidden at the end of its pass";
    for (int frame = 0; frame < slide->GetNumFrames(); ++frame) {
        now += 67;
        slide->Animate(now);
    }
    EXPECT_TRUE(slide->IsVisible()) << "other pictures stay";
}

} // namespace
