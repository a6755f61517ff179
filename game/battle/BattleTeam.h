#pragma once
// A battle team: one side of a battle (0 or 1) with nine unit slots, its HP plate and its energy plate
// (the power gauge), two gauges with their displays, the per-battle and per-round team values that
// abilities change through the stat operations, and the team-wide operations on its units. Created
// by the battle's team set, held by shared pointer; its update runs as the team's job of the team set.
// Main thread only, except Update (the team's job, touching only this team and its units).

#include "game/battle/BattleUnit.h"
#include "game/battle/EnergyPlate.h"
#include "game/battle/HpPlate.h"
#include "game/battle/StatTarget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class CardAbility;
class ComboUnitMark;
class PointCounter;
class PointDisplay;
namespace CardData {
struct CpuProfileRecord;
}

// One of the seven auxiliary display objects of team 0.
struct TeamExtraObject {
    int32_t id = -1;
    uint32_t mode = 0xffff;
    int32_t kind = 2;
    // Two effect instances and a layout animation (0 none).
    std::array<uint64_t, 3> handles{};
    int32_t shown = 1;
    int32_t value = 0;
    int32_t facing = 180;
    // The layout animation (handles[2]) is hidden.
    int32_t layoutHidden = 0;
};

// The team's nine slot marker records.
struct TeamSlotMarkers {
    struct BattleTeam* team = nullptr;
    std::array<std::array<int32_t, 4>, 9> markers{};
};

// A zone rule placed on a team by ability cut-scenes: mode 0 or 1, read by the other team's
// AssignZones.
struct TeamZoneRule {
    int32_t mode = 0;
    // The units the rule holds, and its effect's release mark.
    std::vector<const BattleUnit*> entries;
    int32_t releaseEffect = 0;
};

struct BattleTeam : public StatTarget {
    static constexpr int32_t kUnitSlots = 9;
    static constexpr int32_t kExtraEntries = 7;
    static constexpr int32_t kExtraObjects = 7;

    // An empty team of the side with its HP plate and energy plate.
    explicit BattleTeam(int32_t teamSide = 0);
    // Marks the team as releasing, then deletes the extra objects, the HUD objects and the units.
    ~BattleTeam() override;
    BattleTeam(const BattleTeam&) = delete;
    BattleTeam& operator=(const BattleTeam&) = delete;

    // Stat channels: add 0 (power) and 1 (bonus) in the battle or round layer, 8 and 9 to the energy
    // plate; set 2 (power cap) and 7 in the round layer; flags 3 (group block; battle, round), 4-6
    // (round), 11 (battle), 10 and 12 to the energy plate. MulFloat does nothing.
    void AddInt(int32_t channel, int32_t value, StatLayer layer) override;
    void SetInt(int32_t channel, int32_t value, StatLayer layer) override;
    void SetFlag(int32_t channel, bool on, StatLayer layer) override;

    // Setup: the HP plate, the energy plate and both gauges with their displays for the side; the
    // slot markers; the seven extra objects (team 0).
    void CreateHud(int32_t hudSide);
    void CreateSlotMarkers();
    void CreateExtraObjects();
    // Creates the slot's unit (or re-initialises the unit already there) for the card: 1 when the
    // unit has a character (it is in unitList once); otherwise the unit is deleted, the slot emptied
    // and 0 returned. 0 (logged) for a slot outside 0-8.
    int32_t CreateUnit(int32_t unitSide, int32_t slot, int32_t cardIndex, int32_t panelValue, int32_t renderSlot);
    // Adds the unit of a slot (replacing what was there) for a card without setting its character up;
    // a card index of 0 or below or a slot outside 0-8 adds nothing. Returns the unit or null.
    BattleUnit* AddUnit(int32_t slot, int32_t cardIndex);
    // Deletes the unit of its slot after it left the unit list and the team set's unit jobs.
    void RemoveUnit(BattleUnit* unit);

