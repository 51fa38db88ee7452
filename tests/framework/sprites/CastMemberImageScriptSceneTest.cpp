// A whole scene made only of scripted sprites (the demo scripts of
// cfg/animations/Demo), run through the real frame loop for seven seconds of
// game time on an 800 by 600 dummy screen. Sprites parked by their setup wake
// when a sibling broadcasts "wake <Name>". Selected frames are written into
// the build's picture folder (script_scene_<ms>.png) for a person to look at.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>

#include "../media/CanvasTestSupport.h"
#include "sprites/CastMemberTextImage.h"
#include "framework/scene/ScriptTestSupport.h"

using namespace scripttest;

namespace {

// A scripted sprite of any kind that a broadcast naming it wakes: it enters
// the state its setup recorded without entering it.
template <class Base> class Waking : public Base {
public:
    using Base::Base;
    using Base::OnBroadcast;
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override
    {
        (void)sender;
        (void)args;
        heard.push_back(message);
        if (message == "wake " + this->_animName)
            this->ChangeState(this->GetState(), 1);
    }
    std::vector<std::string> heard;
};

class AnimationScriptSceneTest : public AnimationScriptTest {
protected:
    AnimationScriptSceneTest() : AnimationScriptTest(800, 600) {}
    void SetUp() override
    {
        AnimationScriptTest::SetUp();
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override
    {
        AnimationScriptTest::TearDown();
        TTF_Quit();
    }

    CastMemberImage* Make(const std::string& name, bool text)
    {
        const std::string path = "cfg/animations/Demo/" + name + ".cfg";
        CastMemberImage* sprite = text ? static_cast<CastMemberImage*>(new Waking<CastMemberTextImage>(
                                             path, nullptr, &_listener, &_removals))
                                       : new Waking<CastMemberImage>(path, nullptr, &_listener, &_removals);
        sprite->StartAnimation(0, false);
        _sprites[name] = sprite;
        return sprite;
    }

    ScriptListener _listener;
    RecordingRemoveListener _removals;
    std::map<std::string, CastMember*> _sprites;
};

int IndexOf(const std::vector<int>& values, int value)
{
    auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? -1 : int(it - values.begin());
}

} // namespace

TEST_F(AnimationScriptSceneTest, ScriptedSpritesPlayTheirScenesThroughAndEndAsSetUp)
{
    Make("stage", false);
    Make("star", false);
    Make("gem", false);
    Make("orb", false);
    Make("caption", true);
    EXPECT_EQ(Scene()->Size(), 5);

    const std::set<Uint32> pictures = {300, 1000, 1700, 2200, 2900, 3700, 4600, 5600, 7000};
    const Uint32 t0 = Now();
    for (Uint32 t = 10; t <= 7000; t += 10) {
        Frame(t0 + t);
        if (pictures.count(t))
            canvastest::SavePng(_manager->GetSurface(),
                                testsupport::OutputDir() + "/script_scene_" + std::to_string(t) + ".png");
        // Parked sprites stay hidden until a sibling wakes them.
        if (t == 300) {
            EXPECT_TRUE(_sprites["stage"]->IsVisible());
            EXPECT_FALSE(_sprites["gem"]->IsVisible());
            EXPECT_FALSE(_sprites["caption"]->IsVisible());
        }
        if (t == 2900) {
            auto* caption = static_cast<CastMemberTextImage*>(_sprites["caption"]);
            EXPECT_EQ(caption->GetText(), "Moves, fades and cues");
            EXPECT_EQ(caption->GetColor().GetB(), 255);
        }
        // Sounds end in real time, on the audio thread: each ends before the
        // next frame, so the scene's course does not hang on the machine's speed.
        ASSERT_TRUE(WaitForQuietMixer()) << t;
    }

    // Every cue point came, and each sprite's in its own order.
    const std::vector<int> points = _listener.Points();
    for (int value : {100, 200, 299, 300, 400, 500})
        EXPECT_NE(IndexOf(points, value), -1) << value;
    EXPECT_LT(IndexOf(points, 100), IndexOf(points, 200));
    EXPECT_LT(IndexOf(points, 200), IndexOf(points, 299));

    // The end cue, with the sprite number, from every sprite but the stage.
    std::vector<int> ended;
    for (const Heard& h : _listener.heard)
        if (h.kind == 'c' && h.code == kCueScript)
            ended.push_back(h.value);
    std::sort(ended.begin(), ended.end());
    EXPECT_EQ(ended, std::vector<int>({2, 3, 4, 5}));

    // Star, orb and caption were deleted by the scene; the gem only left it.
    std::map<CastMember*, bool> removed(_removals.removals.begin(), _removals.removals.end());
    EXPECT_EQ(removed.size(), 4u);
    EXPECT_TRUE(removed[_sprites["star"]]);
    EXPECT_TRUE(removed[_sprites["orb"]]);
    EXPECT_TRUE(removed[_sprites["caption"]]);
    ASSERT_EQ(removed.count(_sprites["gem"]), 1u);
    EXPECT_FALSE(removed[_sprites["gem"]]);
    EXPECT_EQ(Scene()->Size(), 1);
    EXPECT_TRUE(Scene()->Contains(_sprites["stage"]));
    delete _sprites["gem"];
}
