#pragma once
// The battle manager: the spine of one card battle. It owns the battle state (scene stack,
// presentation objects, field and teams), runs the battle once per frame, switches the presentation
// modes and answers the battle's input queries. Created with the battle context and deleted with it.
// Main thread only.

#include "game/battle/BattleScene.h"
#include "game/battle/BattleState.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class BattleCamera;
class BattleHintLayouts;
class BattleStage;
class BattleTeamSet;
class CardAbility;
class CommonButtonPrompt;
class CountdownTimer;
class DemoSequencer;
class FieldEffect;
class FieldObjectSet;
class FieldSystemEffects;
class UnitActivationRecord;
struct BattleTeam;
struct BattleUnit;

class BattleManager {
public:
    static constexpr int32_t kRelayPlayMode = 4;
    static constexpr int32_t kLastRound = 5;
    static constexpr uint64_t kDecideMask = 0x1000000000000001ull;
    static constexpr uint64_t kWideDecideMask = 0x1000000000003e1full;
    static constexpr uint64_t kCancelMask = 0x1000000000000002ull;

    // Installs the stage reset of the form draw list; the destructor removes it.
    BattleManager();
    // In relay mode: releases the online menu common part (finished at its last reference) and its
    // sprite package.
    virtual ~BattleManager();
    BattleManager(const BattleManager&) = delete;
    BattleManager& operator=(const BattleManager&) = delete;

    // Starts the battle: the presentation objects in their fixed order, then the per-battle values;
    // the peers' synchronisation record is active when the network connection's value is 2 and its
    // peer flag is clear; relay mode in play mode 4 (then the online menu sprites load).
    void Begin();
    bool HasBegun() const { return m_begun; }

    // One frame: nothing while the battle is held (a tutorial phase holds it, the pause menu paused
    // it, a relay battle's peer state is neither 0 nor 3, or the online team battle's system holds
    // it); otherwise the battle state's update, then PostUpdate.
    void Update();
    // After the state's update: the card panel's steps (no card panel exists in this build).
    void PostUpdate();
    // The number of Update calls since Begin.
    int64_t GetStepCount() const { return m_steps; }

    // Scene stack.
    // Deletes the scene pending at the pending level, stores this one there and prepares it (owned
    // from now on; null does nothing).
    void RequestScene(std::unique_ptr<BattleScene> scene);
    // False while the running scene exists without kChangeAllowed; else the pending scene's IsReady,
    // or true when nothing is pending.
    bool IsSceneChangeReady() const;
    // When top is the pending level, retires the running scene and empties the level; then a scene
    // pending at the pending level becomes the running scene of that level. Returns the pending level.
    int32_t ApplySceneChange();
    // Retires the running scene (terminated with the new scene as successor) and puts the new scene
    // at the same level; it starts on the next update. Not prepared.
    void ReplaceScene(std::unique_ptr<BattleScene> scene);
    // The scene becomes the running scene one level up (top and pending level both move up); the
    // scene below stays, is not updated and is still drawn. Refused (scene deleted, logged) at the
    // last level.
    void PushScene(std::unique_ptr<BattleScene> scene);
    // Above level 0: retires the running scene, terminates and deletes a scene pending at the pending
    // level, moves top and the pending level down and resumes (code 0) the scene now on top.
    void PopScene();
    // The running scene, or null.
    BattleScene* GetTopScene() const { return m_state.GetRunningScene(); }
    // The battle event's call after each battle step: the running scene's LateUpdate.
    void UpdateTopScene();
    // The number of levels that hold a running or covered scene.
    size_t GetSceneCount() const;

    // The battle's draw passes (the render callbacks call them once per view).
    void DrawPass1(Kestra::EmDrawContext* context) { m_state.DrawPass1(context); }
    void DrawPass2(Kestra::EmDrawContext* context) { m_state.DrawPass2(context); }
    void DrawPass3(Kestra::EmDrawContext* context) { m_state.DrawPass3(context, m_relayMode); }

    // Creates the battle field from the two teams when the state has none.
    void CreateField(std::shared_ptr<BattleTeam> team0, std::shared_ptr<BattleTeam> team1);
    // The standard formation of both teams; with storeFactors side 0's units also keep their place's
    // factors as their own position.
    void LayOutUnits(bool storeFactors);
    // The two-row formation: units marked forward in the front row, the others behind.
    void LayOutUnitsInRows();