    // The unit of a slot, or null for an empty slot or a slot outside 0-8.
    BattleUnit* GetUnit(int32_t slot) const;
    // The unit when present and its character state is below 16, else null.
    BattleUnit* GetLiveUnit(int32_t slot) const;
    // -1 with nine units, else the lowest slot no unit of unitList uses.
    int32_t FindFreeSlot() const;
    bool HasAbleZoneUnit() const;
    // The sizes of the battle field's zone and reserve lists of the team of the slot-0 unit (the
    // team's own side without one); 0 outside a battle.
    int32_t GetZoneCount() const;
    int32_t GetReserveCount() const;
    void SetAllActionStates(int32_t state);
    // Team-wide operations on the present living units: their effect controllers back to the default
    // level (at once, or blended over 30 frames), numbered 0, 1, 2 ... in slot order; the debuff
    // effect. And on every unit: the card-area mode, element 0 of the card area.
    void BlendUnitEffectsToDefault(bool immediate);
    void RenumberEffects();
    void PlayDebuffOnAll();
    void SetCardAreaModes(int32_t mode);
    void SetUnitPanelsVisible(bool on);
    // The present living units' selection cleared; with restore their tint back to normal (grey
    // without stamina), else their three mark bytes cleared (the tint's top byte stays).
    void ResetUnitMarks(bool restore);
    // Shows or hides the extra objects in use, with their effect instances (hiding also hides their
    // layout animation).
    void SetExtraObjectsVisible(bool on);
    // Aura values of the present living units' character models: the base; by tension for units
    // able to fight in a zone (levels 1-3 with scales 1.0, 1.25, 1.4); the special values.
    void ResetAuras();
    void UpdateAuras();
    void SetSpecialAuras();
    // Gains for gauge A (a, point kind index, with the team's capped extra for kind 2) and gauge B (b),
    // shown by their displays with the caller's kind c. Nothing while locked.
    void AddGauge(int32_t a, int32_t b, int32_t index, int32_t c);
    // Whether the team has pending events (pendingCount or pendingList), under the mode rules.
    bool HasPendingEvents() const;
    // Whether a present living unit's team combo unit can activate now (never while the battle
    // tutorial blocks it).
    bool HasReadyComboUnit() const;

    // The HP plate's hit points from the present units' cards (and the team-battle and mode rules).
    void InitHitPoints(int32_t hpSide);
    // The zones of a computer or remote opponent's units for the round.
    void AssignZones();
    // The zone a unit's stamina gives under the team's tension mode (d: the round's draw).
    int32_t ZoneFromStamina(int32_t slot, uint32_t d) const;
    // Per frame: the HP plate, the zone power into the energy plate and back, the units' HUD values.
    void Update();
    // The round start: HP snapshot, the units' round values, the team's round values, ResetModifiers.
    void ResetRound();
    void ResetModifiers();

    // The team's power as the battle compares it: the energy plate's points (no display cap) plus
    // tieBonus, held within the plate's cap; without a plate the zone power plus tieBonus.
    int32_t GetPower() const;

    EnergyPlate* GetEnergyPlate() const { return powerGauge ? powerGauge->Get() : nullptr; }
    HpPlate* GetHpPlate() const { return hpPlate.get(); }

    int32_t side = 0; // 0 the local player, 1 the opponent
    std::array<std::unique_ptr<BattleUnit>, kUnitSlots> units;
    // The team's units in creation order.
    std::vector<BattleUnit*> unitList;
    // Set while the team deletes its units.
    bool releasing = false;

    // Team values (battle-long and this round).
    int32_t powerAddBattle = 0;
    int32_t bonusAddBattle = 0;
    int32_t groupBlockBattle = 0;
    int32_t value11Battle = 0;
    int32_t powerAddRound = 0;
    int32_t bonusAddRound = 0;
    int32_t powerCapRound = -1;
    int32_t value7Round = -1;
    int32_t value6Round = 0;
    int32_t groupBlockRound = 0;
    int32_t value4Round = 0;
    int32_t value5Round = 0;
    int32_t pendingCount = 0;
    std::vector<int32_t> pendingList;

