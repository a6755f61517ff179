#pragma once

#include "game/battle/BattleUnit.h"
#include "game/battle/EnergyPlate.h"
#include "game/battle/StatTarget.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

namespace CardData {
struct CpuProfileRecord;
}

// A team: nine unit slots (empty or one unit each) and a second list of seven entries.
struct BattleTeam : public StatTarget {
    static constexpr int32_t kUnitSlots = 9;
    static constexpr int32_t kExtraEntries = 7;
    BattleTeam() = default;
    // Marks the team as releasing, then deletes the units in slot order.
    ~BattleTeam() override;
    // Code 8: the team's energy stocks (a negative value takes them away).
    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    BattleTeam(const BattleTeam&) = delete;
    BattleTeam& operator=(const BattleTeam&) = delete;

    int32_t side = 0; // 0 the local player, 1 the opponent
    std::array<std::unique_ptr<BattleUnit>, kUnitSlots> units;
    // Set while the team deletes its units.
    bool releasing = false;
    int32_t extras[kExtraEntries] = {-1, -1, -1, -1, -1, -1, -1};
    // The second list's entries as the placement tool moves them.
    std::array<BattleExtraEntry, kExtraEntries> extraEntries{};

    // Set while the team carries a team-wide effect record.
    int32_t hasTeamEffect = 0;
    // The Quellan-ball level record: level 1-3, disabled, used flags per level and of the explosion.
    struct QuellanLevel {
        int32_t level = 0;
        bool disabled = false;
        std::array<bool, 4> levelUsed{};
        bool explosionUsed = false;
    };
    bool hasQuellanLevel = false;
    QuellanLevel quellanLevel;
    EnergyPlate energy;

    // The team's computer-opponent profile (not owned; null none).
    const CardData::CpuProfileRecord* ciProfile = nullptr;

    // Adds the unit of a slot (replacing what was there) for a card without setting its character up,
    // its character on the team's side; a card index of 0 or below or a slot outside 0-8 adds
    // nothing. Returns the unit or null.
    BattleUnit* AddUnit(int32_t slot, int32_t cardIndex);
    // Creates the slot's unit and sets its character up for the card (initial resource slot as given,
    // -1 for a free one): 1 when the unit got a character; otherwise the unit is deleted and 0 returned.
    int32_t CreateUnit(int32_t unitSide, int32_t slot, int32_t cardIndex, int32_t typeValue, int32_t initialResourceSlot);
    // The per-frame team update: the team power sum over the present units.
    void Update();
    int32_t powerSum = 0;
    // Non-zero: no same-type group attacks, for the battle / this round.
    int32_t groupBlockBattle = 0;
    int32_t groupBlockRound = 0;
    // Power bonus won by ties of the acting-team decision (+100 each).
    int32_t tieBonus = 0;
    // The unit of a slot, or null for an empty slot or a slot outside 0-8.
    BattleUnit* GetUnit(int32_t slot) const;
};

} // namespace Vantor::Velk
