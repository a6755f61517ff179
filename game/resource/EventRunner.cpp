#include "game/resource/EventRunner.h"

#include "game/spine/event/Event.h"

namespace Vantor::System::Event {

namespace {
constexpr const char* kRootName = "EventRoot";
} // namespace

struct EventRunner::Holder : public Vantor::HeapObject {
    std::weak_ptr<EventRegistry> registry;
};

EventRunner::EventRunner(const std::weak_ptr<EventRegistry>& registry) : holder(new Holder) {
    if (holder) {
        holder->registry = registry;
    }
}

EventRunner::~EventRunner() {
    if (!holder) {
        return;
    }
    if (std::shared_ptr<EventRegistry> registry = holder->registry.lock()) {
        for (auto& entry : *registry) {
            entry.second.reset();
        }
        registry->clear();
    }
    holder->registry.reset();
}

std::shared_ptr<Event> EventRunner::FindRoot() {
    if (!holder) {
        return {};
    }
    std::shared_ptr<EventRegistry> registry = holder->registry.lock();
    if (!registry) {
        return {};
    }
    return (*registry)[kRootName];
}

void EventRunner::EnterRoot() {
    if (std::shared_ptr<Event> root = FindRoot()) {
        root->Enter();
        root->SetState(EventState::Entered);
    }
}

int32_t EventRunner::PollRootReady() {
    std::shared_ptr<Event> root = FindRoot();
    if (!root) {
        return 0;
    }
    const int32_t ready = root->IsReady();
    if (ready == 1) {
        root->SetState(EventState::Ready);
        root->Activate();
        root->SetState(EventState::Active);
    }
    return ready;
}

void EventRunner::UpdateRoot() {
    if (std::shared_ptr<Event> root = FindRoot()) {
        root->Update();
    }
}

void EventRunner::TerminateRoot() {
    if (std::shared_ptr<Event> root = FindRoot()) {
        root->RequestLeave();
        root->SetState(EventState::Leaving);
        root->Terminate();
        root->SetState(EventState::Terminated);
    }
}

} // namespace Vantor::System::Event
