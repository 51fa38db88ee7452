// Which handler each SDL event reaches.
#include "app/EventHandler.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Writes one line of text for each handler call, so a test can compare what an event set off, and
// in which order, with a list of strings.
class Calls : public EventHandler {
public:
    // Returning true means the event is used up and goes to no handler. Only key presses are
    // caught, so a release shows that other events still pass.
    bool FilterEvent(SDL_Event* e) override { return filterKeys && e->type == SDL_KEYDOWN; }
    void OnInputFocus() override { log.push_back("inputFocus"); }
    void OnInputBlur() override { log.push_back("inputBlur"); }
    void OnMouseFocus() override { log.push_back("mouseFocus"); }
    void OnMouseBlur() override { log.push_back("mouseBlur"); }
    void ResetScreenMode() override { log.push_back("resetScreenMode"); }
    void OnMinimize() override { log.push_back("minimize"); }
    void OnRestore() override { log.push_back("restore"); }
    // Both the key and its character are kept: SDLK_a with 'A' becomes "keyDown 97 65", which
    // shows that one is not taken for the other.
    void OnKeyDown(SDLKey k, SDLMod, unsigned short u) override
    {
        log.push_back("keyDown " + std::to_string(k) + " " + std::to_string(u));
    }
    void OnKeyUp(SDLKey k, SDLMod, unsigned short) override { log.push_back("keyUp " + std::to_string(k)); }
    // The flags are written as digits in the order of the parameters, so left and middle held give
    // "1010".
    void OnMouseMove(unsigned short x, unsigned short y, short, short, bool l, bool r, bool m,
                     bool f) override
    {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(l) +
                      std::to_string(r) + std::to_string(m) + std::to_string(f));
    }
    void OnLButtonDown(unsigned short x, unsigned short y) override { Button("lDown", x, y); }
    void OnLButtonUp(unsigned short x, unsigned short y) override { Button("lUp", x, y); }
    void OnRButtonDown(unsigned short x, unsigned short y) override { Button("rDown", x, y); }
    void OnRButtonUp(unsigned short x, unsigned short y) override { Button("rUp", x, y); }
    void OnMButtonDown(unsigned short x, unsigned short y) override { Button("mDown", x, y); }
    void OnMButtonUp(unsigned short x, unsigned short y) override { Button("mUp", x, y); }
    void OnJoyButtonDown(unsigned char which, unsigned char b) override
    {
        log.push_back("joyDown " + std::to_string(which) + " " + std::to_string(b));
    }
    void OnResize(int w, int h) override
    {
        log.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
    void OnExpose() override { log.push_back("expose"); }
    void OnUser(unsigned char type, int code, void*, void*) override
    {
        log.push_back("user " + std::to_string(type) + " " + std::to_string(code));
    }

    // Shared by the six mouse button handlers. Inside the class this name hides the free function
    // Button below, which builds events.
    void Button(const char* what, unsigned short x, unsigned short y)
    {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }

    // Off at first, so that events go through unless a test asks otherwise.
    bool filterKeys = false;
    std::vector<std::string> log;
};

// One event can report several kinds of focus: state is a mask of them, and gain says for the
// whole mask whether they were won (1) or lost (0).
SDL_Event Active(Uint8 gain, Uint8 state)
{
    SDL_Event e = {};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = gain;
    e.active.state = state;
    return e;
}

// Serves press and release; the type decides which. Fields that are not set stay zero.
SDL_Event Button(Uint8 type, Uint8 button, Uint16 x, Uint16 y)
{
    SDL_Event e = {};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The character is given apart from the key, as SDL reports it, so the two can differ in a test.
SDL_Event Key(Uint8 type, SDLKey sym, Uint16 unicode)
{
    SDL_Event e = {};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    return e;
}

class Dispatch : public ::testing::Test {
protected:
    // A new handler for each test, so neither the filter nor the joystick flag carries over.
    void SetUp() override { _h = new Calls(); }
    void TearDown() override
    {
        delete _h;
        SDL_Quit();
    }
    // Calls OnEvent directly, without SDL's queue or the main loop. The log is cleared first, so
    // the result holds the calls of this one event. The event is taken by value, which lets the
    // tests pass temporary ones.
    std::vector<std::string> Send(SDL_Event e)
    {
        _h->log.clear();
        _h->OnEvent(&e);
        return _h->log;
    }

    Calls* _h = nullptr; // owned
};

} // namespace

