#pragma once
// The event manager: drives the root event through a small policy machine run once per frame by the
// game root (enter the root, wait until it is ready, update it every frame, terminate it at
// shutdown). Main thread only.

#include "engine/core/Heap.h"
#include "game/spine/event/EventRegistry.h"

#include <cstdint>
#include <memory>

namespace Vantor::System::Event {

class EventRunner;

enum class EventPolicyKind : int32_t {
    Enter = 0,
    WaitReady = 1,
    Run = 2,
    Terminate = 3,
};

// One step of the manager's machine: Run does the step and answers 1 when the machine moves on to
// the policy that Next names.
class EventPolicy : public Vantor::HeapObject {
public:
    virtual ~EventPolicy() = default;
    virtual int32_t Run(std::shared_ptr<EventRunner> runner) = 0;
    virtual int32_t Next() const = 0;
};

// EnterRoot; always 1; next WaitReady.
class EnterPolicy final : public EventPolicy {
public:
    int32_t Run(std::shared_ptr<EventRunner> runner) override;
    int32_t Next() const override { return static_cast<int32_t>(EventPolicyKind::WaitReady); }
};

// PollRootReady's result (1 once the root is ready and activated); next Run.
class WaitReadyPolicy final : public EventPolicy {
public:
    int32_t Run(std::shared_ptr<EventRunner> runner) override;
    int32_t Next() const override { return static_cast<int32_t>(EventPolicyKind::Run); }
};

// UpdateRoot; always 0 (never hands over); next Terminate.
class RunPolicy final : public EventPolicy {
public:
    int32_t Run(std::shared_ptr<EventRunner> runner) override;
    int32_t Next() const override { return static_cast<int32_t>(EventPolicyKind::Terminate); }
};

// TerminateRoot; always 1; next Enter.
class TerminatePolicy final : public EventPolicy {
public:
    int32_t Run(std::shared_ptr<EventRunner> runner) override;
    int32_t Next() const override { return static_cast<int32_t>(EventPolicyKind::Enter); }
};

class EventManager {
public:
    // Creates the inner holder (no runner, no policy); a manager whose holder could not be
    // allocated does nothing.
    EventManager();
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Builds a runner on the registry (releasing an earlier runner, which empties that runner's
    // registry) and installs the enter policy.
    void SetRoot(const std::weak_ptr<EventRegistry>& registry);
    // Destroys the current policy and installs a new one of kind 0..3; any other kind (or a failed
    // allocation) leaves no policy.
    void SetPolicy(int32_t kind);
    // The per-frame step: runs the policy and moves to its Next when it answers 1.
    void Update();
    // Teardown: destroys the policy, runs the terminate step once, leaves no policy and releases the
    // runner (which empties the registry).
    void Reset();

    // The installed policy's kind, or -1 when none.
    int32_t GetPolicyKind() const;
    bool HasRunner() const;

private:
    struct Holder;
    std::unique_ptr<Holder> holder;
};

} // namespace Vantor::System::Event
