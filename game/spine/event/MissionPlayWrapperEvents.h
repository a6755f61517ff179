#pragma once
// Scene wrappers of the mission play screens (top, mission list, ranking, search, user search, result, my data).
// They pass MissionPlayHandOver records: each member copies the record it receives into its incoming record and
// offers its outgoing record to the next member. Main thread only.

#include "game/menu/missionplay/MissionPlayScenes.h"
#include "game/spine/event/MissionPlayHandOver.h"
#include "game/spine/event/SceneWrapperEvent.h"

#include <cstdint>
#include <string>

namespace Vantor::System::Event {

namespace Menu = Vantor::Velk::Menu;
using Vantor::Velk::MissionPlayHandOver;

// Common part of the mission play pages: update and draw every frame; finished by a bit of the flag word.
template <class Scene> class MissionPlayWrapper : public SceneWrapperOf<Scene> {
public:
    MissionPlayWrapper(std::string name, SceneWrapperEvent::EnterMode enter, SceneWrapperEvent::ReadyForm ready,
                       uint32_t finishedBit = Menu::MissionPlaySceneBase::kFinished)
        : SceneWrapperOf<Scene>(std::move(name), {enter, ready, false}), finishedBit(finishedBit) {}

protected:
    bool IsSceneFinished() override { return (this->scene->flags & finishedBit) != 0; }
    int32_t SceneReady() override { return this->scene->IsReady(); }

private:
    uint32_t finishedBit;
};

// A mission play page with an incoming and an outgoing hand-over record.
template <class Scene> class MissionPlayHandOverWrapper : public MissionPlayWrapper<Scene> {
public:
    using MissionPlayWrapper<Scene>::MissionPlayWrapper;

    // Copies a record into the incoming one; null is ignored.
    void SetHandOver(HandOverRecord* record) override {
        if (record != nullptr) {
            incoming = *static_cast<const MissionPlayHandOver*>(record);
        }
    }
    HandOverRecord* GetHandOver() override { return &outgoing; }

    const MissionPlayHandOver& GetIncoming() const { return incoming; }
    const MissionPlayHandOver& GetOutgoing() const { return outgoing; }

protected:
    MissionPlayHandOver incoming;
    MissionPlayHandOver outgoing;
};

// Mission play top (51): opens on the incoming return page (2 at first).
class EventMenuMissionPlay : public MissionPlayHandOverWrapper<Menu::MenuSceneMissionPlay> {
public:
    explicit EventMenuMissionPlay(std::string name = "EventMenuMissionPlay");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
};

// Mission list (52).
class EventMenuMissionPlayMissionList : public MissionPlayHandOverWrapper<Menu::MenuSceneMissionPlayMissionList> {
public:
    explicit EventMenuMissionPlayMissionList(std::string name = "EventMenuMissionPlayMissionList");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
};

// Ranking (56).
class EventMenuMissionPlayRanking : public MissionPlayHandOverWrapper<Menu::MenuSceneMissionPlayRanking> {
public:
    explicit EventMenuMissionPlayRanking(std::string name = "EventMenuMissionPlayRanking");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
};

// Mission search (53): finished by bit 2 (value 4).
class EventMenuMissionPlaySearch : public MissionPlayHandOverWrapper<Menu::MenuSceneMissionPlaySearch> {
public:
    explicit EventMenuMissionPlaySearch(std::string name = "EventMenuMissionPlaySearch");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
};

// User search (54).
class EventMenuMissionPlaySearchUserList : public MissionPlayHandOverWrapper<Menu::MenuSceneMissionPlaySearchUserList> {
public:
    explicit EventMenuMissionPlaySearchUserList(std::string name = "EventMenuMissionPlaySearchUserList");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
};

// Result of a played mission (55); no hand-over.
class EventMenuMissionPlayResult : public MissionPlayWrapper<Menu::MenuSceneMissionPlayResult> {
public:
    explicit EventMenuMissionPlayResult(std::string name = "EventMenuMissionPlayResult");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
    void AfterBroadcast() override;

private:
    int32_t clearMark = 0;
};

// My data (57).
class EventMenuMyData : public MissionPlayWrapper<Menu::MenuSceneMyData> {
public:
    explicit EventMenuMyData(std::string name = "EventMenuMyData");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
    void AfterBroadcast() override;
};

// My data result (58), a mission result scene.
class EventMenuMyDataResult : public MissionPlayWrapper<Menu::MenuSceneMissionPlayResult> {
public:
    explicit EventMenuMyDataResult(std::string name = "EventMenuMyDataResult");

protected:
    void OnActivate() override;
    std::optional<int32_t> Decide() override;
    void AfterBroadcast() override;
};

} // namespace Vantor::System::Event
