#pragma once
// The menu leaves of one play: card log-in, licence view, mode select, mission select, card registration, the
// battle bonus and the save screens. Each owns one menu scene of the menu subsystems while it is visited and turns
// the finished scene into the next menu index. Main thread only.

#include "game/menu/login/LoginScenes.h"
#include "game/menu/missionselect/MenuSceneMissionSelect.h"
#include "game/menu/reward/MenuSceneBattleBonus.h"
#include "game/menu/title/TitleScenes.h"
#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Vantor::System::Event {

// The common shape of the play-flow leaves that own a MenuScene: the scene is made on Enter (or on
// Activate), stepped (update, then draw) every update and destroyed on Terminate; once it has
// finished (status bit value 2) the decided index, when there is one, and then 81 are broadcast,
// once per visit (progress 0 = not sent, 1 = sent).
template <class Scene> class PlayFlowSceneEvent : public LeafEvent {
public:
    enum class ReadyForm {
        Always,     // 1
        SceneReady, // the scene's readiness operation; 0 without a scene
        SaveStart,  // with a scene: set its start bit and give 1; 0 without
    };
    enum class CreateOn {
        Enter,        // on Enter (the scene of the last visit is gone since Terminate)
        EnterReplace, // on Enter, destroying a scene still present
        Activate,     // on Activate
    };

    PlayFlowSceneEvent(std::string name, ReadyForm ready, CreateOn create)
        : LeafEvent(std::move(name)), ready(ready), create(create) {}
    ~PlayFlowSceneEvent() override = default;

    void Enter() override {
        if (create != CreateOn::Activate) {
            scene.reset();
            scene.reset(NewScene());
        }
    }
    void Activate() override {
        if (create == CreateOn::Activate) {
            scene.reset(NewScene());
        }
        OnActivate();
    }
    void RequestLeave() override {}
    void Terminate() override {
        scene.reset();
        OnTerminate();
    }
    void Update() override {
        if (!scene) {
            return;
        }
        scene->Update();
        scene->Draw();
        if (!scene->IsFinished() || progress == 1) {
            return;
        }
        if (const std::optional<int32_t> index = Decide()) {
            Broadcast(*index);
        }
        progress = 1;
        Broadcast(kPlayFlowDoneLeaving);
    }
    int32_t IsReady() override {
        switch (ready) {
        case ReadyForm::Always:
            return 1;
        case ReadyForm::SaveStart:
            if (!scene) {
                return 0;
            }
            scene->flags |= Vantor::Velk::Menu::MenuScene::kFlagStart;
            return 1;
        case ReadyForm::SceneReady:
        default:
            return scene ? scene->IsReady() : 0;
        }
    }

    bool HasScene() const { return scene != nullptr; }
    Scene* GetScene() const { return scene.get(); }
    int32_t GetProgress() const { return progress; }

    static constexpr int32_t kPlayFlowDoneLeaving = 81;

protected:
    // The scene with the member's arguments on the engine heap.
    virtual Scene* NewScene() = 0;
    // The next index from the finished scene; none: only 81 is sent.
    virtual std::optional<int32_t> Decide() = 0;
    // Most members reset progress on Terminate; some on Activate instead.
    virtual void OnActivate() {}
    virtual void OnTerminate() { progress = 0; }

    std::unique_ptr<Scene> scene;
    int32_t progress = 0;

private:
    ReadyForm ready;
    CreateOn create;
};

// Runs the game task system's "MenuSave"-type tasks (masks 1, 1; step 1) unless the application is
// paused: the save scenes run themselves this way.
void RunGameSaveTasks();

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
// Battle bonus (9): the scene is made on Activate, which also resets progress.
class EventMenuBattleBonus : public PlayFlowSceneEvent<Vantor::Velk::Menu::MenuSceneBattleBonus> {
public:
    explicit EventMenuBattleBonus(std::string name = "EventMenuBattleBonus")
        : PlayFlowSceneEvent(std::move(name), ReadyForm::Always, CreateOn::Activate) {}

protected:
    Vantor::Velk::Menu::MenuSceneBattleBonus* NewScene() override { return new Vantor::Velk::Menu::MenuSceneBattleBonus(0); }
    std::optional<int32_t> Decide() override;
    void OnActivate() override { progress = 0; }
    void OnTerminate() override {}
};

