#include "game/spine/event/EventManager.h"

#include "game/resource/EventRunner.h"

#include <utility>

namespace Vantor::System::Event {

int32_t EnterPolicy::Run(std::shared_ptr<EventRunner> runner) {
    if (runner) {
        runner->EnterRoot();
    }
    return 1;
}

int32_t WaitReadyPolicy::Run(std::shared_ptr<EventRunner> runner) {
    return runner ? runner->PollRootReady() : 0;
}

int32_t RunPolicy::Run(std::shared_ptr<EventRunner> runner) {
    if (runner) {
        runner->UpdateRoot();
    }
    return 0;
}

int32_t TerminatePolicy::Run(std::shared_ptr<EventRunner> runner) {
    if (runner) {
        runner->TerminateRoot();
    }
    return 1;
}

struct EventManager::Holder : public Vantor::HeapObject {
    std::shared_ptr<EventRunner> runner;
    std::unique_ptr<EventPolicy> policy;
    int32_t kind = -1;
};

namespace {

// A policy object of the kind on the engine heap; null for another kind or when memory runs out.
std::unique_ptr<EventPolicy> MakePolicy(int32_t kind) {
    switch (static_cast<EventPolicyKind>(kind)) {
    case EventPolicyKind::Enter:
        return std::unique_ptr<EventPolicy>(new EnterPolicy);
    case EventPolicyKind::WaitReady:
        return std::unique_ptr<EventPolicy>(new WaitReadyPolicy);
    case EventPolicyKind::Run:
        return std::unique_ptr<EventPolicy>(new RunPolicy);
    case EventPolicyKind::Terminate:
        return std::unique_ptr<EventPolicy>(new TerminatePolicy);
    }
    return nullptr;
}

} // namespace

EventManager::EventManager() : holder(new Holder) {}

EventManager::~EventManager() = default;

void EventManager::SetRoot(const std::weak_ptr<EventRegistry>& registry) {
    if (!holder) {
        return;
    }
    std::shared_ptr<EventRunner> runner(new EventRunner(registry));
    // Releasing the earlier runner empties its registry.
    holder->runner = std::move(runner);
    SetPolicy(static_cast<int32_t>(EventPolicyKind::Enter));
}

void EventManager::SetPolicy(int32_t kind) {
    if (!holder) {
        return;
    }
    holder->policy.reset();
    holder->kind = -1;
    holder->policy = MakePolicy(kind);
    if (holder->policy) {
        holder->kind = kind;
    }
}

void EventManager::Update() {
    if (!holder || !holder->policy) {
        return;
    }
    if (holder->policy->Run(holder->runner) == 1) {
        SetPolicy(holder->policy->Next());
    }
}

void EventManager::Reset() {
    if (!holder) {
        return;
    }
    holder->policy.reset();
    holder->kind = -1;
    std::unique_ptr<EventPolicy> terminate(new TerminatePolicy);
    if (terminate) {
        terminate->Run(holder->runner);
    }
    terminate.reset();
    holder->runner.reset();
}

int32_t EventManager::GetPolicyKind() const {
    return holder ? holder->kind : -1;
}

bool EventManager::HasRunner() const {
    return holder && holder->runner;
}

} // namespace Vantor::System::Event
