#pragma once

#include "game/battle/BattleChara.h"
#include "game/battle/UnitLink.h"
#include "game/battle/UnitStamina.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

struct BattleTeam;
namespace CardData {
struct AbilityRecord;
}

// Where a unit stands on the field as the placement tool moves it: its normalised position (0..1
// across and down), its turn value and its screen position in pixels of the 1280 x 720 screen.
struct UnitPlacement {
    float nx = 0.5f;
    float ny = 0.5f;
    int32_t turn = 0;
    float screenX = 0.0f;
    float screenY = 0.0f;
};

// An entry of a team's second unit list as the placement tool sees it.
struct BattleExtraEntry {
    uint8_t active = 0;
    UnitPlacement placement;
};

// One unit of a team: the card it was built from and its battle character.
struct BattleUnit {
    int32_t cardIndex = -1;
    // Whether the unit stands on the field (the placement tool moves and keeps only present units).
    uint8_t present = 1;
    UnitPlacement placement;
    int32_t typeValue = 0;
    // The team that holds the unit (set by the team; outlives the character below).
    BattleTeam* team = nullptr;
    BattleChara chara;

    // The unit's place: team 0 or 1 and unit slot 0-8.
    int32_t teamIndex = 0;
    int32_t slotIndex = 0;
    // 0: no active unit.
    int32_t actionState = 1;
    // Set while the unit stands in the attack zone, clear in the support zone.
    int32_t inAttackZone = 0;
    // Keeps the unit out of its team's current order list until the team's round reset.
    int32_t hiddenMark = 0;
    // Set for the round: the unit takes no part (aimed abilities skip it).
    int32_t roundExcluded = 0;
    // Set once the battle core linked the team-1 unit's primary link ability in the placement; the
    // unit then lines up with the ally over lineUpFrames frames at lineUpX.
    int32_t teamOneLinkDone = 0;
    int32_t lineUpFrames = 0;
    float lineUpX = 0.0f;
    // Non-zero while something in the battle character blocks its attacks.
    int32_t attackBlocked = 0;
    // Non-zero while effects on the unit are suppressed.
    int32_t effectsSuppressed = 0;
    static constexpr uint32_t kExhaustedTint = 0x66FF0000u;
    uint32_t tint = 0;
    UnitStamina stamina;
    // The card instance's ability records, one per ability slot (not owned; null none).
    std::array<const CardData::AbilityRecord*, BattleChara::kAbilitySlots> abilityRecords{};
    // Set while the unit holds a Quellan ball.
    int32_t holdsBall = 0;
    // Normalised screen position (0-1).
    float screenX = 0.0f;
    float screenY = 0.0f;
    // Zone 0-3 of the card on the panel; 0 outside every zone.
    int32_t zone = 0;
    // 1 keeps the unit out of the other team's target lists (cleared each round).
    int32_t notTargetable = 0;
    // The order builder's counters: attacks given and steps taken towards the next one.
    int32_t orderedCount = 0;
    int32_t orderStep = 0;
    // The unit of the other team this one is assigned to attack (not owned), or null.
    BattleUnit* target = nullptr;
    // Set by the flow scenes: the two-row formation puts the unit in the front row.
    int32_t forward = 0;
    // Bit 0: the unit uses ownX, ownY (normalised) and ownAngle instead of its card panel place.
    uint32_t ownPosition = 0;
    float ownX = 0.0f;
    float ownY = 0.0f;
    int32_t ownAngle = 180;
    // The link object of a linked or summoned unit, or null.
    std::unique_ptr<UnitLink> link;

    // With maxAttacks = 1 + the character's extra attacks. takeStep: one step more, true when the
    // attacks given plus the steps now exceed maxAttacks. Otherwise counts one attack given (true at
    // once when all are given) and answers whether all are given now.
    bool AdvanceOrderCount(bool takeStep);

    // Present: the unit is active and its character's body state is below 16.
    bool IsActive() const { return actionState != 0 && chara.specialKind < 16; }
    // 1 when the unit may attack now: nothing blocks it, stamina above 0 and, with strict, it stands
    // in the attack zone and its team's energy covers its special move.
    int32_t CanUseSpecial(int32_t strict, int32_t teamEnergy) const;
    // System effect 21 with sound 57 (buff) or 22 with sound 58 (debuff) at the unit; nothing in
    // action states 11-13 or while effects are suppressed, unless forced.
    void PlayBuffEffect(int32_t force);
    void PlayDebuffEffect(int32_t force);
    // Remembers the current motion, plays motion 6 and the unit's voice cue 31, pose state 0 (same
    // skips).
    void PlayAbilityPose(int32_t force);
    // The unit's position as an effect position.
    void GetWorldPosition(float out[4]) const;
    // Fills the ability slots from the card (all ten from the card instance when the unit's side
    // takes full ability sets, else slots 0-6 by slot).
    void CreateAbilities();
    // Turns the unit into the summoned support app: its only ability is the support effect in slot 0.
    void BecomeSummonedApp();

    // The per-frame unit update: advances the character's motion.
    void Update() { chara.UpdateMotion(); }
};

} // namespace Vantor::Velk
