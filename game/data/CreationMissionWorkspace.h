#pragma once
// The mission edit workspace shared by the mission editor and the mission play screens: the mission
// being edited with its edit history, the 50 stored missions as published-mission records, the
// published mission chosen for play, the working mission being played, its round count and collectible
// rule, and the mission-clear value a played mission leaves behind (kind 0 = none, and the number of
// the cleared mission condition), which the titles read.
//
// Playing a user-made mission (ApplyMission or PlayPublished, then ApplyStage, then BuildBattleSetup)
// writes it into the records the card database reserves for that battle: mission 9000, its opponent
// profile, mission text 9000 and the placeholder cards 230015 + slot; and into the battle's side-1
// tables and the game system's side-1 deck, mission and collectible rule. The mission's fields map so:
//   opponent cards, accessories, unit names, CI    card_idx, accessory_id, custom_unit_name, ci_type/level
//   edited cards                                   custom card data and custom card texts of the slot
//   difficulty, stage, music, rounds, rule         difficulty, bg_id, bgm_strategy/bgm_battle/bgm_lock,
//                                                  round, battle_system
//   the two rule values (mission 0x68, 0x6c)       ultra_clear_id (as a signed byte), ultra_clear_param
//   the mission value (mission text 0x04)          legend_clear_id (1 one character, 2 a pair)
//   the two sides' avatar cards (mission text      legend_clear_char_card_idx[0] and [1] (card indexes,
//   names, the setup's avatar values)              read as signed 16-bit; -1 none)
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/menu/missionedit/CreationMissionData.h"

namespace Vantor::Velk {

class CreationMissionInfo;

// What a user-made mission's battle reads besides the card database: the CI values of each card slot,
// the two pieces of music and the two sides' avatar values. Every value is -1 until a build sets it.
struct CreationBattleSetup {
    struct SlotValues {
        int32_t attackMin = -1;
        int32_t attackMax = -1;
        int32_t attackPerfect = -1;
        int32_t deffenceMin = -1;
        int32_t deffenceMax = -1;
        int32_t deffencePerfect = -1;
        int32_t value = -1; // further per-slot value; no build sets it
    };
    std::array<SlotValues, 7> slots;
    // Strategy-phase music: the row's bgm id and its category (0 and 1 swapped, others as they are).
    int32_t firstBgmId = -1;
    int32_t firstBgmCategory = -1;
    // Battle-phase music: the same, the bgm id stored twice.
    int32_t secondBgmId = -1;
    int32_t secondBgmCategory = -1;
    int32_t secondBgmIdAgain = -1;
    // The mission's music lock, which the battle music takes as the music choice.
    int32_t bgmLock = -1;
    // Per side: the character id of the side's avatar card (name and form), -1 when none.
    std::array<int32_t, 2> avatarValues = {-1, -1};
};

class CreationMissionWorkspace {
public:
    static constexpr int32_t kStoredMissionCount = 50;
    // The card database records reserved for a user-made mission's battle.
    static constexpr int32_t kBattleMissionId = 9000;
    static constexpr int32_t kPlaceholderCardId = 230015; // + card slot 0..6
    static constexpr size_t kSideNameSize = 128;

    CreationMissionWorkspace();
    // Points mission text 9000's side names that still point into this workspace's name buffers at the
    // empty text before the buffers go.
    ~CreationMissionWorkspace();
    CreationMissionWorkspace(const CreationMissionWorkspace&) = delete;
    CreationMissionWorkspace& operator=(const CreationMissionWorkspace&) = delete;

    // The process-wide instance, or null.
    static CreationMissionWorkspace* GetInstance();

    // --- Edit history (oldest first; the last snapshot is the state being edited) ------------------
    // Index 0..49: remembers it, empties the history and pushes a copy of that stored mission (a cleared
    // mission while no save block exists). Other indexes are refused and logged.
    void SelectStored(int32_t index);
    // Empties the history and pushes a cleared mission.
    void StartNew();
    // Pushes a copy of the last snapshot; refused and logged on an empty history.
    void PushSnapshot();
    // Removes the last snapshot; refused and logged on an empty history.
    void PopSnapshot();
    // Replaces the last snapshot by a copy of the one before it; refused and logged with fewer than two.
    void Undo();
    // With two or more snapshots removes the one before the last; otherwise nothing.
    void DropPrevious();
    // No snapshot: false; one: it differs from the selected stored mission (a cleared mission when none
    // is selected); more: the last differs from the one before it. The server code is not compared.
    bool IsModified() const;
    // The last snapshot, or null.
    CreationMissionData* Current();
    int32_t GetSnapshotCount() const { return static_cast<int32_t>(m_history.size()); }
    int32_t GetSelectedStored() const { return m_selectedStored; }

