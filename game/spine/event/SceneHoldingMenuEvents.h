#pragma once
// Scene-holding menu leaves (SceneEvent family): "EventMenuVersus", "EventMenuBattleStadiumMatching",
// "EventMenuBattleStadiumVersus", "EventMenuBattleStadiumResult", "EventMenuHeroLottery". Main thread only.

#include "game/menu/reward/MenuSceneLottery.h"
#include "game/menu/stadium/BattleStadiumScenes.h"
#include "game/spine/event/SceneEvent.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Vantor::System::Event {

class EventMenuVersus : public SceneEvent {
public:
    explicit EventMenuVersus(std::string name = "EventMenuVersus") : SceneEvent(std::move(name)) {}

    Vantor::Velk::Menu::MenuSceneVersus* Scene() const { return static_cast<Vantor::Velk::Menu::MenuSceneVersus*>(GetScene()); }

protected:
    SceneBase* CreateScene() override { return new Vantor::Velk::Menu::MenuSceneVersus(); }
    void OnSceneFinished() override;
};

class EventMenuBattleStadiumMatching : public SceneEvent {
public:
    explicit EventMenuBattleStadiumMatching(std::string name = "EventMenuBattleStadiumMatching")
        : SceneEvent(std::move(name)) {}

    Vantor::Velk::Menu::MenuSceneBattleStadiumMatching* Scene() const { return static_cast<Vantor::Velk::Menu::MenuSceneBattleStadiumMatching*>(GetScene()); }

protected:
    SceneBase* CreateScene() override { return new Vantor::Velk::Menu::MenuSceneBattleStadiumMatching(); }
    void OnSceneFinished() override;
};

class EventMenuBattleStadiumVersus : public SceneEvent {
public:
    explicit EventMenuBattleStadiumVersus(std::string name = "EventMenuBattleStadiumVersus")
        : SceneEvent(std::move(name)) {}

    Vantor::Velk::Menu::MenuSceneBattleStadiumVersus* Scene() const { return static_cast<Vantor::Velk::Menu::MenuSceneBattleStadiumVersus*>(GetScene()); }

protected:
    SceneBase* CreateScene() override { return new Vantor::Velk::Menu::MenuSceneBattleStadiumVersus(); }
    void OnSceneFinished() override;
};

class EventMenuBattleStadiumResult : public SceneEvent {
public:
    explicit EventMenuBattleStadiumResult(std::string name = "EventMenuBattleStadiumResult")
        : SceneEvent(std::move(name)) {}

    Vantor::Velk::Menu::MenuSceneBattleStadiumResult* Scene() const { return static_cast<Vantor::Velk::Menu::MenuSceneBattleStadiumResult*>(GetScene()); }

protected:
    SceneBase* CreateScene() override { return new Vantor::Velk::Menu::MenuSceneBattleStadiumResult(); }
    void OnSceneFinished() override;
};

class EventMenuHeroLottery : public SceneEvent {
public:
    explicit EventMenuHeroLottery(std::string name = "EventMenuHeroLottery") : SceneEvent(std::move(name)) {}

    Vantor::Velk::Menu::MenuSceneLottery* Scene() const { return static_cast<Vantor::Velk::Menu::MenuSceneLottery*>(GetScene()); }

protected:
    SceneBase* CreateScene() override { return new Vantor::Velk::Menu::MenuSceneLottery(); }
    void OnSceneFinished() override;
};

} // namespace Vantor::System::Event
