#include "game/spine/event/AvatarEvents.h"

#include <utility>

namespace Vantor::System::Event {

namespace {
constexpr int32_t kDoneLeaving = 81;
constexpr int32_t kMainMenu = 1;
constexpr int32_t kToTitle = 3;
constexpr int32_t kSaveAfterAvatar = 19;
constexpr uint32_t kSceneFinished = 2;
} // namespace

AvatarEventBase::AvatarEventBase(std::string name, int32_t mode, bool readyAtOnce, int32_t nextOnResultOne)
    : LeafEvent(std::move(name)), body(std::make_unique<AvatarEventBody>()), mode(mode), readyAtOnce(readyAtOnce),
      nextOnResultOne(nextOnResultOne) {}

AvatarEventBase::~AvatarEventBase() = default;

void AvatarEventBase::Enter() {
    if (body) {
        body->scene = std::make_unique<Vantor::Velk::Menu::MenuSceneAvatarCreate::Impl>(mode);
    }
}

void AvatarEventBase::Activate() {}

void AvatarEventBase::RequestLeave() {}

void AvatarEventBase::Terminate() {
    if (body) {
        body->scene.reset();
        body->reportedStage = 0;
    }
}

void AvatarEventBase::Update() {
    if (!body || !body->scene) {
        return;
    }
    Vantor::Velk::Menu::MenuSceneAvatarCreate::Impl& scene = *body->scene;
    scene.Update();
    scene.Draw();
    if ((scene.Flags() & kSceneFinished) != 0 && body->reportedStage != 1) {
        const int32_t next = scene.result == 1 ? nextOnResultOne : kSaveAfterAvatar;
        Broadcast(next);
        body->reportedStage = 1;
        Broadcast(kDoneLeaving);
    }
}

int32_t AvatarEventBase::IsReady() {
    if (readyAtOnce) {
        return 1;
    }
    return body && body->scene ? body->scene->IsReady() : 0;
}

EventAvatarCreateMain::EventAvatarCreateMain(std::string name)
    : AvatarEventBase(std::move(name), 0, false, kMainMenu) {}

EventAvatarTakeOver::EventAvatarTakeOver(std::string name) : AvatarEventBase(std::move(name), 1, true, kToTitle) {}

} // namespace Vantor::System::Event