    std::unique_ptr<HpPlate> hpPlate;
    std::unique_ptr<EnergyPlateHolder> powerGauge;
    std::unique_ptr<PointCounter> gaugeA;
    std::unique_ptr<PointDisplay> displayA;
    std::unique_ptr<PointCounter> gaugeB;
    std::unique_ptr<PointDisplay> displayB;
    std::unique_ptr<TeamSlotMarkers> slotMarkers;
    std::array<std::unique_ptr<TeamExtraObject>, kExtraObjects> extraObjects;
    // The team's points the energy plate reads.
    EnergyTeamPoints energyPoints;

    // The last unit whose zone rose while it was active (not owned).
    BattleUnit* lastRaisedUnit = nullptr;
    // The computer-opponent profile of the team (not owned; null none).
    const CardData::CpuProfileRecord* cpuProfile = nullptr;
    int32_t zonePower = 0;
    int32_t tieBonus = 0;
    int32_t powerBase = 0;
    int32_t typeBonusBlock = 0;
    std::array<int32_t, 3> typeBonusLevel{};
    int32_t typeBonusSwitch = 0;
    int32_t specialLock = 0;
    // First integer of the team's state record: non-zero gives the attack demo a finish cut.
    int32_t stateRecord = 0;
    int32_t sideOneFlag = 0;
    // 0-3: the rule of ZoneFromStamina.
    int32_t tensionMode = 0;
    // Placed by ability cut-scenes (not owned), or null.
    const TeamZoneRule* zoneRule = nullptr;
    uint32_t listBlock = 0;
    // The team's flag word: 0x4 refuses the revive chance.
    uint32_t flagWord = 0;
    // The unit whose mark the team shows (not owned; the mark clears it when deleted), or null.
    ComboUnitMark* markUnit = nullptr;
    int32_t locked = 0;
    int32_t gaugeExtra = 0;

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
    // Non-zero blocks the team's card-change abilities; the card-change ability the team holds (not
    // owned), or null; the team's unit group (up to nine units, not owned; null entries unused).
    int32_t changeLock = 0;
    CardAbility* heldCardChange = nullptr;
    std::array<BattleUnit*, kUnitSlots> unitGroup{};
    // Clash values: the miracle factor, the winner bonus's power extra, energy multiplier and stock
    // extra, the always-bonus flag, the perfect stops counted and the pending clash line (-1 none).
    float miracleFactor = 1.0f;
    int32_t clashPowerExtra = 0;
    int32_t clashEnergyMultiplier = 0;
    int32_t clashStockExtra = 0;
    int32_t clashAlwaysBonus = 0;
    int32_t perfectCount = 0;
    int32_t pendingClashLine = -1;
    // The stock record (team 0): enabled, the stock count 1..8, the unit whose plate shows it and the
    // count that plate was last told.
    struct StockRecord {
        int32_t enabled = 0;
        int32_t count = 1;
        BattleUnit* unit = nullptr;
        int32_t shownCount = 0;
    };
    StockRecord stock;
};

// The eligible units of the acting unit's side (present, special kind 2 or less; with attackersOnly
// also in a zone), in slot order, into `out` (cleared first): in random order, one step of the shared
// battle seed per pick; or in the order of permutation number `permutation` (taken modulo c!; 0 the
// slot order).
void PickUnitsInRandomOrder(const BattleUnit* acting, std::vector<BattleUnit*>* out, int32_t attackersOnly);
void PickUnitsInPermutation(const BattleUnit* acting, std::vector<BattleUnit*>* out, int64_t permutation);

// The zone (0..3) a computer-opponent profile lists for a unit slot in a round, read from the game
// data by the profile's table row (BattleGameData ProfileZones); -1 when it lists none, for null, and
// for a profile that is not a row of the loaded card database (such as its shared default).
int32_t CpuProfileZone(const CardData::CpuProfileRecord* profile, int32_t round, int32_t slot);

} // namespace Vantor::Velk
