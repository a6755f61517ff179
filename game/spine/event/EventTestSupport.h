#pragma once
// Small event doubles for the tests of the event tree: leaves that record their life-cycle calls in
// a shared log, a recording listener, a router with a fixed answer and a standard screen.

#include "engine/core/Log.h"
#include "game/spine/event/LeafEvent.h"
#include "game/spine/event/ScreenEvent.h"
#include "engine/core/LogTestSupport.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::System::Event::Testing {

using CallLog = std::vector<std::string>;

// A leaf that writes "<name>.<call>" into the shared log for every life-cycle call and hand-over.
// It is ready when `ready` is true; `onUpdate` runs inside each Update.
class RecordingLeaf : public LeafEvent {
public:
    RecordingLeaf(std::string name, CallLog* log) : LeafEvent(std::move(name)), log(log) {}

    void Enter() override { Record("Enter"); }
    void Activate() override { Record("Activate"); }
    void RequestLeave() override { Record("RequestLeave"); }
    void Terminate() override { Record("Terminate"); }
    void Update() override {
        ++updates;
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    int32_t IsReady() override { return ready ? 1 : 0; }
    void SetHandOver(HandOverRecord* record) override {
        received = record;
        Record("SetHandOver");
    }
    HandOverRecord* GetHandOver() override { return offered; }

    bool ready = true;
    int updates = 0;
    HandOverRecord* offered = nullptr;
    HandOverRecord* received = nullptr;
    std::function<void(RecordingLeaf&)> onUpdate;

private:
    void Record(const char* call) {
        if (log != nullptr) {
            log->push_back(GetName() + "." + call);
        }
    }

    CallLog* log;
};

// Records every code it is told.
class RecordingListener : public Listener {
public:
    void OnNotify(int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// A parent that records the codes it is told and routes only the requests in `routable`.
class RecordingRouter : public Listener, public RequestRouter {
public:
    void OnNotify(int32_t code) override { codes.push_back(code); }
    bool CanRoute(int32_t request) override { return routable.count(request) != 0; }
    std::vector<int32_t> codes;
    std::set<int32_t> routable;
};

// A screen with the standard behaviour: codes listed in `changes` select a child by name, codes in
// `exits` leave with the mapped request, `leaveDoneCode` sets leave done; the protected standard
// operations are made public for the tests.
class StandardScreen : public ScreenEvent, public Listener {
public:
    explicit StandardScreen(std::string name) : ScreenEvent(std::move(name)) {}

    void OnNotify(int32_t code) override {
        if (code == leaveDoneCode) {
            SetLeaveDone();
            return;
        }
        if (HoldIfSwitching(code)) {
            return;
        }
        if (auto change = changes.find(code); change != changes.end()) {
            ChangeChild(change->second);
        } else if (auto exit = exits.find(code); exit != exits.end()) {
            ExitWith(exit->second);
        }
    }

    using ScreenEvent::ChangeChild;
    using ScreenEvent::FinishSwitch;

    // The name map's stored value for a name (index + 1; 0 = no child), without inserting it.
    int32_t NameMapValue(const std::string& childName) const {
        auto found = nameMap.find(childName);
        return found != nameMap.end() ? found->second : -100;
    }

    std::map<int32_t, std::string> changes;
    std::map<int32_t, int32_t> exits;
    int32_t leaveDoneCode = 4;
};

// Owns a set of events the way the registry does (the only owning references).
class EventOwner {
public:
    template <typename T, typename... Args> std::shared_ptr<T> Make(Args&&... args) {
        auto event = std::make_shared<T>(std::forward<Args>(args)...);
        events.push_back(event);
        return event;
    }
    std::vector<std::shared_ptr<Event>> events;
};

// True when a message of the "Event" log channel contains the text.
inline bool EventLogHas(const std::string& text) {
    return Vantor::Testing::LogHas("Event", text);
}

// Empties the "Event" log channel.
inline void ClearEventLog() {
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
}

// The index of the first log entry equal to the call, or -1.
inline int IndexOf(const CallLog& log, const std::string& call) {
    for (size_t index = 0; index < log.size(); ++index) {
        if (log[index] == call) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace Vantor::System::Event::Testing
