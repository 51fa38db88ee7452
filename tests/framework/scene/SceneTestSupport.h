#pragma once
// Shared pieces of the scene tests: a controllable input clock, a host that
// stands for the animation manager (frame time, canvas, fade state, repaint
// requests), a sprite that records what the scene tells it and paints itself
// as a plain colour, a small dialog, and recording listeners.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/Canvas.h"
#include "scene/Cast.h"
#include "scene/CastHost.h"
#include "sprites/CastMember.h"
#include "dialogs/CastMemberDialog.h"
#include "foundation/Color.h"
#include "scene/DialogAttachListener.h"
#include "scene/InputCatcher.h"
#include "foundation/Rectangle.h"
#include "scene/Receiver.h"
#include "FakeClock.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

namespace scenetest {

using testsupport::InputTicks;
using testsupport::ReadInputTicks;

// The manager's side, with plain fields the tests set.
class TestHost : public CastHost {
public:
    TestHost() : CastHost(nullptr) {}
    unsigned int CastFrameTime() override { return frameTime; }
    Canvas* CastCanvas() override { return canvas; }
    void CastRepaintAll() override { ++repaints; }
    int CastMasterAlpha() override { return masterAlpha; }
    bool CastHighDetail() override { return highDetail; }
    bool CastHasInputFocus() override { return focus; }
    bool CastFullFade() override { return fullFade; }
    bool CastGuardAnimate() override { return guardAnimate; }
    int CastScrollBackground() override { return scrollBackground; }

    unsigned int frameTime = 0;
    Canvas* canvas = nullptr; // not owned
    int repaints = 0;
    int masterAlpha = 255;
    bool highDetail = true;
    bool focus = true;
    bool fullFade = false;
    bool guardAnimate = true;
    int scrollBackground = 0;
};

// A sprite that paints itself as a filled rectangle and logs the scene's
// calls as short words ("down", "up", "drag", "enter", "leave", "hover",
// "hoverEnd", "key").
class SceneSprite : public CastMember {
public:
    SceneSprite(Cast* scene, const std::string& name, int x, int y, int w, int h, int priority,
                Color fill = Color(255, 255, 255))
        : CastMember(scene, x, y, priority), colour(fill)
    {
        SetName(name);
        SetDimensions(w, h);
        AllowInput(true);
        Show();
    }
    ~SceneSprite() override { ++Destroyed(); }

    static int& Destroyed()
    {
        static int count = 0;
        return count;
    }

    void Paint(Canvas* canvas, Rectangle* rect) override
    {
        Rectangle area = *GetRect();
        if (rect)
            area = area - *rect;
        canvas->FillRect(area, colour);
        ++paints;
    }
    bool MouseDown(int x, int y, int button) override
    {
        log.push_back("down");
        return refusePress ? false : CastMember::MouseDown(x, y, button);
    }
    bool MouseUp(int x, int y, int button) override
    {
        log.push_back(x == 10000 ? "cancel" : "up");
        return CastMember::MouseUp(x, y, button);
    }
    bool MouseDrag(int x, int y) override
    {
        log.push_back("drag");
        return CastMember::MouseDrag(x, y);
    }
    bool MouseMove(int x, int y, bool entering) override
    {
        if (entering && refuseEntry)
            return false;
        log.push_back(entering ? "enter" : "leave");
        return CastMember::MouseMove(x, y, entering);
    }
    void OnMouseHover(int, int) override { log.push_back("hover"); }
    void OnMouseHoverEnded() override { log.push_back("hoverEnd"); }
    bool KeyDown(SDLKey, SDLMod, unsigned short, bool) override
    {
        log.push_back("key");
        return takeKeys;
    }
    bool Clicked(Receiver* receiver, int button) override
    {
        log.push_back("click");
        return CastMember::Clicked(receiver, button);
    }
    bool Dragged(Receiver* receiver) override
    {
        log.push_back(receiver ? "dropped" : "refused");
        return CastMember::Dragged(receiver);
    }
    void Animate(unsigned int now) override
    {
        ++animations;
        if (throwInAnimate)
            throw std::runtime_error("broken sprite");
        CastMember::Animate(now);
    }
    using CastMember::OnBroadcast;
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override
    {
        (void)sender;
        broadcasts.push_back(message + ":" + std::to_string(va_arg(args, int)));
        if (onBroadcast)
            onBroadcast();
    }

    Color colour;
    std::vector<std::string> log;
    std::vector<std::string> broadcasts;
    std::function<void()> onBroadcast;
    int paints = 0;
    int animations = 0;
    bool refusePress = false;
    bool refuseEntry = false;
    bool takeKeys = false;
    bool throwInAnimate = false;
};

// The smallest dialog: a box at a given place that logs the scene's calls.
class TestDialog : public CastMemberDialog {
public:
    TestDialog(Cast* scene, int id, int x, int y, int w, int h) : CastMemberDialog(scene, id)
    {
        Move(x, y, false);
        SetDimensions(w, h);
        // A canvas of its own, so that the per-pixel hit test finds it.
        _canvas = CreateCanvas(w, h);
        Show();
    }
    void MouseDownOutsideOfDialog() override
    {
        log.push_back("outside");
        CastMemberDialog::MouseDownOutsideOfDialog();
    }
    bool MouseDown(int x, int y, int button) override
    {
        log.push_back("down");
        return CastMemberDialog::MouseDown(x, y, button);
    }
    bool MouseUp(int x, int y, int button) override
    {
        log.push_back("up");
        return CastMemberDialog::MouseUp(x, y, button);
    }
    void Detach() override
    {
        log.push_back("detach");
        CastMemberDialog::Detach();
    }
    void SetMembersDirty() override
    {
        log.push_back("dirty");
        CastMemberDialog::SetMembersDirty();
    }
    std::vector<std::string> log;
};

class RecordingAttachListener : public DialogAttachListener {
public:
    void DialogAttached(CastMemberDialog*, int id, bool stacked) override
    {
        log.push_back("attached " + std::to_string(id) + (stacked ? " stacked" : ""));
    }
    void DialogDetached(CastMemberDialog*, int id, bool stacked) override
    {
        log.push_back("detached " + std::to_string(id) + (stacked ? " stacked" : ""));
    }
    std::vector<std::string> log;
};

// A drop target over a fixed rectangle that accepts or refuses.
class BoxReceiver : public Receiver {
public:
    BoxReceiver(Rectangle area, bool accepting) : box(area), accepts(accepting) {}
    bool ReceiverContains(int x, int y) override { return box.Contains(Sint16(x), Sint16(y)); }
    bool AcceptMember(CastMember*, bool) override
    {
        ++asked;
        return accepts;
    }
    Rectangle box;
    bool accepts;
    int asked = 0;
};

// SDL's dummy drivers and a user folder of the program's own, for every test.
inline ::testing::Environment* const kHeadlessEnvironment =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rectangle::SetScreenWH(800, 600);
        SceneSprite::Destroyed() = 0;
        _scene.SetHost(&_host);
    }

    testsupport::ScopedFakeClock _clock{0, 100000};
    TestHost _host;
    Cast _scene{nullptr, nullptr};
};

} // namespace scenetest
