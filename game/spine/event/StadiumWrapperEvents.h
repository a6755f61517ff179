#pragma once
// Scene wrappers of the online stadium: the top, one screen per battle mode, the chat-stamp editor, the online
// tutorial and the save screen after a stadium battle. They pass StadiumHandOver records. Main thread only.

#include "game/menu/stadium/StadiumScenes.h"
#include "game/menu/title/TitleScenes.h"
#include "game/spine/event/MenuSceneWrapper.h"
#include "game/spine/event/StadiumHandOver.h"

#include <cstdint>
#include <string>

namespace Vantor::System::Event {

namespace Menu = Vantor::Velk::Menu;
using Vantor::Velk::StadiumHandOver;

// Clears the game data manager's battle sub-mode, the value after it and its return kind (a return to the town).
void ResetStadiumTownReturn();

// Stadium top (33).
class EventMenuStadium : public StartedMenuSceneWrapper<Menu::MenuSceneStadium> {
public:
    explicit EventMenuStadium(std::string name = "EventMenuStadium");
    // Copies the record; null resets the incoming record.
    void SetHandOver(HandOverRecord* record) override;
    HandOverRecord* GetHandOver() override { return &outgoing; }
    const StadiumHandOver& GetIncoming() const { return incoming; }
    const StadiumHandOver& GetOutgoing() const { return outgoing; }

protected:
    void OnEnter() override;
    Menu::MenuSceneStadium* NewScene() override { return new Menu::MenuSceneStadium(incoming); }
    std::optional<int32_t> Decide() override;
    void AfterBroadcast() override;

private:
    StadiumHandOver incoming;
    StadiumHandOver outgoing;
    bool townReset = false;
};

// The battle mode screens and the stamp editor: constructed with the incoming record.
template <class Scene> class StadiumModeWrapper : public StartedMenuSceneWrapper<Scene> {
public:
    explicit StadiumModeWrapper(std::string name)
        : StartedMenuSceneWrapper<Scene>(
              std::move(name), {SceneWrapperEvent::EnterMode::Replace, SceneWrapperEvent::ReadyForm::Loaded, false}) {}
    // Copies a record; null is ignored.
    void SetHandOver(HandOverRecord* record) override {
        if (record != nullptr) {
            incoming = *static_cast<const StadiumHandOver*>(record);
        }
    }
    HandOverRecord* GetHandOver() override { return &outgoing; }
    const StadiumHandOver& GetIncoming() const { return incoming; }
    const StadiumHandOver& GetOutgoing() const { return outgoing; }

protected:
    Scene* NewScene() override { return new Scene(incoming); }
    // The common rule: leave value 0 into the battle (2); the town bit (value 4) to the hero town (60) with the
    // town reset; else back to the top (33). Without the town the town bit is not looked at.
    std::optional<int32_t> DecideMode(bool toTown);
    void AfterBroadcast() override {
        if (townReset) {
            townReset = false;
            ResetStadiumTownReturn();
        }
    }

    StadiumHandOver incoming;
    StadiumHandOver outgoing;
    bool townReset = false;
};

template <class Scene> std::optional<int32_t> StadiumModeWrapper<Scene>::DecideMode(bool toTown) {
    outgoing = this->scene->handOver;
    if (this->scene->leave == 0) {
        return 2;
    }
    if (toTown && (this->scene->flags & Menu::MenuScene::kFlagBit2) != 0) {
        townReset = true;
        return 60;
    }
    return 33;
}

class EventMenuStadiumRegularBattle : public StadiumModeWrapper<Menu::MenuSceneStadiumRegularBattle> {
public:
    explicit EventMenuStadiumRegularBattle(std::string name = "EventMenuStadiumRegularBattle")
        : StadiumModeWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override { return DecideMode(false); }
};

class EventMenuStadiumGachiBattle : public StadiumModeWrapper<Menu::MenuSceneStadiumGachiBattle> {
public:
    explicit EventMenuStadiumGachiBattle(std::string name = "EventMenuStadiumGachiBattle")
        : StadiumModeWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override { return DecideMode(true); }
};

class EventMenuStadiumDeckRandomBattle : public StadiumModeWrapper<Menu::MenuSceneStadiumLimitedBattle> {
public:
    explicit EventMenuStadiumDeckRandomBattle(std::string name = "EventMenuStadiumDeckRandomBattle")
        : StadiumModeWrapper(std::move(name)) {}
    int32_t IsReady() override;

protected:
    std::optional<int32_t> Decide() override { return DecideMode(true); }
};

class EventMenuStadiumFriendBattle : public StadiumModeWrapper<Menu::MenuSceneStadiumFriendBattle> {
public:
    explicit EventMenuStadiumFriendBattle(std::string name = "EventMenuStadiumFriendBattle")
        : StadiumModeWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override { return DecideMode(true); }
};

class EventMenuStadiumFes : public StadiumModeWrapper<Menu::MenuSceneStadiumFesBattle> {
public:
    explicit EventMenuStadiumFes(std::string name = "EventMenuStadiumFes") : StadiumModeWrapper(std::move(name)) {}
    int32_t IsReady() override;

protected:
    std::optional<int32_t> Decide() override { return DecideMode(true); }
};

class EventMenuStadiumStampEdit : public StadiumModeWrapper<Menu::MenuSceneStadiumStampEdit> {
public:
    explicit EventMenuStadiumStampEdit(std::string name = "EventMenuStadiumStampEdit")
        : StadiumModeWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override;
};

class EventMenuStadiumLocalBattle : public StadiumModeWrapper<Menu::MenuSceneStadiumLocalBattle> {
public:
    explicit EventMenuStadiumLocalBattle(std::string name = "EventMenuStadiumLocalBattle")
        : StadiumModeWrapper(std::move(name)) {}
    // 1 when there is no scene or no package is loading.
    int32_t IsReady() override { return !HasScene() || IsResourceIdle() ? 1 : 0; }

protected:
    std::optional<int32_t> Decide() override { return DecideMode(true); }
};

class EventMenuStadiumTeamBattle : public StadiumModeWrapper<Menu::MenuSceneStadiumTeamBattle> {
public:
    explicit EventMenuStadiumTeamBattle(std::string name = "EventMenuStadiumTeamBattle")
        : StadiumModeWrapper(std::move(name)) {}

protected:
    std::optional<int32_t> Decide() override { return DecideMode(true); }
};

// Online tutorial (43): one record for both directions.
class EventMenuStadiumTutorial : public StartedMenuSceneWrapper<Menu::MenuSceneStadiumTutorial> {
public:
    explicit EventMenuStadiumTutorial(std::string name = "EventMenuStadiumTutorial");
    // Copies the record; null resets it.
    void SetHandOver(HandOverRecord* record) override;
    HandOverRecord* GetHandOver() override { return &record; }
    const StadiumHandOver& GetRecord() const { return record; }

protected:
    std::optional<int32_t> Decide() override;

private:
    StadiumHandOver record;
};

// Save screen after a stadium battle (42): the save scene runs as a task of the game task system.
class EventMenuSaveAfterStadium : public MenuSceneWrapper<Menu::MenuSceneSave> {
public:
    explicit EventMenuSaveAfterStadium(std::string name = "EventMenuSaveAfterStadium");
    HandOverRecord* GetHandOver() override { return &outgoing; }
    const StadiumHandOver& GetOutgoing() const { return outgoing; }
    // With a scene: lets the save begin (start bit) and gives 1; without a scene 0.
    int32_t IsReady() override;
    void Update() override;

protected:
    void OnEnter() override { nextSent = 0; }
    Menu::MenuSceneSave* NewScene() override { return new Menu::MenuSceneSave(1, 0); }
    std::optional<int32_t> Decide() override;

private:
    StadiumHandOver outgoing;
};

} // namespace Vantor::System::Event
