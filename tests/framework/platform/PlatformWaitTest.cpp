// The idle loop's wait for input and the event taking after it: a wait that
// saw nothing spares the next pass reading the display, a held key keeps its
// repeats at the frame pace, and the display is still read now and then.
#include "platform/Platform.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

class InputWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_EnableKeyRepeat(500, 60);
        _previous = platform::SetEventPump([this] {
            ++_pumps;
            SDL_PumpEvents();
        });
        Drain();
    }
    void TearDown() override
    {
        ReleaseKeys();
        platform::SetEventPump(_previous);
        SDL_Quit();
    }

    // Takes events until the end of a pass; returns how many.
    int Drain()
    {
        SDL_Event event;
        int taken = 0;
        while (platform::PollEvent(&event))
            ++taken;
        return taken;
    }
    static void PushUserEvent()
    {
        SDL_Event event = {};
        event.type = SDL_USEREVENT;
        ASSERT_EQ(SDL_PushEvent(&event), 0);
    }
    static void HoldKey(SDLKey key) { SDL_GetKeyState(nullptr)[key] = 1; }
    static void ReleaseKeys()
    {
        int count = 0;
        Uint8* keys = SDL_GetKeyState(&count);
        for (int i = 0; i < count; ++i)
            keys[i] = 0;
    }

    int _pumps = 0;
    platform::EventPump _previous;
};

} // namespace

TEST_F(InputWait, APassAfterAQuietWaitTakesQueuedEventsWithoutReadingTheDisplay)
{
    EXPECT_FALSE(platform::WaitForInput(2));
    _pumps = 0;
    // An event the program queued itself after the wait still arrives.
    PushUserEvent();
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(_pumps, 0);

    // The next pass without such a wait reads the display on every call, as
    // SDL_PollEvent does.
    PushUserEvent();
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(_pumps, 2);
}

TEST_F(InputWait, AWaitThatFindsEventsReturnsAtOnceAndThePassReadsTheDisplay)
{
    PushUserEvent();
    const Uint32 start = SDL_GetTicks();
    EXPECT_TRUE(platform::WaitForInput(5000));
    EXPECT_LT(SDL_GetTicks() - start, 2500u) << "a queued event ends the wait";
    _pumps = 0;
    EXPECT_EQ(Drain(), 1);
    EXPECT_EQ(_pumps, 2);
}

TEST_F(InputWait, AHeldKeyThatRepeatsLimitsTheWaitToAFrameAndKeepsTheDisplayRead)
{
    struct Case {
        const char* name;
        SDLKey key;
        bool repeat;
        Uint32 limit;
    };
    const Case cases[] = {
        {"no key", SDLK_UNKNOWN, true, 100},
        {"a letter", SDLK_a, true, platform::kHeldKeyWaitMs},
        {"backspace", SDLK_BACKSPACE, true, platform::kHeldKeyWaitMs},
        {"a shift key, which never repeats", SDLK_LSHIFT, true, 100},
        {"a letter with repeats turned off", SDLK_a, false, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseKeys();
        SDL_EnableKeyRepeat(c.repeat ? 500 : 0, c.repeat ? 60 : 0);
        if (c.key != SDLK_UNKNOWN)
            HoldKey(c.key);
        EXPECT_EQ(platform::InputWaitLimit(100), c.limit);
        EXPECT_EQ(platform::InputWaitLimit(5), 5u) << "shorter waits stay";
        EXPECT_FALSE(platform::WaitForInput(2));
        _pumps = 0;
        Drain();
        // SDL makes a held key's repeats while it reads the events.
        EXPECT_EQ(_pumps, c.limit == 100 ? 0 : 1);
    }
}

TEST_F(InputWait, TheDisplayIsReadAtLeastEveryQuarterSecond)
{
    Drain();
    // The wait keeps its quarter second on SDL's clock, which no test clock
    // drives: the quarter second passes for real.
    SDL_Delay(platform::kMaxUnreadMs + 5);
    EXPECT_FALSE(platform::WaitForInput(1));
    _pumps = 0;
    Drain();
    EXPECT_EQ(_pumps, 1);
    EXPECT_FALSE(platform::WaitForInput(1));
    _pumps = 0;
    Drain();
    EXPECT_EQ(_pumps, 0) << "read just now";
}

// The wait on the display connection, through the set that keeps the
// descriptor between waits: it must still follow the descriptor it is given.
namespace {

class ReadableWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, _first), 0);
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, _second), 0);
    }
    void TearDown() override
    {
        for (int fd : {_first[0], _first[1], _second[0], _second[1]})
            if (fd >= 0)
                close(fd);
    }

    static void Send(int fd) { ASSERT_EQ(write(fd, "x", 1), 1); }
    // The wait's answer, and whether it came well before a long limit.
    static int WaitLong(int fd, bool& early)
    {
        const auto start = std::chrono::steady_clock::now();
        const int ready = platform::WaitReadable(fd, 5000);
        early = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2500);
        return ready;
    }

    int _first[2] = {-1, -1};
    int _second[2] = {-1, -1};
};

} // namespace

TEST_F(ReadableWait, RunsOutItsTimeWithNothingToReadAndEndsAtOnceWithSomething)
{
    EXPECT_EQ(platform::WaitReadable(_first[0], 2), 0);
    EXPECT_EQ(platform::WaitReadable(_first[0], 0), 0) << "no time: only a look";
    Send(_first[1]);
    bool early = false;
    EXPECT_EQ(WaitLong(_first[0], early), 1);
    EXPECT_TRUE(early);
    EXPECT_EQ(platform::WaitReadable(_first[0], 2), 1) << "still unread, still readable";
}

TEST_F(ReadableWait, ANumberGivenToAnotherFileIsWaitedOnAnew)
{
    // The number the set held is closed, and another connection gets it (as
    // when the display is opened again).
    const int number = _first[0];
    EXPECT_EQ(platform::WaitReadable(number, 1), 0);
    ASSERT_EQ(dup2(_second[0], number), number);
    Send(_second[1]);
    bool early = false;
    EXPECT_EQ(WaitLong(number, early), 1);
    EXPECT_TRUE(early) << "the new file behind the number was not waited on";
}

TEST_F(ReadableWait, ADescriptorWaitedOnEarlierEndsNoLaterWait)
{
    EXPECT_EQ(platform::WaitReadable(_first[0], 1), 0);
    Send(_first[1]);
    EXPECT_EQ(platform::WaitReadable(_second[0], 2), 0) << "the first one is still open and readable";
    bool early = false;
    EXPECT_EQ(WaitLong(_first[0], early), 1);
    EXPECT_TRUE(early);
}