    // Replaces the scratch mission by a cleared one holding the record's mission content.
    void SetScratch(const CreationMissionInfo& record);
    const CreationMissionData* GetScratch() const { return m_scratch.get(); }

    // --- Stored mission list ------------------------------------------------------------------------
    void ClearList();
    // Empty list: 50 cleared records, each taking its stored mission; exactly 50: each record takes its
    // stored mission again; any other count: nothing.
    void SyncList();
    // 50 cleared records.
    void ResetList();
    const std::vector<std::shared_ptr<CreationMissionInfo>>& GetList() const { return m_list; }
    std::shared_ptr<CreationMissionInfo> CurrentPublished() const { return m_currentPublished; }

    // --- Played mission -----------------------------------------------------------------------------
    // Makes a copy of the record (content and server values) the current published mission and applies
    // its content (ApplyMission).
    void PlayPublished(const CreationMissionInfo& record);
    // Copies the mission into the working mission and writes it into the card database's battle records
    // and side 1's battle tables: the slots holding a card (a valid card with an id, or an edited card
    // 210000..219999 valid or not) take CPU positions 0, 1, ... in slot order (position 7 and unused ones
    // -1); an edited card is composed from the slot's stored card data and the card records its text
    // references name, then copied over placeholder 230015 + slot; then the difficulty's battle values,
    // the two rule values, mission text 9000 and the round count and collectible rule. A difficulty
    // outside 0..5 reads as 0; a missing placeholder gives its position -1; a missing mission, mission
    // text or profile skips that write (each logged).
    void ApplyMission(const CreationMissionData& mission);
    // Writes the stage id of the working mission's stage row into mission 9000 (nothing, logged, when
    // the stage table has no such row).
    void ApplyStage();
    // Builds the battle setup of the working mission (CI values, music, avatar values), fills the game
    // system's side-1 deck from mission 9000's opponent profile, selects mission 9000 and sets the
    // battle's collectible rule. Loads the CI and BGM tables it needs and drops only those it loaded.
    void BuildBattleSetup();
    const CreationBattleSetup& GetBattleSetup() const { return m_setup; }
    // The display names mission text 9000 points at (side 0, 1).
    const char* GetSideName(int32_t side) const;

    const CreationMissionData& GetWorkingMission() const { return m_working; }
    int32_t GetRoundCount() const { return m_roundCount; }
    void SetRoundCount(int32_t count) { m_roundCount = count; }
    // The played mission's battle_system as a signed 8-bit value.
    int32_t GetCollectibleRule() const { return m_collectibleRule; }

    // The mission-clear value: kind 0 means none.
    int32_t missionClearKind = 0;
    int32_t missionClearNumber = 0;

private:
    // The stored mission at index, or a cleared mission while no save block exists.
    CreationMissionData StoredMission(int32_t index) const;
    // Fills the side's name buffer with the display name of the avatar card at a card index.
    void FillSideName(int32_t side, int32_t cardIndex);
    // The collectible rule of the battle (step after the setup is built).
    void ApplyCollectibleRule() const;

    std::vector<std::unique_ptr<CreationMissionData>> m_history;
    int32_t m_selectedStored = -1;
    std::unique_ptr<CreationMissionData> m_scratch;
    CreationMissionData m_working;
    CreationBattleSetup m_setup;
    int32_t m_roundCount = 0;
    int32_t m_collectibleRule = 0;
    char m_sideNames[2][kSideNameSize] = {};
    std::vector<std::shared_ptr<CreationMissionInfo>> m_list;
    std::shared_ptr<CreationMissionInfo> m_currentPublished;
};

// The number of rounds of the battle: the workspace's round count in play mode 2, else 5.
int32_t GetCreationRoundCount();
// For a stage row id of 0 or more that the held stage table has: "resource/mox7/stage/bg_NN.dds" with
// the row's stage id (a negative stage id as 0); otherwise path is left unchanged.
void GetStageBackgroundPath(int32_t stageRowId, std::string& path);
// Whether the BGM table holds the row id.
bool IsBgmSelectable(int32_t bgmRowId);

} // namespace Vantor::Velk
