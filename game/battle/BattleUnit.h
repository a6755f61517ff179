#pragma once
// A battle unit: one card fighting in one of the nine slots of a team. It ties the card's battle
// character to the battle rules: its action state, its zone on the card panel (0 outside, 1 to 3), its
// stamina, its counters for order building, its target, its place on screen (the card panel table,
// its own position, or the card-area anchor in summon-support mode), its effects and the card change
// by which it becomes another card during a battle. Main thread only, except Update (the unit's job)
// and the task pointers, which are exchanged only under taskLock.

#include "engine/core/RecursiveLock.h"
#include "game/battle/BattleChara.h"
#include "game/battle/UnitLink.h"
#include "game/battle/UnitStamina.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class BattleLayout;
class BattleUnitTask;
class CardAreaMarker;
class CardAreaPresenter;
class UnitEffectController;
class UnitPowerFigure;
struct UnitPlate;
struct BattleTeam;
struct CardPanelEntry;
struct UnitAreaAnchor;
struct UnitHudHelper;
struct UnitMoveBlock;
struct UnitPanelCursor;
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

// What every unit's per-frame presentation phases read of the running battle, looked up once per
// frame by the battle update instead of once per unit and phase.
struct UnitPresentationFrame {
    int32_t peer = 0;
    int32_t playMode = 0;
    const BattleLayout* layout = nullptr;
    static UnitPresentationFrame Current();
};

struct BattleUnit {
    static constexpr int32_t kSlots = 9;
    // Bits of flags.
    static constexpr uint32_t kFlagStance = 0x2;
    static constexpr uint32_t kFlagPanelContact = 0x4;
    static constexpr uint32_t kFlagSummonSupport = 0x40;
    static constexpr uint32_t kFlagZoneRose = 0x80;
    static constexpr uint32_t kFlagSettled = 0x100;
    static constexpr uint32_t kFlagFullStamina = 0x10000000;
    static constexpr uint32_t kFlagMirrored = 0x20000000;
    // Frames a former zone is kept after a change.
    static constexpr int32_t kZoneHoldFrames = 10;
    static constexpr uint32_t kExhaustedTint = 0x66FF0000u;

    // A unit without a character (action state 1, flag 0x4, own position (0, 0) at 180 degrees).
    BattleUnit();
    // A unit of the team (0 or 1; 1 also sets the mirrored flag) in the slot, then Init.
    BattleUnit(int32_t team, int32_t slot, int32_t cardIndex, int32_t panelValue, int32_t renderSlot,
               BattleTeam* owner = nullptr);
    ~BattleUnit();
    BattleUnit(const BattleUnit&) = delete;
    BattleUnit& operator=(const BattleUnit&) = delete;

