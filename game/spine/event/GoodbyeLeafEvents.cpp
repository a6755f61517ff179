#include "game/spine/event/GoodbyeLeafEvents.h"

#include "game/resource/PlayStats.h"
#include "game/spine/GameSystem.h"

#include <utility>

namespace Vantor::System::Event {

namespace {
constexpr int32_t kGoodbyeDoneLeaving = 4;
constexpr int32_t kGoodbyeToMainMenu = 2;
constexpr int32_t kGoodbyeToMissionSelect = 3;
constexpr int32_t kInterruptError = 1;
constexpr int32_t kInterruptDoneLeaving = 2;
} // namespace

EventByeBye::EventByeBye(std::string name) : LeafEvent(std::move(name)), holder(std::make_unique<Holder>()) {}

EventByeBye::~EventByeBye() = default;

void EventByeBye::Enter() {
    // The play ends here for the play statistics.
    if (Vantor::Velk::PlayStats* stats = Vantor::Velk::PlayStats::GetInstance()) {
        stats->active = 0;
    }
}

void EventByeBye::Activate() {
    if (holder) {
        holder->stageIndex = 0;
    }
}

void EventByeBye::RequestLeave() {
    if (holder) {
        holder->stageIndex = 1;
    }
}

void EventByeBye::Terminate() {
    if (holder) {
        holder->stages[0].reset();
        holder->stages[1].reset();
    }
}

void EventByeBye::Update() {
    if (!holder) {
        return;
    }
    const int32_t index = holder->stageIndex;
    if (index != 0 && index != 1) {
        return;
    }
    ByeByeStage* stage = holder->stages[index].get();
    if (stage == nullptr) {
        return;
    }
    const int32_t code = stage->Update();
    if (code == 0) {
        holder->stageIndex = 1;
    }
    if (code != -1) {
        Broadcast(code);
    }
}

int32_t EventByeBye::IsReady() {
    return holder ? 1 : 0;
}

EventByeByeAfterBonus::EventByeByeAfterBonus(std::string name) : LeafEvent(std::move(name)) {}

EventByeByeAfterBonus::~EventByeByeAfterBonus() = default;

void EventByeByeAfterBonus::Enter() {
    sent = 0;
}

void EventByeByeAfterBonus::Activate() {}

void EventByeByeAfterBonus::RequestLeave() {}

void EventByeByeAfterBonus::Terminate() {}

void EventByeByeAfterBonus::Update() {
    if (sent == 1) {
        return;
    }
    int32_t next = kGoodbyeToMainMenu;
    if (Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance()) {
        system->ResetSession();
        if (system->playMode == 1 && system->playSubMode == 0) {
            next = kGoodbyeToMissionSelect;
        }
    }
    Broadcast(next);
    Broadcast(kGoodbyeDoneLeaving);
    sent = 1;
}

int32_t EventByeByeAfterBonus::IsReady() {
    return 1;
}

EventInterruptPlatformError::EventInterruptPlatformError(std::string name)
    : LeafEvent(std::move(name)), record(std::make_unique<Record>()) {}

EventInterruptPlatformError::~EventInterruptPlatformError() = default;

void EventInterruptPlatformError::Enter() {}

void EventInterruptPlatformError::Activate() {
    // This build has no network manager to reset.
    if (record) {
        record->reported = 0;
    }
}

void EventInterruptPlatformError::RequestLeave() {
    if (record) {
        record->reported = 1;
    }
}

void EventInterruptPlatformError::Terminate() {
    if (record) {
        record->reported = 0;
    }
}

void EventInterruptPlatformError::Update() {
    if (!record || record->reported == 1) {
        return;
    }
    record->reported = 1;
    Broadcast(kInterruptError);
    Broadcast(kInterruptDoneLeaving);
}

int32_t EventInterruptPlatformError::IsReady() {
    return record ? 1 : 0;
}

} // namespace Vantor::System::Event
