#pragma once
// The avatar creation ("EventAvatarCreateMain", menu index 6) and take-over ("EventAvatarTakeOver", 7) leaves.
// Each owns the avatar creation scene while it is current, steps and draws it every frame and reports the next
// menu index once it is finished. Main thread only.

#include "game/menu/login/LoginScenes.h"
#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::System::Event {

// What both avatar events own: the scene of the current visit and whether its finish has been reported.
struct AvatarEventBody {
    std::unique_ptr<Vantor::Velk::Menu::MenuSceneAvatarCreate::Impl> scene; // null between visits
    int32_t reportedStage = 0;
};

class AvatarEventBase : public LeafEvent {
public:
    AvatarEventBase(std::string name, int32_t mode, bool readyAtOnce, int32_t nextOnResultOne);
    // Also destroys a scene that was never terminated.
    ~AvatarEventBase() override;

    // Makes a new scene in this event's mode (replacing one still present).
    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    // The scene's update and draw; once it is finished: the next index, then 81, once per visit.
    void Update() override;
    // Creation: the scene's readiness (0 without a scene). Take-over: always 1.
    int32_t IsReady() override;

    int32_t GetMode() const { return mode; }
    Vantor::Velk::Menu::MenuSceneAvatarCreate::Impl* GetScene() const { return body ? body->scene.get() : nullptr; }

private:
    std::unique_ptr<AvatarEventBody> body;
    int32_t mode;
    bool readyAtOnce;
    int32_t nextOnResultOne;
};

class EventAvatarCreateMain : public AvatarEventBase {
public:
    explicit EventAvatarCreateMain(std::string name = "EventAvatarCreateMain");
};

class EventAvatarTakeOver : public AvatarEventBase {
public:
    explicit EventAvatarTakeOver(std::string name = "EventAvatarTakeOver");
};

} // namespace Vantor::System::Event
