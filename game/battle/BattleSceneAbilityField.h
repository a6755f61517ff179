#pragma once
// The ability-field scene: every ability that fires at the scene's timing code plays in turn (its
// preparation, optional cinematic, camera move, call voice and banner, effect plate, effects and
// execution). Codes 2, 4 and 13 chain into further codes within the scene (2, 0, 1, 3; 4, 5; 13,
// 14); codes 2, 4, 10, 11 and 13 request their successor scene when the scene first starts and
// apply it once the walk is done; code 45 ends the round and replaces the scene with the next round
// or the judgement. A code outside the table stays in its end step. Main thread only.

#include "game/battle/BattleScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk {

class BattleManager;
class CardAbility;

class BattleSceneAbilityField : public BattleScene {
public:
    // Steps of the walk.
    enum Step : int32_t {
        kPrepare = 0,
        kWaitPrepared = 1,
        kBeginPresentation = 2,
        kCinematic = 3,
        kCamera = 4,
        kCall = 5,
        kFire = 6,
        kAfterFire = 7,
        kEndOfChain = 8,
        kApplySuccessor = 9,
        kIceCurse = 11,
        kEarlyWithPause = 18,
        kEarly = 19,
    };
    static constexpr int32_t kCameraFrames = 60;
    static constexpr int32_t kCallWait = 30;
    static constexpr int32_t kFireWait = 120;
    static constexpr int32_t kEarlyPause = 180;
    // The fire wait may be cut by decide only while it is below this.
    static constexpr int32_t kCutBelow = 90;

    explicit BattleSceneAbilityField(int32_t timingCode);

    // A new walk of the current code: the first firing ability (for codes 2 and 3 the bonus list, for
    // code 14 the firing abilities and then the special orb list), the walk's values reset, the
    // ability cinematic mode cleared; on the first start the code's successor is requested.
    void Start() override;
    void Update() override;
    void OnTerminate(BattleScene* /*successor*/) override {}
    // The current ability's own draw passes while it prepares, reports prepared and the battle is in
    // ability cinematic mode.
    void DrawPass1(Kestra::EmDrawContext* context) override;
    void DrawPass2(Kestra::EmDrawContext* context) override;
    void DrawPass3(Kestra::EmDrawContext* context) override { DrawEffectPlates(context); }

    int32_t GetTimingCode() const { return m_code; }
    CardAbility* GetCurrentAbility() const { return m_ability; }
    int32_t GetFieldWait() const { return m_wait; }
    bool IsOrbListMode() const { return m_orbListMode; }

private:
    // The side the current ability acts for: its owner's, or the other one (0 without an ability).
    int32_t SideOfAbility() const;
    bool IsNamed(const std::string& name) const;
    void StepPrepare();
    void StepBeginPresentation(BattleManager& manager);
    void StepCinematic(BattleManager& manager);
    void StepCamera(BattleManager& manager);
    void StepCall(BattleManager& manager);
    void StepAfterFire(BattleManager& manager);
    void StepEndOfChain(BattleManager& manager);
    void StepRoundEnd(BattleManager& manager);
    void PlayKindEffects();
    // The positions, side forms and ability cinematic mode after a cinematic.
    void EndCinematic(BattleManager& manager);
    void MoveToNextAbility();
    // Cuts the fire wait on decide (after its first frames) and stops the voice.
    void CutFireWait();

    int32_t m_code = 0;
    CardAbility* m_ability = nullptr;
    std::array<int32_t, 2> m_sideDone{};
    int32_t m_platePending = 0;
    int32_t m_wait = 0;
    std::vector<CardAbility*> m_bonusList;
    int32_t m_requestSuccessor = 1;
    int32_t m_preparePending = 0;
    bool m_hasOrbList = false;
    std::vector<CardAbility*> m_orbList;
    bool m_orbListMode = false;
};

} // namespace Vantor::Velk
