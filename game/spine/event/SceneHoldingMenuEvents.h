#pragma once
// Scene-holding menu leaves (SceneEvent family): "EventMenuVersus", "EventMenuBattleStadiumMatching",
// "EventMenuBattleStadiumVersus", "EventMenuBattleStadiumResult", "EventMenuHeroLottery". Main thread only.
//
// Their scenes are not available in this build yet: CreateScene gives null, so these leaves are never ready.

#include "game/spine/event/SceneEvent.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Vantor::System::Event {

class EventMenuVersus : public SceneEvent {
public:
    explicit EventMenuVersus(std::string name = "EventMenuVersus") : SceneEvent(std::move(name)) {}

protected:
    SceneBase* CreateScene() override { return nullptr; }
    void OnSceneFinished() override;
};

class EventMenuBattleStadiumMatching : public SceneEvent {
public:
    explicit EventMenuBattleStadiumMatching(std::string name = "EventMenuBattleStadiumMatching")
        : SceneEvent(std::move(name)) {}

protected:
    SceneBase* CreateScene() override { return nullptr; }
    void OnSceneFinished() override;
};

class EventMenuBattleStadiumVersus : public SceneEvent {
public:
    explicit EventMenuBattleStadiumVersus(std::string name = "EventMenuBattleStadiumVersus")
        : SceneEvent(std::move(name)) {}

protected:
    SceneBase* CreateScene() override { return nullptr; }
    void OnSceneFinished() override;
};

class EventMenuBattleStadiumResult : public SceneEvent {
public:
    explicit EventMenuBattleStadiumResult(std::string name = "EventMenuBattleStadiumResult")
        : SceneEvent(std::move(name)) {}

protected:
    SceneBase* CreateScene() override { return nullptr; }
    void OnSceneFinished() override;
};

class EventMenuHeroLottery : public SceneEvent {
public:
    explicit EventMenuHeroLottery(std::string name = "EventMenuHeroLottery") : SceneEvent(std::move(name)) {}

protected:
    SceneBase* CreateScene() override { return nullptr; }
    void OnSceneFinished() override;
};

} // namespace Vantor::System::Event
