#pragma once
// EventQueue: the first-in, first-out queue of mouse records that every
// animation manager keeps between the framework's event handling and its
// once-per-frame mouse step. The queue owns the records it holds; Take hands
// the oldest one to the caller, who deletes it after dispatch. Main thread
// only; there is no lock.

#include <deque>

class Event;

class EventQueue {
public:
    EventQueue() = default;
    // Deletes every record still queued.
    virtual ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Appends the record and takes it over; null is ignored.
    void Push(Event* event);
    // The oldest record, now owned by the caller; null when empty.
    Event* Take();
    // Deletes every queued record without delivering it (a scene switch, or
    // input that cannot be delivered).
    void Clear();
    bool Empty() const { return _events.empty(); }
    int Size() const { return static_cast<int>(_events.size()); }

private:
    std::deque<Event*> _events; // owned; oldest first
};
