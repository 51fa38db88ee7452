// The queued mouse record and the queue that owns the records.

#include <gtest/gtest.h>

#include "app/Event.h"
#include "app/EventQueue.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Keeps count of the living records, which shows whether the queue deleted what it owned. Deletion
// goes through a pointer to Event, so the count also depends on the virtual destructor.
class CountedEvent : public Event {
public:
    CountedEvent(int type, int x, int y, int button) : Event(type, x, y, button) { ++Alive(); }
    ~CountedEvent() override { --Alive(); }
    // Shared by the whole program, so a test sets it to 0 before it counts.
    static int& Alive()
    {
        static int alive = 0;
        return alive;
    }
};

} // namespace

TEST(EventTest, EachFormFillsWhatItIsGivenAndMarksTheRestUnset)
{
    SDLKey key = SDLK_q;
    Event mouse(Event::kMouseDown, 10, 20, 3);
    Event bare(Event::kMouseMove);
    // In the form with five values the joystick's data comes before the button: 77 is read back as
    // joy and 4 as button.
    Event joy(Event::kMouseUp, 1, 2, 77, 4);
    Event keyed(9, key);
    struct Expect {
        Event* event;
        int type, x, y, button, joy;
        SDLKey key;
        const char* name;
    };
    // -1 marks a number that was not given, SDLK_UNKNOWN a missing key. The name need not follow
    // the type: the key form has type 9 but is "EVENT 2".
    const Expect cases[] = {
        {&mouse, 1, 10, 20, 3, -1, SDLK_UNKNOWN, "EVENT 1"},
        {&bare, 3, -1, -1, -1, -1, SDLK_UNKNOWN, "EVENT 3"},
        {&joy, 2, 1, 2, 4, 77, SDLK_UNKNOWN, "EVENT JOY"},
        {&keyed, 9, -1, -1, -1, -1, SDLK_q, "EVENT 2"},
    };
    for (const Expect& c : cases) {
        EXPECT_EQ(c.event->GetType(), c.type) << c.name;
        EXPECT_EQ(c.event->GetX(), c.x) << c.name;
        EXPECT_EQ(c.event->GetY(), c.y) << c.name;
        EXPECT_EQ(c.event->GetButtonNum(), c.button) << c.name;
        EXPECT_EQ(c.event->GetJoyData(), c.joy) << c.name;
        EXPECT_EQ(c.event->GetKey(), c.key) << c.name;
        EXPECT_EQ(c.event->GetName(), c.name);
    }
}

TEST(EventTest, QueueHandsOutTheOldestFirstAndOwnsWhatItHolds)
{
    CountedEvent::Alive() = 0;
    // Declared outside the block so that the record outlives the queue it came from.
    Event* second = nullptr;
    {
        EventQueue queue;
        queue.Push(new CountedEvent(Event::kMouseMove, 1, 1, 0));
        queue.Push(new CountedEvent(Event::kMouseMove, 2, 2, 0));
        // A null is not queued, so the size below is 3 and not 4.
        queue.Push(nullptr);
        queue.Push(new CountedEvent(Event::kMouseDown, 3, 3, 1));
        EXPECT_EQ(queue.Size(), 3);
        Event* first = queue.Take();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetX(), 1);
        delete first;
        second = queue.Take();
        EXPECT_EQ(second->GetX(), 2);
    }
    // The queue's destructor deleted the press still queued; the record
    // taken out belongs to the taker.
    EXPECT_EQ(CountedEvent::Alive(), 1);
    delete second;
    EXPECT_EQ(CountedEvent::Alive(), 0);

    EventQueue queue;
    queue.Push(new CountedEvent(Event::kMouseUp, 0, 0, 1));
    // Clear deletes the records as well as emptying the queue, so the count returns to 0. Taking
    // from an empty queue gives null.
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Take(), nullptr);
    EXPECT_EQ(CountedEvent::Alive(), 0);
}