    // Builds the unit for a card: a fresh character for the render slot (-1 a free one), its
    // abilities and combo unit, and the helpers that are missing. 1 when the unit has a character;
    // 0 (no character) when the character cannot be set up.
    int32_t Init(int32_t cardIndex, int32_t panelValue, int32_t renderSlot);
    bool HasCharacter() const { return hasCharacter != 0; }
    // Fills the ability slots from the card: all ten from the card detail's records when the side's
    // cards carry them (always side 1 in play mode 2), else slots 0-6 by unit slot.
    void CreateAbilities();
    // The team combo unit (none until its factory exists) and the card's unit string.
    void CreateComboUnit();
    // Presentation (BattleUnitPresentation.cpp).
    // Becomes the supporting unit of a summon app (nothing when already one): its only ability is the
    // support effect in slot 0, the card art and digits on the card area, its place and values.
    void BeginSummonSupport(int32_t cardArt, int32_t power, int32_t guard, int32_t cost);
    // Leaves summon-support mode: the summon effect, the gauges reset, event 19 and the link handed on.
    void EndSummonSupport();
    // Leaves the field: summon-support mode ends, the gauges reset, action state 0 and event 18.
    void Retire();
    // The idle or move motion of a direction (1..4 move; others idle).
    void PlayMoveMotion(int32_t direction);
    // The motion PlayMoveMotion plays for a direction (-1 keeps the current one).
    int32_t GetMoveMotion(int32_t direction) const;
    // The HUD plate position (the slot's layout position; the plate slides down beyond the third zone
    // threshold). 0 with the stance flag.
    int32_t ComputePlatePosition(float* outX, float* outY);
    void UpdateCardAreaPosition();
    void ShowGauges();
    void HideGauges();
    void ResetGaugeDisplay();
    // Clears the special-render mark of the character's model slot.
    void ClearRenderFlag();
    // A team-1 unit's walk to its place on entering the field.
    void SetupEntryMove();
    // The per-frame phases the battle update runs for every unit (only with peer flag 0 or 1): the
    // card panel (zone, effect level, card-area place), the entry walk and the abilities' per-frame
    // steps, and the HUD (plate position, effect controller, task hand-over).
    // Off: the battle update skips the three phases (measuring their cost).
    static void SetPresentationPhasesEnabled(bool on);
    static bool ArePresentationPhasesEnabled();
    void UpdateFromPanel();
    void UpdateMovePhase();
    void UpdateDisplayPhase();
    // The same with the frame's look-ups already made (the battle update's loop over all units).
    void UpdateFromPanel(const UnitPresentationFrame& frame);
    void UpdateMovePhase(const UnitPresentationFrame& frame);
    void UpdateDisplayPhase(const UnitPresentationFrame& frame);
    // The effect highlight from the character state, the zone and the action state.
    void UpdateEffectLevel();
    // The battle manager's events of the presentation (18 retired, 19 summon support ended), counted
    // per event for the flow scenes.
    static constexpr int32_t kEventRetired = 18;
    static constexpr int32_t kEventSupportEnded = 19;

    // Enters an action state (not re-entered when current); framesInState returns to 0.
    void SetActionState(int32_t state);
    // Present: the unit is active and its character's state is below 16.
    bool IsActive() const { return actionState != 0 && chara.specialKind < 16; }
    // Character state below 3 and a zone.
    bool IsInZone() const { return chara.specialKind < 3 && zone != 0; }
    // The order-building count (maxAttacks = 1 + the character's two extra-attack counts): with
    // takeStep one more step, true when the count and steps pass maxAttacks; without, one more
    // attack (none past maxAttacks), true when maxAttacks is reached.
    bool AdvanceOrderCount(bool takeStep);
    // Full stamina (100) and the full-stamina supporter flag.
    void FillStamina();
    // With a move block: its three positions become the character's position, the target (x, z) and
    // 90 frames to go.
    void SetMoveTarget(float x, float z);
    // The zone from the character's depth (fromCharacter) or from the card's layout y; a change keeps
    // the former zone for 10 frames and sets the zone-rose flag when it rose.
    void UpdateZone(bool fromCharacter);
    // 1 when the unit may use its special move now (strict: also only standing in a zone).
    int32_t CanUseSpecial(int32_t strict) const;
    // True when the team's energy stocks cover the character's special-move cost (a cost of 0 or less
    // without an energy plate).
    bool CanAffordSpecial() const;

    // Geometry of a slot (the unit's own position when ownPosition bit 0 is set, the card-area anchor
    // in summon-support mode, else the card panel table; 0 for a slot outside 0-8).
    float GetScreenX(int32_t slot) const;
    float GetScreenY(int32_t slot) const;
    int32_t GetLayoutX(int32_t slot) const;
    int32_t GetLayoutY(int32_t slot) const;
    int32_t GetFacingAngle() const;
    int32_t GetPanelAngle(int32_t slot) const;
    // The same with the battle layout already at hand (null outside a battle).
    float GetScreenX(int32_t slot, const BattleLayout* layout) const;
    float GetScreenY(int32_t slot, const BattleLayout* layout) const;
    int32_t GetLayoutX(int32_t slot, const BattleLayout* layout) const;
    int32_t GetLayoutY(int32_t slot, const BattleLayout* layout) const;
    int32_t GetPanelAngle(int32_t slot, const BattleLayout* layout) const;
    // Screen y within [y - tolerance, y + tolerance].
    bool IsNearY(float y, float tolerance) const;
    // Screen x and y each within 0.07 of the point.
    bool IsNearPoint(const float point[2]) const;

