#pragma once
// The event tree's node: every screen of the game is an Event with a name, a state written by its
// parent and a list of listeners (its parent screen) to which it reports 32-bit codes.
//
// Main thread only: events take no locks; only the reference counts of the shared pointers that
// own them are atomic.

#include "engine/core/Heap.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::System::Event {

// Receives the codes an event broadcasts. Concrete screens implement it as a second base and hand
// a pointer to that base to their children.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void OnNotify(int32_t code) = 0;
};

// The first base of every event: an ordered list of listener pointers. The pointers are plain
// back-references; a listener is never destroyed through the list.
class Listeners : public Vantor::HeapObject {
public:
    const std::vector<Listener*>& GetListeners() const { return listeners; }

protected:
    std::vector<Listener*> listeners;
};

// Bookkeeping written by whoever calls a life-cycle operation, right after the call.
enum class EventState : int32_t {
    Idle = 0,       // constructed, never entered
    Entered = 1,    // Enter was called
    Ready = 2,      // IsReady returned 1
    Active = 3,     // Activate was called
    Leaving = 4,    // RequestLeave was called
    Terminated = 5, // Terminate was called
};

// The opaque record one leaf hands to the next (a hand-over code, a MissionPlayHandOver, a
// StadiumHandOver, ...). The receiver copies what it needs and never keeps the pointer.
using HandOverRecord = void;

// A node of the event tree. Abstract: leaves derive from LeafEvent, inner nodes from ScreenEvent.
// Events are owned by the event registry through shared pointers; parents hold weak references.
class Event : public Listeners {
public:
    explicit Event(std::string name) : name(std::move(name)) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    virtual ~Event() = default;

    // Appends the listener unless the same pointer is already listed. Null is ignored.
    virtual void AddListener(Listener* listener) {
        if (listener == nullptr || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) {
            return;
        }
        listeners.push_back(listener);
    }

    // Removes the first occurrence, keeping the order of the rest; nothing when absent.
    virtual void RemoveListener(Listener* listener) {
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found != listeners.end()) {
            listeners.erase(found);
        }
    }

    // Calls OnNotify(code) on each listener in list order. The size is re-read after every call,
    // so a listener may remove itself during the broadcast. Returns the final number of listeners.
    virtual size_t Broadcast(int32_t code) {
        for (size_t index = 0; index < listeners.size(); ++index) {
            if (Listener* listener = listeners[index]) {
                listener->OnNotify(code);
            }
        }
        return listeners.size();
    }

    // Hand-over between leaves: ignored / none unless a leaf overrides both.
    virtual void SetHandOver(HandOverRecord* record) {}
    virtual HandOverRecord* GetHandOver() { return nullptr; }

    // Children (only screens have any).
    virtual void AddChild(std::weak_ptr<Event> child) = 0;
    virtual int64_t ChildCount() const = 0;
    // The child's index, or -1 when no child of that name was added.
    virtual int32_t FindChild(const std::string& childName) = 0;
    // The child at the index, or empty when out of range or when the child no longer exists.
    virtual std::shared_ptr<Event> GetChild(int32_t index) = 0;
    virtual void SetSubIndex(int32_t index) = 0;

    // Life cycle, called by the parent (which writes the state right after each call).
    virtual void Enter() = 0;
    virtual void Activate() = 0;
    virtual void RequestLeave() = 0;
    virtual void Terminate() = 0;
    virtual void Update() = 0;
    // 1 when ready.
    virtual int32_t IsReady() = 0;

    const std::string& GetName() const { return name; }
    EventState GetState() const { return state; }
    void SetState(EventState value) { state = value; }

private:
    std::string name;
    EventState state = EventState::Idle;
};

} // namespace Vantor::System::Event
