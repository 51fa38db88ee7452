// The idle frame loop: how long the primary manager may wait without a frame
// (nothing due in the scene, the script or the manager itself), and that
// frames run only at those times keep every loop at its pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/scene/ManagerTestSupport.h"
#include "media/ImageResource.h"
#include "scene/TimeTransform.h"
#include "sprites/CastMemberImage.h"

using namespace managertest;

namespace {

// A picture kind of the game's: it may animate in ways the framework cannot
// see.
class GameKindSprite : public CastMemberImage {
public:
    using CastMemberImage::CastMemberImage;
    void Animate(unsigned int now) override { CastMemberImage::Animate(now); }
};

class IdleTest : public ManagerTest {
public:
    template <class T = CastMemberImage> T* Add(int x = 0)
    {
        T* sprite = new T(Scene(), x, 0, 5, _sheet.get(), 0, 0);
        _sprites.emplace_back(sprite);
        return sprite;
    }

protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        _sheet.reset(new ImageResource(4, 1, 10, 10));
        boxtest::ColourFrames(*_sheet, 4, 10, 10);
        Frame(GameTicks());
    }
    void TearDown() override
    {
        _manager->SetScript(nullptr);
        for (auto& sprite : _sprites)
            sprite->SetCast(nullptr);
        Scene()->EndAnimationCycle();
        _sprites.clear();
        _sheet.reset();
        ManagerTest::TearDown();
    }

    std::unique_ptr<ImageResource> _sheet;
    std::vector<std::unique_ptr<CastMemberImage>> _sprites;
};

// Work that makes every frame count, one case per test.
struct BusyCase {
    const char* name;
    std::function<void(IdleTest*, AnimationManager*)> start;
};

class BusyTest : public IdleTest, public ::testing::WithParamInterface<int> {
public:
    static const std::vector<BusyCase>& Cases();
};

} // namespace

TEST_F(IdleTest, AStillSceneWaitsTheLongestAndALoopUntilItsNextStep)
{
    Add();
    Frame(GameTicks() + 16);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs) << "nothing scheduled at all";
    Add(20)->Loop(80, -1, 0, 0);
    Frame(GameTicks() + 30);
    EXPECT_EQ(_manager->QuietFor(), 50u);
    Add(40)->Loop(200, -1, 0, 0);
    Frame(GameTicks() + 10);
    EXPECT_EQ(_manager->QuietFor(), 40u) << "the earliest step counts";
}

TEST_F(IdleTest, APendingStateOfTheScriptIsDueWhenItsDelayEnds)
{
    Script script(_manager->GetGameTime());
    _manager->SetScript(&script);
    Frame(GameTicks() + 16);
    script.ChangeState(3, 40);
    EXPECT_EQ(_manager->QuietFor(), 40u);
    script.ChangeState(4, 400);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs) << "never longer than the limit";
    Frame(GameTicks() + 400);
    EXPECT_EQ(script.GetNextState(), -1);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs);
}

TEST_F(IdleTest, FramesRunOnlyWhenDueKeepEveryLoopAtItsPace)
{
    // The same loops twice: stepped every millisecond, and stepped only at
    // the times the manager names. Their frames change at the same times.
    CastMemberImage* fast = Add(0);
    CastMemberImage* slow = Add(20);
    fast->Loop(80, -1, 0, 0);
    slow->Loop(110, -1, 400, 0);
    const Uint32 start = GameTicks();
    // The new sprites' first painting.
    Frame(start);
    using Changes = std::vector<std::pair<Uint32, int>>;
    auto run = [&](bool onlyWhenDue) {
        Changes changes;
        int lastFast = fast->GetFrame();
        int lastSlow = slow->GetFrame();
        while (GameTicks() < start + 1500) {
            Uint32 step = 1;
            if (onlyWhenDue) {
                step = _manager->QuietFor();
                EXPECT_GT(step, 0u) << "a still frame between the steps";
                step = std::max<Uint32>(step, 1);
            }
            Frame(GameTicks() + step);
            if (fast->GetFrame() != lastFast)
                changes.emplace_back(GameTicks() - start, lastFast = fast->GetFrame());
            if (slow->GetFrame() != lastSlow)
                changes.emplace_back(GameTicks() - start, 10 + (lastSlow = slow->GetFrame()));
        }
        return changes;
    };
    const Changes whenDue = run(true);
    GameTicks() = start;
    Frame(start);
    for (CastMemberImage* sprite : {fast, slow})
        sprite->SetFrame(0, 0);
    fast->Loop(80, -1, 0, 0);
    slow->Loop(110, -1, 400, 0);
    const Changes everyMs = run(false);
    ASSERT_GE(everyMs.size(), 20u);
    EXPECT_EQ(whenDue, everyMs);
    EXPECT_EQ(everyMs.front(), std::make_pair(Uint32(80), 1));
}