    // System effect 21 with sound 57 (buff) or 22 with sound 58 (debuff) at the unit. In action
    // states 11-13 nothing is played and the answer is actionState - 11; while effects are
    // suppressed nothing and -1, unless forced; else the sound's playback slot.
    int32_t PlayBuffEffect(int32_t force);
    int32_t PlayDebuffEffect(int32_t force);
    // The ability pose (motion 6 and the unit's voice cue 31); same skips.
    int32_t PlayAbilityPose(int32_t force);
    // The unit's position as an effect position.
    void GetWorldPosition(float out[4]) const;

    // Card change: a pending character for the card id (card index -1 when no valid record has it),
    // loaded in the background; the row form is a summon for (team, slot) (below 0: the unit's own)
    // and keeps pendingCardIndex.
    void PrepareCardChange(int32_t cardId, int32_t option);
    void PrepareCardChangeRow(int32_t cardId, int32_t team, int32_t slot);
    // True when nothing is pending or the pending character has loaded.
    bool IsCardChangeReady();
    // Moves the pending character's model into the unit's character; pendingCardIndex becomes the
    // former card index. Nothing (logged) without a pending character.
    void ApplyCardChange();

    // Replaces the pending task (under taskLock).
    void SetPendingTask(std::unique_ptr<BattleUnitTask> task);
    // Ends the current task when asked, makes a pending task current (ending the former one), then
    // runs the current task's update outside the lock.
    void SwapTasks();

    // The per-frame unit update: advances the character's motion.
    void Update() { chara.UpdateMotion(); }

    // The card it was built from (kept in step with the character on card changes).
    int32_t cardIndex = -1;
    // Whether the unit stands on the field (the placement tool moves and keeps only present units).
    uint8_t present = 1;
    UnitPlacement placement;
    int32_t typeValue = 0;
    // The team that holds the unit (set by the team; outlives the character below).
    BattleTeam* team = nullptr;
    BattleChara chara;
    // 1 once Init gave the unit a character.
    int32_t hasCharacter = 0;
    // The character being loaded for a card change (owned), or null.
    std::unique_ptr<BattleChara> pendingChara;
    std::unique_ptr<UnitPowerFigure> powerDisplay;
    std::unique_ptr<UnitEffectController> effectCtrl;
    std::unique_ptr<UnitPanelCursor> panelCursor;
    std::unique_ptr<CardAreaPresenter> cardArea;
    std::unique_ptr<UnitHudHelper> hudHelperA;
    std::unique_ptr<UnitHudHelper> hudHelperB;
    std::unique_ptr<UnitAreaAnchor> areaAnchor;
    std::unique_ptr<UnitMoveBlock> moveBlock;
    // The unit's marker in the card area (null while the HUD made none).
    std::unique_ptr<CardAreaMarker> cardAreaMarker;
    // The card's unit string (not owned; valid while the card database is loaded), or null.
    const char* unitDemoName = nullptr;

