#pragma once
// The object through which the event manager reaches the root event ("EventRoot") of the event
// registry. It keeps only a weak reference to the registry; every operation does nothing once the
// registry is gone. Main thread only.

#include "engine/core/Heap.h"
#include "game/spine/event/EventRegistry.h"

#include <cstdint>
#include <memory>

namespace Vantor::System::Event {

class EventRunner : public Vantor::HeapObject {
public:
    // Keeps its own weak reference to the registry.
    explicit EventRunner(const std::weak_ptr<EventRegistry>& registry);
    // When the registry still exists: releases every entry's event and empties the map (which
    // destroys the events, since the registry held the only owning references).
    ~EventRunner();
    EventRunner(const EventRunner&) = delete;
    EventRunner& operator=(const EventRunner&) = delete;

    // Each operation takes the root as the registry's entry "EventRoot" (inserted empty when
    // missing) and does nothing when that entry is empty.

    // Enter, then state 1.
    void EnterRoot();
    // IsReady; on 1: state 2, Activate, state 3. Returns IsReady's value (0 without root or registry).
    int32_t PollRootReady();
    // Update.
    void UpdateRoot();
    // RequestLeave and state 4, then Terminate and state 5.
    void TerminateRoot();

private:
    struct Holder;
    std::shared_ptr<Event> FindRoot();

    std::unique_ptr<Holder> holder; // null when it could not be allocated: the runner does nothing
};

} // namespace Vantor::System::Event