TEST_F(IdleTest, FramesRunOnlyWhenDueKeepEveryMoveOnItsPath)
{
    // A slow move (a pixel in 25 ms) and one that rattles about its end,
    // stepped every millisecond and only at the times the manager names:
    // both come to the same places at the same times and end in the same
    // frame, and the frames in which neither would move are left out.
    CastMemberImage* slow = Add(0);
    CastMemberImage* rattling = Add(20);
    const Uint32 start = GameTicks();
    Frame(start);
    // (time, sprite, x, y, moving)
    using Places = std::vector<std::tuple<Uint32, int, int, int, bool>>;
    auto run = [&](bool onlyWhenDue, int& frames) {
        slow->Move(0, 0, false);
        rattling->Move(20, 0, false);
        slow->MoveTo(40, 0, 1000, false, 0.0f);
        rattling->MoveTo(70, 12, 600, kTimeTransformRattleEnd1, 1.5f);
        Places places;
        auto look = [&] {
            for (int i = 0; i < 2; ++i) {
                CastMemberImage* sprite = i == 0 ? slow : rattling;
                const auto place = std::make_tuple(GameTicks() - start, i, sprite->GetX(), sprite->GetY(),
                                                   sprite->IsMoving());
                auto last = std::find_if(places.rbegin(), places.rend(),
                                         [i](const auto& p) { return std::get<1>(p) == i; });
                if (last == places.rend() || std::get<2>(*last) != std::get<2>(place) ||
                    std::get<3>(*last) != std::get<3>(place) || std::get<4>(*last) != std::get<4>(place))
                    places.push_back(place);
            }
        };
        look();
        frames = 0;
        while (GameTicks() < start + 1200) {
            Uint32 step = onlyWhenDue ? std::max<Uint32>(_manager->QuietFor(), 1) : 1;
            Frame(GameTicks() + step);
            ++frames;
            look();
        }
        return places;
    };
    int framesWhenDue = 0;
    const Places whenDue = run(true, framesWhenDue);
    GameTicks() = start;
    Frame(start);
    int framesEveryMs = 0;
    const Places everyMs = run(false, framesEveryMs);
    EXPECT_EQ(whenDue, everyMs);
    ASSERT_GE(everyMs.size(), 40u + 2u);
    const auto rattlingEnd =
        std::find_if(everyMs.rbegin(), everyMs.rend(), [](const auto& p) { return std::get<1>(p) == 1; });
    EXPECT_EQ(
        std::make_tuple(70, 12, false),
        std::make_tuple(std::get<2>(*rattlingEnd), std::get<3>(*rattlingEnd), std::get<4>(*rattlingEnd)))
        << "the rattling move ends on its target";
    // A frame for each place and each end, the long wait of the still
    // scene after them, and no more.
    EXPECT_LE(framesWhenDue, int(everyMs.size()) + 4);
    EXPECT_GT(framesEveryMs, 1000);
}

const std::vector<BusyCase>& BusyTest::Cases()
{
    static const std::vector<BusyCase> cases = {
        {"a moving sprite",
         [](IdleTest* t, AnimationManager*) { t->Add(20)->MoveTo(100, 0, 500, false, 10.0f); }},
        {"a fading sprite", [](IdleTest* t, AnimationManager*) { t->Add(20)->FadeOut(0, 300, nullptr); }},
        {"a sprite kind of the game's", [](IdleTest* t, AnimationManager*) { t->Add<GameKindSprite>(20); }},
        {"a screen fade", [](IdleTest*, AnimationManager* m) { m->FadeOut(300, nullptr, false); }},
        {"queued input", [](IdleTest*, AnimationManager* m) { m->MouseMove(5, 5); }},
        {"a sprite that never pauses, moving in pause",
         [](IdleTest* t, AnimationManager* m) {
             CastMemberImage* sprite = t->Add(20);
             sprite->SetPauseable(false);
             sprite->MoveTo(100, 0, 500, false, 10.0f);
             m->PauseMode(true, false);
         }},
    };
    return cases;
}