    uint32_t flags = kFlagPanelContact;
    // The unit's place: team 0 or 1 and unit slot 0-8.
    int32_t teamIndex = 0;
    int32_t slotIndex = 0;
    // 0: no active unit; 1 idle; 2 and 6-10 active; 11-13 no buff, debuff or pose effects.
    int32_t actionState = 1;
    int32_t framesInState = 0;
    // Zone of the card on the panel: 0 outside every zone (the support zone), 1 to 3 the attack zone.
    int32_t zone = 0;
    int32_t prevZone = -1;
    int32_t zoneHold = 0;
    int32_t selection = -1;
    float followBlend = 0.0f;
    std::array<float, 4> lastPos{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> homePos{0.0f, 0.0f, 0.0f, 1.0f};
    float followSpeed = 1.0f;
    int32_t pendingCardIndex = -1;
    int32_t pendingReady = 0;
    int32_t areaValue = 0;
    float plateSlide = 0.0f;
    int32_t orderedCount = 0;
    int32_t orderStep = 0;
    // Keeps the unit out of its team's current order list until the team's round reset.
    int32_t hiddenMark = 0;
    // Set by transformation abilities; read by the battle core and the cinematics.
    int32_t transformMark = 0;
    // The round exclusion flag: set on the defenders a stand-in replaces.
    int32_t exclusionMark = 0;
    // 1 keeps the unit out of the other team's target lists (set by abilities, cleared each round).
    int32_t notTargetable = 0;
    // The unit's charge level (0-2); 2 earns the attack a rush scene.
    int32_t chargeLevel = 0;
    uint8_t modifierByte = 0;
    // The unit's assigned target in the other team (not owned), or null.
    BattleUnit* target = nullptr;
    // Set by the flow scenes: the unit stands in the front row of a two-row formation.
    int32_t forward = 0;
    // Set once the battle core linked the team-1 unit's primary link ability in the placement; the
    // unit then lines up with the ally over lineUpFrames frames at lineUpX.
    int32_t teamOneLinkDone = 0;
    int32_t lineUpFrames = 0;
    float lineUpX = 0.0f;
    // Set when the character left the field for good (state 16), and when it was knocked down (3).
    int32_t removed = 0;
    int32_t knockedDown = 0;
    // The digits (power, guard, cost) the card area shows in summon-support mode; shown flag.
    std::array<int32_t, 3> supportDigits{};
    int32_t supportDigitsShown = 0;
    // The last presentation event told to the battle manager for this unit (0 none).
    int32_t lastEvent = 0;
    // 1 while the unit's effect highlight is on.
    int32_t effectHighlight = 0;
    // The HUD plate position of the last display phase.
    float plateX = 0.0f;
    float plateY = 0.0f;
    // Non-zero while effects on the unit are suppressed.
    int32_t effectsSuppressed = 0;
    // 0 normal, kExhaustedTint greyed; its low three bytes double as mark bytes.
    uint32_t tint = 0;
    UnitStamina stamina;
    // The unit's plate (row mark of the attack being played); none until the HUD makes it.
    std::shared_ptr<UnitPlate> unitPlate;
    // The card's ability records, one per ability slot (not owned; null none).
    std::array<const CardData::AbilityRecord*, BattleChara::kAbilitySlots> abilityRecords{};
    // Set while the unit holds a Quellan ball.
    int32_t holdsBall = 0;
    // Normalised screen position (0-1).
    float screenX = 0.0f;
    float screenY = 0.0f;
    // Bit 0: the unit uses ownX, ownY and ownAngle instead of the card panel table.
    uint32_t ownPosition = 1;
    float ownX = 0.0f;
    float ownY = 0.0f;
    int32_t ownAngle = 180;
    // The link object of a linked or summoned unit, or null.
    std::unique_ptr<UnitLink> link;

    // The ability highlight task and its replacement, exchanged under taskLock.
    std::unique_ptr<BattleUnitTask> currentTask;
    std::unique_ptr<BattleUnitTask> pendingTask;
    int32_t taskEnd = 0;
    RecursiveLock taskLock;

private:
    // Replaces the character by a fresh one for the render slot.
    void ResetChara(int32_t renderSlot);
    const CardPanelEntry* PanelEntry(int32_t slot) const;
    const CardPanelEntry* PanelEntry(int32_t slot, const BattleLayout* layout) const;
    int32_t ComputePlatePosition(float* outX, float* outY, const BattleLayout* layout);
    void UpdateCardAreaPosition(const BattleLayout* layout);
};

// The layout of the running battle, or null outside a battle.
BattleLayout* GetBattleLayout();

} // namespace Vantor::Velk
