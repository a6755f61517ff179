#include "game/spine/event/GoodbyeLeafEvents.h"

#include "engine/core/Log.h"
#include "game/network/NetworkManager.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/resource/form/FormSet.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/PlayerViewportHolder.h"
#include "game/resource/layout/ScreenFade.h"
#include "game/resource/timeline/FormResource.h"
#include "game/spine/GameSystem.h"
#include "game/spine/event/NextMenuDecisions.h"

#include <utility>

namespace Vantor::System::Event {

namespace {
constexpr int32_t kGoodbyeDoneLeaving = 4;
constexpr int32_t kGoodbyeToMainMenu = 2;
constexpr int32_t kGoodbyeToMissionSelect = 3;
constexpr int32_t kInterruptError = 1;
constexpr int32_t kInterruptDoneLeaving = 2;

constexpr const char* kByeByeMainForm = "resource\\form\\scene\\event\\game_over\\byebye\\byebye_main.xml";
constexpr const char* kByeByeSubForm = "resource\\form\\scene\\event\\game_over\\byebye\\byebye_sub.xml";
constexpr const char* kByeByeOutMainForm = "resource\\form\\scene\\event\\game_over\\byebye\\byebye_out_main.xml";
constexpr const char* kByeByeOutSubForm = "resource\\form\\scene\\event\\game_over\\byebye\\byebye_out_sub.xml";

// True when every form of the player that is not ready yet has finished loading as failed.
bool ByeByeFormsFailed(const Vantor::Velk::FormPlayer& player) {
    const Vantor::Velk::FormSet* set = player.GetFormSet();
    if (set == nullptr) {
        return false;
    }
    bool failed = false;
    for (const Vantor::Velk::FormSet::Group& group : set->groups) {
        for (const Vantor::Velk::FormSet::Entry& entry : group) {
            if (entry.ready == 1) {
                continue;
            }
            if (!entry.resource || entry.resource->IsLoadPending() || entry.resource->LastResult() >= 0) {
                return false;
            }
            failed = true;
        }
    }
    return failed;
}
} // namespace

// --- goodbye stages ---------------------------------------------------------------------------------------------

ByeByeStage::ByeByeStage(std::string path0, std::string path1) : paths{std::move(path0), std::move(path1)} {
    players[0] = std::make_unique<Vantor::Velk::FormPlayer>();
    players[1] = std::make_unique<Vantor::Velk::FormPlayer>();
}

ByeByeStage::~ByeByeStage() {
    UnloadAll();
}

void ByeByeStage::LoadForms() {
    for (int32_t i = 0; i < 2; ++i) {
        if (Vantor::Velk::FormSet* set = players[i]->GetFormSet()) {
            std::string label;
            set->AddForm(label, paths[i], 0);
        }
        players[i]->Rebind();
    }
}

bool ByeByeStage::IsReady() {
    for (int32_t i = 0; i < 2; ++i) {
        if (players[i]->IsReady() == 1) {
            continue;
        }
        if (!ByeByeFormsFailed(*players[i])) {
            return false;
        }
        if (!failureLogged[i]) {
            Vantor::LogPrint("Event", "goodbye form %s failed to load; the goodbye screen goes on without it",
                             paths[i].c_str());
            failureLogged[i] = true;
        }
    }
    return true;
}

void ByeByeStage::UnloadAll() {
    for (const auto& player : players) {
        if (player) {
            player->UnloadAll();
        }
    }
}

ByeByeSceneStage::ByeByeSceneStage()
    : ByeByeStage(kByeByeMainForm, kByeByeSubForm), scene(std::make_unique<Vantor::Velk::Menu::MenuSceneBye>()) {}

ByeByeSceneStage::~ByeByeSceneStage() = default;

int32_t ByeByeSceneStage::Update() {
    if (!scene) {
        return -1;
    }
    scene->Update();
    scene->Draw();
    return scene->done ? scene->result : -1;
}

ByeByeOutStage::ByeByeOutStage() : ByeByeStage(kByeByeOutMainForm, kByeByeOutSubForm) {}

int32_t ByeByeOutStage::Update() {
    const Vantor::Velk::PlayerViewportHolder* holder = Vantor::Velk::PlayerViewportHolder::GetInstance();
    Vantor::Velk::PlayerViewport* viewport = holder != nullptr ? holder->GetViewport() : nullptr;
    Vantor::Kestra::EmDrawContext* context = nullptr;
    if (viewport != nullptr && viewport->Begin(0, &context, -1) && context != nullptr) {
        players[1]->DrawSetup(*context);
        players[1]->Draw(*context);
        viewport->End();
    }
    for (const auto& player : players) {
        player->SetFrame(Vantor::Velk::FrameTime(frame), -1);
    }
    if (frame > endFrame) {
        return kGoodbyeDoneLeaving;
    }
    frame += 1.0f;
    return -1;
}

// --- "EventByeBye" ----------------------------------------------------------------------------------------------

EventByeBye::EventByeBye(std::string name) : LeafEvent(std::move(name)), holder(std::make_unique<Holder>()) {}

EventByeBye::~EventByeBye() = default;

void EventByeBye::Enter() {
    // The play ends here for the play statistics.
    if (Vantor::Velk::CurrentPlayRecord* stats = Vantor::Velk::CurrentPlayRecord::GetInstance(); stats != nullptr && stats->active != 0) {
        stats->active = 0;
    }
    if (!holder) {
        return;
    }
    holder->stages[0] = std::make_unique<ByeByeSceneStage>();
    holder->stages[1] = std::make_unique<ByeByeOutStage>();
    for (const auto& stage : holder->stages) {
        if (stage) {
            stage->LoadForms();
        }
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
    if (!holder) {
        return;
    }
    for (auto& stage : holder->stages) {
        if (stage) {
            stage->UnloadAll();
            stage.reset();
        }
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
    if (!holder) {
        return 0;
    }
    for (const auto& stage : holder->stages) {
        if (stage && !stage->IsReady()) {
            return 0;
        }
    }
    return 1;
}

// --- "EventByeByeAfterBonus" ------------------------------------------------------------------------------------

EventByeByeAfterBonus::EventByeByeAfterBonus(std::string name) : LeafEvent(std::move(name)) {}

EventByeByeAfterBonus::~EventByeByeAfterBonus() {
    if (scene) {
        scene->Teardown();
    }
}

void EventByeByeAfterBonus::Enter() {
    sent = 0;
    if (scene) {
        scene->Teardown();
    }
    scene = std::make_unique<Vantor::Velk::Menu::MenuSceneByeAfterBonus>();
    scene->StartLoading();
}

void EventByeByeAfterBonus::Activate() {
    if (scene) {
        scene->Start();
    }
}

void EventByeByeAfterBonus::RequestLeave() {}

void EventByeByeAfterBonus::Terminate() {
    if (scene) {
        scene->Teardown();
        scene.reset();
    }
}

void EventByeByeAfterBonus::Update() {
    if (scene) {
        if (Vantor::Velk::ScreenFade* fade = Vantor::Velk::ScreenFade::GetInstance()) {
            fade->Update();
        }
        if (scene->state == Vantor::Velk::Menu::MenuSceneByeAfterBonus::kStateRunning) {
            scene->Step();
        }
        const Vantor::Velk::LayoutAnimManager* layouts = Vantor::Velk::LayoutAnimManager::GetInstance();
        if (layouts != nullptr && layouts->GetPool() != nullptr) {
            layouts->GetPool()->Update();
        }
        scene->Draw();
        if (scene->state != Vantor::Velk::Menu::MenuSceneByeAfterBonus::kStateFinished) {
            return;
        }
    }
    if (sent == 1) {
        return;
    }
    BeginNewPlay();
    const Vantor::Velk::GameSystem* system = Vantor::Velk::GameSystem::GetInstance();
    const bool missionSelect = system != nullptr && system->playMode == 1 && system->playSubMode == 0;
    Broadcast(missionSelect ? kGoodbyeToMissionSelect : kGoodbyeToMainMenu);
    Broadcast(kGoodbyeDoneLeaving);
    sent = 1;
}

int32_t EventByeByeAfterBonus::IsReady() {
    if (!scene) {
        return 1;
    }
    return scene->ArePagesLoaded() ? 1 : 0;
}

// --- "EventInterruptPlatformError" ------------------------------------------------------------------------------

EventInterruptPlatformError::EventInterruptPlatformError(std::string name)
    : LeafEvent(std::move(name)), record(std::make_unique<Record>()) {}

EventInterruptPlatformError::~EventInterruptPlatformError() = default;

void EventInterruptPlatformError::Enter() {}

void EventInterruptPlatformError::Activate() {
    if (Vantor::Network::NetworkManager* network = Vantor::Network::NetworkManager::GetInstance()) {
        network->Reset();
    }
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
