#include "game/spine/event/SceneWrapperEvent.h"

#include "game/resource/NamedResourceRegistry.h"

#include <array>
#include <utility>

namespace Vantor::System::Event {

namespace {

struct SharedPackage {
    const char* name;
    uint32_t slot;
};

constexpr std::array<SharedPackage, 3> kSharedPackages{{
    {"Menu/sprite/menu_sprite", Vantor::Velk::NamedResourceRegistry::kMenuSprites},
    {"Menu/sprite/menu_sprite_cmn", Vantor::Velk::NamedResourceRegistry::kMenuCommonSprites},
    {"common/sprite/common_sprite_win", Vantor::Velk::NamedResourceRegistry::kCommonWindowSprites},
}};

} // namespace

SceneWrapperEvent::SceneWrapperEvent(std::string name, Options options)
    : LeafEvent(std::move(name)), options(options) {}

SceneWrapperEvent::~SceneWrapperEvent() = default;

void SceneWrapperEvent::TakeSharedMenuPackages(int count) {
    Vantor::Velk::NamedResourceRegistry* registry = Vantor::Velk::NamedResourceRegistry::GetInstance();
    if (registry == nullptr) {
        return;
    }
    for (int index = 0; index < count && index < static_cast<int>(kSharedPackages.size()); ++index) {
        const SharedPackage& package = kSharedPackages[static_cast<size_t>(index)];
        int32_t& id = registry->FixedId(package.slot);
        if (id == Vantor::Velk::NamedResourceRegistry::kNoPackage) {
            id = registry->Acquire(package.name, 0, 0);
        }
    }
}

bool SceneWrapperEvent::IsResourceIdle() {
    const Vantor::Velk::NamedResourceRegistry* registry = Vantor::Velk::NamedResourceRegistry::GetInstance();
    return registry == nullptr || registry->PendingCount() == 0;
}

void SceneWrapperEvent::Enter() {
    ++visits;
    OnEnter();
    if (HasScene()) {
        if (options.enter == EnterMode::Keep) {
            return;
        }
        DestroyScene();
    }
    CreateScene();
    if (options.packages) {
        TakeSharedMenuPackages();
    }
}

void SceneWrapperEvent::Activate() {
    OnActivate();
}

void SceneWrapperEvent::RequestLeave() {}

void SceneWrapperEvent::Terminate() {
    DestroyScene();
    nextSent = 0;
    OnTerminate();
}

void SceneWrapperEvent::SendOutcome(std::optional<int32_t> index) {
    const uint32_t visit = visits;
    if (index) {
        Broadcast(*index);
        AfterBroadcast();
    }
    // When the index named this wrapper itself, the menu screen has terminated and entered it again inside the
    // broadcast: the new visit has sent nothing yet and must report its own scene's outcome later.
    if (visit == visits) {
        nextSent = 1;
    }
    Broadcast(kDoneLeaving);
}

void SceneWrapperEvent::Update() {
    if (!HasScene()) {
        return;
    }
    StepScene();
    if (!HasScene() || !IsSceneFinished() || nextSent == 1) {
        return;
    }
    SendOutcome(Decide());
}

int32_t SceneWrapperEvent::IsReady() {
    switch (options.ready) {
    case ReadyForm::Always:
        return 1;
    case ReadyForm::Scene:
        return HasScene() ? SceneReady() : 0;
    case ReadyForm::Loaded:
    default:
        return HasScene() && IsResourceIdle() ? 1 : 0;
    }
}

} // namespace Vantor::System::Event
