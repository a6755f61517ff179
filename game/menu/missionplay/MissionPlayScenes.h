#pragma once

#include "engine/core/Heap.h"
#include "game/spine/event/MissionPlayHandOver.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk::Menu {

// Common part of the mission play pages: made on the engine heap (a failed allocation yields null), counted
// frames after Start, a flag word whose finished bit the page's own flow raises. Main thread only.
class MissionPlaySceneBase : public HeapObject {
public:
    static constexpr std::uint32_t kFinished = 2; // flag word bit 1

    MissionPlaySceneBase() = default;
    virtual ~MissionPlaySceneBase();
    MissionPlaySceneBase(const MissionPlaySceneBase&) = delete;
    MissionPlaySceneBase& operator=(const MissionPlaySceneBase&) = delete;

    // 1 when the page can be shown.
    virtual std::uint8_t IsReady() const;
    virtual void Start();
    virtual void Update();
    virtual void Draw();

    std::int32_t GetFrame() const { return m_frame; }
    bool IsStarted() const { return m_started != 0; }

    std::uint32_t flags = 0; // bit 1 (value 2): finished (the search uses bit 2, value 4)
    std::int32_t choice = 0; // the player's choice; meaning per page

private:
    std::uint8_t m_started = 0;
    std::int32_t m_frame = 0;
};

// The mission play top. Its page is set before the first update.
class MenuSceneMissionPlay : public MissionPlaySceneBase {
public:
    std::int32_t page = 0; // choice: 1..6
};

// A list of missions: which list, its list state and option, and the creator whose missions are shown.
class MenuSceneMissionPlayMissionList : public MissionPlaySceneBase {
public:
    std::int32_t listKind = 0;
    MissionPlayHandOver::ListState listState;
    std::int32_t listOption = 1;
    std::u16string creatorName;
    std::u16string chosenCreator; // choice 2: the creator whose missions to list
};

// The ranking, a kind of mission list with two creator name fields and a selector between them.
class MenuSceneMissionPlayRanking : public MenuSceneMissionPlayMissionList {
public:
    std::u16string rankingCreator;
    std::int32_t nameSelector = 0; // non-zero: the chosen creator is chosenCreator, else rankingCreator
};

// The mission search. Finished is bit 2 (value 4) of its flag word.
class MenuSceneMissionPlaySearch : public MissionPlaySceneBase {
public:
    static constexpr std::uint32_t kSearchFinished = 4;

    std::int32_t creatorMode = 0; // 1 when searching the missions of one creator
    MissionPlayHandOver handOver; // the search's own record, copied whole by its event
};

// The user search list: search filters and option written before Start; choice 0 list of the chosen user,
// 1 top, other search.
class MenuSceneMissionPlaySearchUserList : public MissionPlaySceneBase {
public:
    decltype(MissionPlayHandOver::searchFilters) searchFilters{};
    std::int32_t searchOption = 0;
    std::u16string chosenUser;
};

// The result of a played mission: choice 1 play again, 4 my data, other top. It raises MenuFlow::MissionResultMark
// when it starts.
class MenuSceneMissionPlayResult : public MissionPlaySceneBase {
public:
    void Start() override;
};

// The player's own missions: result 3 or 4 play, other back.
class MenuSceneMyData : public MissionPlaySceneBase {
public:
    std::int32_t result = 0; // 3 or 4 play, other back
};

} // namespace Vantor::Velk::Menu