    // Accessors. Indexes outside their range answer null (logged).
    // The shared pointer of team 0 or 1 held by the battle field; a static empty pointer without a
    // field or for another side (logged).
    const std::shared_ptr<BattleTeam>& GetTeam(int32_t side);
    BattleState& GetState() { return m_state; }
    const BattleState& GetState() const { return m_state; }
    BattleField* GetField() { return m_state.field.get(); }
    BattleUnit* GetCurrentTarget() { return m_state.currentTarget; }
    BattleCamera* GetTeamView(int32_t side);
    CommonButtonPrompt* GetPrompt(int32_t index);
    FieldSystemEffects* GetFieldSystemEffects() { return m_state.fieldSystemEffects.get(); }
    BattleTeamSet* GetCharacterSet() { return m_state.teamSet.get(); }
    BattleStage* GetStage() { return m_state.stage.get(); }
    CountdownTimer* GetTimer() { return m_state.countdownTimer.get(); }
    FieldEffect* GetFieldEffect() { return m_state.fieldEffect.get(); }
    DemoSequencer* GetDemoSequencer();
    BattleHintLayouts* GetHintLayouts() { return m_state.hintLayouts.get(); }
    EffectPlate* GetEffectPlate() { return &m_state.effectPlate; }
    UnitActivationRecord* GetTeamComboState() { return m_state.teamComboState.get(); }
    FieldObjectSet* GetFieldObjects() { return m_state.fieldObjects.get(); }
    int32_t GetRelayMode() const { return m_relayMode; }

    int32_t GetRound() const { return m_state.round; }
    // Last round < round. The last round is the created mission's round count in play mode 2, else 5.
    // In play mode 5, while the hero-lab mission runs with its round latch clear, the mission checks
    // the round; a met condition sets the mission manager's round-condition flag.
    bool IsPastLastRound();

    void SetSelectedUnits(std::vector<BattleUnit*> units) { m_state.selectedUnits = std::move(units); }
    void SetSelectedUnit(BattleUnit* unit) { m_state.selectedUnits = {unit}; }
    std::vector<BattleUnit*> GetSelectedUnits() const { return m_state.selectedUnits; }
    // Appends the unit unless the list holds it already.
    static void AddUniqueUnit(std::vector<BattleUnit*>* list, BattleUnit* unit);
    // Appends an owned object to the bonus list, or to row list 0 or 1 (a row above 1 is ignored; a
    // negative row is ignored and logged). Null is dropped.
    void AddBonusObject(std::unique_ptr<CardAbility> object);
    void AddRowObject(int32_t row, std::unique_ptr<CardAbility> object);
    // True when row list 0 holds the special orb burst ability (its name from the game data) with
    // fewer than one use left.
    bool ReachedSpecialOrbBurst() const;

    // Presentation modes (flag bits of the battle state).
    // On: ability cinematic mode (0x02) instead of the sequencer and demo player modes; a running
    // ability cinematic scene hides the stage's second forms under its name; the demo player's flag,
    // run and actors are cleared. Off: clears 0x02.
    void SetAbilityCinematicMode(int32_t on);
    int32_t IsAbilityCinematicMode() const { return (m_state.flags & BattleState::kCutScene) != 0 ? 1 : 0; }
    // On: demo player mode (0x100) instead of the sequencer mode; an ability cinematic mode that was
    // on ends and the form draw list is cleared; a running ability cinematic scene hides the stage's
    // second forms. Off: clears 0x100.
    void SetDemoPlayerMode(int32_t on);
    // Sequencer mode (0x10) alone of the three.
    void SetSequencerMode();
    void ClearPresentationModes();
    void SetStateFlag80(int32_t on);
    // Demo view (ignored for an unchanged value): on saves the stage fade colour and, without an
    // active fade, dims the stage to (0, 0, 0, 0.5); off resets the fade (saved colour (0, 0, 0, 0))
    // or restores the saved colour. While on, the battle update skips the demo player, the cameras,
    // the characters, the stage and the field effects.
    void SetDemoView(int32_t on);

    // Input queries of the scenes. Decide: false while a tutorial phase closes input; on a pointer
    // trigger, true unless the pointer must hit prompt 0 (usePointer set, pointerAnywhere clear);
    // otherwise false under the game input lock, else the decide buttons (wide: the confirm buttons
    // too). Cancel: on a pointer trigger, a hit of prompt 0 (which 0) or prompt 1; otherwise false
    // under the lock, else the cancel button.
    // Rule checks of the flow scenes, the damage sequencer and the cinematics (BattleRules.cpp).
    // An ability of timing 24 / 23 (the defending side at half health) fires in the current attack.
    bool TryTiming24Ability();
    bool TryHalfHealthAbility();
    // A unit's character takes a new state (16 and above: off the field).
    void SetUnitCharacterState(BattleUnit* unit, int32_t state);
    // The defeated side gets the revive chance scene instead of the judgement.
    bool IsReviveChanceAvailable();
    bool IsAnyTeamDefeated();
    // The finishing record: the settled attack, or the units a finishing cinematic hit.
    void RecordFinishingAttack();
    void RecordFinishingUnits(const std::vector<BattleUnit*>& units);
    void RecordFinishingUnit(BattleUnit* unit) { RecordFinishingUnits({unit}); }
    bool IsMissionConditionMet();

    bool IsDecidePressed(int32_t usePointer, int32_t unused, int32_t pointerAnywhere, int32_t wideMask);
    bool IsCancelPressed(int32_t which);

private:
    bool IsHeld() const;
    void LogBadIndex(const char* what, int32_t index);

    bool m_begun = false;
    int64_t m_steps = 0;
    int32_t m_relayMode = 0;
    int32_t m_relayStarted = 0;
    BattleState m_state;
};

} // namespace Vantor::Velk