TEST_P(BusyTest, WorkOfAnyKindMakesTheNextFrameDue)
{
    const BusyCase& c = Cases()[size_t(GetParam())];
    SCOPED_TRACE(c.name);
    Add();
    c.start(this, _manager);
    EXPECT_EQ(_manager->QuietFor(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BusyTest, ::testing::Range(0, 6));

TEST_F(IdleTest, InPauseOnlyTheSpritesThatNeverPauseAreDue)
{
    // A pause menu over a scene: the scene's own loops and moves stand.
    CastMemberImage* paused = Add(0);
    paused->Loop(30, -1, 0, 0);
    Add(20)->MoveTo(100, 0, 500, false, 10.0f);
    _manager->PauseMode(true, false);
    Frame(GameTicks() + 16);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs);
    CastMemberImage* menu = Add(40);
    menu->SetPauseable(false);
    menu->Loop(70, -1, 0, 0);
    Frame(GameTicks() + 10);
    EXPECT_EQ(_manager->QuietFor(), 60u) << "the menu's own loop";
    _manager->PauseMode(false, false);
    EXPECT_EQ(_manager->QuietFor(), 0u) << "the move goes on";
}

TEST_F(IdleTest, WhatLiesWhollyOffTheStageWaitsAndATurnThereOnlyForItsEnd)
{
    // A loop just past the right edge shows nothing of its steps; with one
    // column on the stage it does.
    CastMemberImage* loop = Add(kW);
    loop->Loop(30, -1, 0, 0);
    Frame(GameTicks() + 10);
    EXPECT_EQ(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs) << "off the stage";
    loop->Move(kW - 1, 0, false);
    Frame(GameTicks() + 10);
    EXPECT_EQ(_manager->QuietFor(), 10u) << "a column on the stage";
    loop->StopLooping(0);

    // A turn off the stage: the frames the manager asks for are those of
    // its waits, and the turn ends on time at its angle.
    CastMemberImage* turner = Add(kW + 4);
    turner->RotateTo(90, 600, nullptr);
    Frame(GameTicks());
    const Uint32 start = GameTicks();
    int frames = 0;
    while (turner->IsRotating() && GameTicks() - start < 2000) {
        const Uint32 quiet = _manager->QuietFor();
        EXPECT_GT(quiet, 0u) << "at " << GameTicks() - start << " ms";
        Frame(GameTicks() + std::max<Uint32>(quiet, 1));
        ++frames;
    }
    EXPECT_EQ(GameTicks() - start, 600u);
    EXPECT_FLOAT_EQ(turner->GetRotation(), -90.0f);
    EXPECT_LE(frames, 600 / int(AnimationManager::kMaxQuietWaitMs));

    // One whose corners sweep onto the stage as it turns is seen turning:
    // due before the turn's end.
    turner->Move(kW + 1, 0, false);
    turner->RotateTo(0, 600, nullptr);
    Frame(GameTicks() + 10);
    EXPECT_LT(_manager->QuietFor(), AnimationManager::kMaxQuietWaitMs);
}

TEST_F(IdleTest, ATurnThatShowsIsDueWhereItsCornerMovesAPixel)
{
    // A 10 by 10 picture's corner lies 7.07 pixels from its middle: it
    // moves a pixel each 8.1 degrees. Turned 90 degrees in 900 ms, stepped
    // every millisecond and only when due, it ends at the same time and
    // angle, in a frame for each such step.
    CastMemberImage* turner = Add(40);
    auto run = [&](bool onlyWhenDue, int& frames) {
        turner->SetRotation(0.0f);
        turner->RotateTo(90, 900, nullptr);
        Frame(GameTicks());
        const Uint32 start = GameTicks();
        frames = 0;
        float last = turner->GetRotation();
        float least = 360.0f;
        while (turner->IsRotating() && GameTicks() - start < 2000) {
            const Uint32 step = onlyWhenDue ? std::max<Uint32>(_manager->QuietFor(), 1) : 1;
            Frame(GameTicks() + step);
            ++frames;
            if (turner->IsRotating())
                least = std::min(least, std::fabs(turner->GetRotation() - last));
            last = turner->GetRotation();
        }
        if (onlyWhenDue) {
            EXPECT_GE(least, 8.1f) << "each frame the corner moved a pixel";
        }
        return std::make_pair(GameTicks() - start, turner->GetRotation());
    };
    int everyMs = 0;
    int whenDue = 0;
    const auto stepped = run(false, everyMs);
    const auto due = run(true, whenDue);
    EXPECT_EQ(stepped, std::make_pair(Uint32(900), -90.0f));
    EXPECT_EQ(due, stepped);
    EXPECT_LE(whenDue, 12) << "of " << everyMs;
    EXPECT_GE(whenDue, 10);
}

TEST_F(IdleTest, AMoveOntoTheStageIsDueWhereItComesOnAndKeepsItsPlacesAfter)
{
    // From 60 pixels past the right edge to the middle, a pixel each 10 ms,
    // stepped every millisecond and then only when due: it comes on at the
    // same time and is at the same places after, with no frame between
    // the manager's waits before it comes on.
    using Places = std::vector<std::pair<Uint32, int>>;
    auto run = [&](bool onlyWhenDue, int& framesOff) {
        CastMemberImage* mover = Add(kW + 60);
        mover->MoveTo(kW / 2, 0, 1600, false, 10.0f);
        Frame(GameTicks());
        const Uint32 start = GameTicks();
        Places places;
        framesOff = 0;
        while (GameTicks() - start < 1700) {
            const Uint32 step = onlyWhenDue ? std::max<Uint32>(_manager->QuietFor(), 1) : 1;
            framesOff += mover->GetX() >= kW ? 1 : 0;
            Frame(GameTicks() + step);
            if (mover->GetX() < kW && (places.empty() || places.back().second != mover->GetX()))
                places.emplace_back(GameTicks() - start, mover->GetX());
        }
        mover->Hide();
        return places;
    };
    int offEveryMs = 0;
    int offWhenDue = 0;
    const Places everyMs = run(false, offEveryMs);
    const Places whenDue = run(true, offWhenDue);
    ASSERT_FALSE(everyMs.empty());
    EXPECT_EQ(everyMs.front(), std::make_pair(Uint32(601), kW - 1));
    EXPECT_EQ(whenDue, everyMs);
    EXPECT_LE(offWhenDue, 601 / int(AnimationManager::kMaxQuietWaitMs) + 1) << "of " << offEveryMs;
}