// Each row sends one event and compares the whole log, so an additional call fails as much as a
// missing one. An empty list stands for events that must reach no handler.
TEST_F(Dispatch, EachEventReachesItsHandler)
{
    using V = std::vector<std::string>;
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 8;
    // Left and middle without right: the gap shows whether the handler's second and third flags
    // are mixed up.
    motion.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT) | SDL_BUTTON(SDL_BUTTON_MIDDLE);
    SDL_Event resize = {};
    resize.type = SDL_VIDEORESIZE;
    resize.resize.w = 640;
    resize.resize.h = 480;
    SDL_Event expose = {};
    expose.type = SDL_VIDEOEXPOSE;
    SDL_Event user = {};
    // Not the first user event type, so the handler must be reached for the range and be given the
    // real type.
    user.type = SDL_USEREVENT + 2;
    user.user.code = 42;
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_Event joy = {};
    joy.type = SDL_JOYBUTTONDOWN;
    joy.jbutton.which = 1;
    joy.jbutton.button = 3;

    // The focus rows carry several bits in one event. A loss of two gives two calls, while a gain
    // of three gives four, since resetScreenMode comes on top; the order in the lists is part of
    // the check.
    const struct {
        const char* what;
        SDL_Event event;
        V want;
    } cases[] = {
        {"input blur and minimise in table order", Active(0, SDL_APPINPUTFOCUS | SDL_APPACTIVE),
         V{"inputBlur", "minimize"}},
        {"all three gains", Active(1, SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS | SDL_APPACTIVE),
         V{"mouseFocus", "inputFocus", "resetScreenMode", "restore"}},
        {"mouse blur", Active(0, SDL_APPMOUSEFOCUS), V{"mouseBlur"}},
        {"key down with its character", Key(SDL_KEYDOWN, SDLK_a, 'A'), V{"keyDown 97 65"}},
        {"key up", Key(SDL_KEYUP, SDLK_ESCAPE, 0), V{"keyUp 27"}},
        {"motion with buttons left right middle", motion, V{"move 7,8 1010"}},
        {"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 2), V{"lDown 1,2"}},
        {"right release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4), V{"rUp 3,4"}},
        {"middle press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 5, 6), V{"mDown 5,6"}},
        {"wheel press calls nothing", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_WHEELUP, 1, 1), V{}},
        {"wheel release calls nothing", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELDOWN, 1, 1), V{}},
        {"joystick button", joy, V{"joyDown 1 3"}},
        {"resize", resize, V{"resize 640x480"}},
        {"expose", expose, V{"expose"}},
        {"user event", user, V{"user " + std::to_string(SDL_USEREVENT + 2) + " 42"}},
        {"quit calls nothing", quit, V{}},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since all rows share one check.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Send(c.event), c.want);
    }
}

// The same key is sent twice: the press is caught by the filter and leaves the log empty, the
// release is not and arrives as "keyUp 97".
TEST_F(Dispatch, FilteredEventsAreConsumed)
{
    _h->filterKeys = true;
    EXPECT_TRUE(Send(Key(SDL_KEYDOWN, SDLK_a, 'a')).empty());
    EXPECT_EQ(Send(Key(SDL_KEYUP, SDLK_a, 'a')), std::vector<std::string>{"keyUp 97"});
}

// The flag is kept from event to event. A moved joystick axis sets it, a mouse press does not
// change it, and a key clears it, even on release.
TEST_F(Dispatch, JoystickFlagFollowsTheLastInputKind)
{
    EXPECT_FALSE(_h->UsedJoystick());
    SDL_Event joy = {};
    joy.type = SDL_JOYAXISMOTION;
    Send(joy);
    EXPECT_TRUE(_h->UsedJoystick());
    Send(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
    EXPECT_TRUE(_h->UsedJoystick()); // the mouse leaves it alone
    Send(Key(SDL_KEYUP, SDLK_a, 0));
    EXPECT_FALSE(_h->UsedJoystick());
}
