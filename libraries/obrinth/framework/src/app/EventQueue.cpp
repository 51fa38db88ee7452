// EventQueue: the owning FIFO of mouse records.

#include "app/EventQueue.h"

#include "app/Event.h"

EventQueue::~EventQueue()
{
    Clear();
}

void EventQueue::Push(Event* event)
{
    if (event)
        _events.push_back(event);
}

Event* EventQueue::Take()
{
    if (_events.empty())
        return nullptr;
    // The pointer is read first because pop_front returns nothing; popping leaves the record
    // itself alive.
    Event* event = _events.front();
    _events.pop_front();
    return event;
}

void EventQueue::Clear()
{
    while (!_events.empty()) {
        // Popping drops just the pointer, so the record must be deleted first.
        delete _events.front();
        _events.pop_front();
    }
}