// Licence view (10): begins or ends the play statistics and sets the play flow.
class EventMenuHeroLicense : public PlayFlowSceneEvent<Vantor::Velk::Menu::MenuSceneHeroLicense> {
public:
    explicit EventMenuHeroLicense(std::string name = "EventMenuHeroLicense")
        : PlayFlowSceneEvent(std::move(name), ReadyForm::SceneReady, CreateOn::Enter) {}

protected:
    Vantor::Velk::Menu::MenuSceneHeroLicense* NewScene() override { return new Vantor::Velk::Menu::MenuSceneHeroLicense(); }
    std::optional<int32_t> Decide() override;
};

// Card log-in from the menu (14): stops the voice when asked to leave.
class EventMenuOrvicardLoad : public PlayFlowSceneEvent<Vantor::Velk::Menu::MenuSceneOrvicardLoad> {
public:
    explicit EventMenuOrvicardLoad(std::string name = "EventMenuOrvicardLoad")
        : PlayFlowSceneEvent(std::move(name), ReadyForm::SceneReady, CreateOn::EnterReplace) {}
    void RequestLeave() override;

protected:
    Vantor::Velk::Menu::MenuSceneOrvicardLoad* NewScene() override { return new Vantor::Velk::Menu::MenuSceneOrvicardLoad(0); }
    std::optional<int32_t> Decide() override;
};

// Mode select (15).
class EventMenuSingleSelect : public PlayFlowSceneEvent<Vantor::Velk::Menu::MenuSceneSingleSelect> {
public:
    explicit EventMenuSingleSelect(std::string name = "EventMenuSingleSelect")
        : PlayFlowSceneEvent(std::move(name), ReadyForm::SceneReady, CreateOn::Enter) {}

protected:
    Vantor::Velk::Menu::MenuSceneSingleSelect* NewScene() override { return new Vantor::Velk::Menu::MenuSceneSingleSelect(); }
    std::optional<int32_t> Decide() override;
};

// The save leaves (18, 19, 20): their scene runs itself as a task of the game task system, which
// the leaf runs each frame unless the application is paused; the leaf neither updates nor draws it.
class PlayFlowSaveEvent : public PlayFlowSceneEvent<Vantor::Velk::Menu::MenuSceneSave> {
public:
    PlayFlowSaveEvent(std::string name, int32_t first, int32_t second)
        : PlayFlowSceneEvent(std::move(name), ReadyForm::SaveStart, CreateOn::Enter), first(first), second(second) {}
    void Update() override;

protected:
    Vantor::Velk::Menu::MenuSceneSave* NewScene() override { return new Vantor::Velk::Menu::MenuSceneSave(first, second); }

private:
    int32_t first;
    int32_t second;
};

class EventMenuSave : public PlayFlowSaveEvent {
public:
    explicit EventMenuSave(std::string name = "EventMenuSave") : PlayFlowSaveEvent(std::move(name), 1, 1) {}

protected:
    std::optional<int32_t> Decide() override { return 5; }
};

class EventMenuSaveAfterAvatar : public PlayFlowSaveEvent {
public:
    explicit EventMenuSaveAfterAvatar(std::string name = "EventMenuSaveAfterAvatar")
        : PlayFlowSaveEvent(std::move(name), 0, 1) {}

protected:
    std::optional<int32_t> Decide() override;
};

class EventMenuSaveAfterCustom : public PlayFlowSaveEvent {
public:
    explicit EventMenuSaveAfterCustom(std::string name = "EventMenuSaveAfterCustom")
        : PlayFlowSaveEvent(std::move(name), 0, 1) {}

protected:
    std::optional<int32_t> Decide() override { return 5; }
};

// Card log-in from the title (23): begins the play statistics on the way to a play.
class EventMenuTitleOrvicardLoad : public PlayFlowSceneEvent<Vantor::Velk::Menu::MenuSceneOrvicardLoad> {
public:
    explicit EventMenuTitleOrvicardLoad(std::string name = "EventMenuTitleOrvicardLoad")
        : PlayFlowSceneEvent(std::move(name), ReadyForm::SceneReady, CreateOn::Enter) {}

protected:
    Vantor::Velk::Menu::MenuSceneOrvicardLoad* NewScene() override { return new Vantor::Velk::Menu::MenuSceneOrvicardLoad(1); }
    std::optional<int32_t> Decide() override;
};

} // namespace Vantor::System::Event
