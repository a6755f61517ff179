#pragma once
// The menu leaves of one play: card log-in, licence view, mode select, mission select, card registration, the
// battle bonus and the save screens. Each owns one menu scene of the menu subsystems while it is visited and turns
// the finished scene into the next menu index. Main thread only.
//
// Card registration and mission select run their scenes. The other scenes are not available to these leaves in
// this build yet: those leaves hold no scene, so the ones whose readiness depends on their scene are never ready
// and none of them reports an outcome.

#include "game/menu/login/LoginScenes.h"
#include "game/menu/missionselect/MenuSceneMissionSelect.h"
#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Vantor::System::Event {

// Common part: the scene holder's progress value (0 = outcome not sent).
class PlayFlowMenuEvent : public LeafEvent {
public:
    enum class ReadyForm {
        Always,     // 1
        SceneReady, // the scene's readiness operation; 0 without a scene
        SaveStart,  // with a scene: set its start bit and give 1; 0 without
    };

    PlayFlowMenuEvent(std::string name, ReadyForm ready);
    ~PlayFlowMenuEvent() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    bool HasScene() const { return false; }
    int32_t GetProgress() const { return progress; }

protected:
    int32_t progress = 0;

private:
    ReadyForm ready;
};

// Card registration (2): the scene is made on Activate. It reports in two steps: the index as soon as the scene's
// result is ready (status bit value 8), the 81 only once the scene has finished (bit value 2).
class EventMenuCardRegist : public LeafEvent {
public:
    explicit EventMenuCardRegist(std::string name = "EventMenuCardRegist");
    ~EventMenuCardRegist() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    Vantor::Velk::Menu::MenuSceneCardRegist* GetScene() const { return scene.get(); }
    // 0 nothing sent, 1 index sent, 2 81 sent too.
    int32_t GetProgress() const { return progress; }

private:
    std::optional<int32_t> Decide(int32_t result);

    std::unique_ptr<Vantor::Velk::Menu::MenuSceneCardRegist> scene;
    int32_t progress = 0;
};

// Mission select (8): sends its index when the scene's presentation has finished, then its 81 after a countdown
// (20 frames on the way to card registration, else 1), destroying its scene in the frame of the 81.
class EventMenuMissionSelect : public LeafEvent {
public:
    explicit EventMenuMissionSelect(std::string name = "EventMenuMissionSelect");
    ~EventMenuMissionSelect() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    Vantor::Velk::Menu::MenuSceneMissionSelect* GetScene() const { return scene.get(); }
    int32_t GetProgress() const { return progress; }

private:
    std::unique_ptr<Vantor::Velk::Menu::MenuSceneMissionSelect> scene;
    int32_t progress = 0;
};
class EventMenuBattleBonus : public PlayFlowMenuEvent {
public:
    explicit EventMenuBattleBonus(std::string name = "EventMenuBattleBonus")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::Always) {}
};
class EventMenuHeroLicense : public PlayFlowMenuEvent {
public:
    explicit EventMenuHeroLicense(std::string name = "EventMenuHeroLicense")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SceneReady) {}
};
class EventMenuOrvicardLoad : public PlayFlowMenuEvent {
public:
    explicit EventMenuOrvicardLoad(std::string name = "EventMenuOrvicardLoad")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SceneReady) {}
};
class EventMenuSingleSelect : public PlayFlowMenuEvent {
public:
    explicit EventMenuSingleSelect(std::string name = "EventMenuSingleSelect")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SceneReady) {}
};
class EventMenuSave : public PlayFlowMenuEvent {
public:
    explicit EventMenuSave(std::string name = "EventMenuSave")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SaveStart) {}
};
class EventMenuSaveAfterAvatar : public PlayFlowMenuEvent {
public:
    explicit EventMenuSaveAfterAvatar(std::string name = "EventMenuSaveAfterAvatar")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SaveStart) {}
};
class EventMenuSaveAfterCustom : public PlayFlowMenuEvent {
public:
    explicit EventMenuSaveAfterCustom(std::string name = "EventMenuSaveAfterCustom")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SaveStart) {}
};
class EventMenuTitleOrvicardLoad : public PlayFlowMenuEvent {
public:
    explicit EventMenuTitleOrvicardLoad(std::string name = "EventMenuTitleOrvicardLoad")
        : PlayFlowMenuEvent(std::move(name), ReadyForm::SceneReady) {}
};

} // namespace Vantor::System::Event
