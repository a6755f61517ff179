#pragma once
// The base of the ability cinematic scenes and the battle services they call while an ability plays:
// the resource slots a cinematic requests (resource category 0 of the battle resource table), the
// battle characters bound as actors of the demo player, a random target, the damage value of an
// ability cinematic, stamina damage and the team gauges, plates and link effects around a
// cinematic. Main thread only.

#include "game/battle/BattleScene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk {

class BattleCharaModel;
class CardAbility;
struct BattleUnit;

// The resource-table calls the slot requests make (category 0); the production table is the
// battle resource table, tests install a recording one.
class AbilitySlotTable {
public:
    virtual ~AbilitySlotTable() = default;
    virtual void AssignSlot(int32_t column, int32_t row) = 0;
    virtual void LoadSlot(int32_t column) = 0;
    virtual bool AreAllSlotsLoaded() = 0;
    virtual void ReleaseSlot(int32_t column) = 0;
};
// Installs a table (null restores the production one); the caller keeps ownership.
void SetAbilitySlotTable(AbilitySlotTable* table);

class AbilityScene : public BattleScene {
public:
    // The demo player's special columns of category 0.
    static constexpr int32_t kFirstSpecialColumn = 35;
    static constexpr int32_t kLastSpecialColumn = 52;

    explicit AbilityScene(std::string name);
    // Releases the requested slots.
    ~AbilityScene() override;

    // Requests a column for a row of the file table; the scene is not loaded until every slot is.
    void RequestSlot(int32_t column, int32_t row);
    // True once every requested slot loaded; the last requested special column becomes the demo
    // player's ability slot override then.
    bool AreSlotsLoaded();
    // Releases every requested column (ReleaseAbilitySlot) and forgets them.
    void ReleaseSlots();
    const std::vector<int32_t>& GetRequestedColumns() const { return m_columns; }

    // The actors of the demo player for the ability: type 0 acting (attacker side) against target
    // (defender side), 2 the other way round, 1 as 0 with the target's able teammates behind the
    // target; other types leave both sides empty. A missing acting or target unit is skipped.
    void SetDemoActorsForAbility(int32_t type);
    // A random unit of a side (-1 the defending side): one draw of the shared battle seed picks a
    // position of the side's target list, else the unit of its first non-empty slot. It becomes the
    // battle's current target and the scene's target.
    BattleUnit* PickRandomUnit(int32_t side);
    // (65^2.7 a + 531^2.7)^(1/2.7) / 15 x b, times the damage rate of acting on target when the scene
    // has both, times c unless exactly 1, times the ability's damage factor.
    float ComputeAbilityDamage(float a, float b, const CardAbility* ability, float c);
    // The unit (null: the scene's target) regains 100 stamina when exhausted, else loses the
    // ability's stamina damage.
    void ApplyStaminaDamage(const CardAbility* ability, BattleUnit* unit);

    // The demo characters: the models of the demo player's actors (attacker side, then defender side)
    // load the motions of special column 35; ready once every model has loaded.
    void LoadDemoActorMotions();
    // The model loads the motions of (category 0, column) as set 3 and is listed.
    void AddDemoCharacter(BattleCharaModel* model, int32_t column);
    // True once every listed model reported ready; then each model's motion starts with its list
    // index.
    bool AreDemoCharactersReady();
    void ClearDemoCharacters();
    const std::vector<BattleCharaModel*>& GetDemoCharacters() const { return m_demoCharacters; }

    BattleUnit* actingUnit = nullptr;
    BattleUnit* targetUnit = nullptr;

protected:
    void OnTerminate(BattleScene* successor) override;

private:
    std::vector<int32_t> m_columns;
    int32_t m_loaded = 0;
    std::vector<BattleCharaModel*> m_demoCharacters;
    int32_t m_demoReady = 0;
};

// Releases a column: a column of 0 or more outside the shared ones alone; a shared or negative column
// releases every shared column except the demo player's current ability slot, whose value then
// becomes the override (when it is a special column, else -1).
void ReleaseAbilitySlot(int32_t column);
// The actors from one side: its able units (character state at most 2) in slot order on the
// attacker side; an exhausted unit is lifted to stamina 1.
void SetDemoActorsFromTeam(int32_t side);
// Every present unit below character state 16 of the team opposite to the ability's owner: exhausted
// ones regain 100, the others lose a positive stamina damage.
void ApplyStaminaDamageToEnemies(const CardAbility& ability);
// Display helpers around a cinematic; side -1 means both sides.
void SetTeamGaugesVisible(bool show, int32_t side);
void ShowHpPlates(int32_t side);
void SetUnitPowerPlatesShown(bool show);
void ForEachTeamUnitsReset(int32_t mode, int32_t side);
// The link abilities (kind 3) of the present units of a side: visible clears flag 0x8 of their two
// effect instances and shows their link effect again, hidden sets it and stops the effect.
void SetLinkEffectsVisible(int32_t side, bool visible);
// The battle timer's remaining whole units times 60.
int32_t GetTimerFrames60();

} // namespace Vantor::Velk
