#pragma once
// What the card abilities play on the battle: sounds, system effects at a position and the ability
// pose of a unit. The production services reach the sound manager, effect manager 0 and the unit's
// battle character; tests install recording doubles. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

class AbilityServices {
public:
    static constexpr int32_t kEffectSheet = 1;
    static constexpr int32_t kCallSheet = 2;
    static constexpr int32_t kStageVoiceSheet = 7;
    static constexpr int32_t kVoiceSlot = 31;
    static constexpr int32_t kAnySlot = -1;
    static constexpr int32_t kBuffEffect = 21;
    static constexpr int32_t kDebuffEffect = 22;
    static constexpr int32_t kBuffSound = 57;
    static constexpr int32_t kDebuffSound = 58;
    static constexpr int32_t kPoseMotion = 6;
    static constexpr int32_t kPoseVoiceCue = 31;

    virtual ~AbilityServices() = default;
    // SoundManager::Play; -1 without a sound manager.
    virtual int32_t PlaySound(int32_t slot, int32_t sheet, int32_t cue, int32_t mode);
    // System effect `effectId` (category 0, package 0, scale 1.0) moved to the position.
    virtual void PlayEffect(int32_t effectId, const float position[4]);
    // The unit's ability pose: the current motion remembered (-1 none) with the return flag set,
    // motion 6, the unit's voice cue 31 from its voice sheet, pose state 0.
    virtual void PlayAbilityPose(BattleUnit& unit);
    // LayoutAnimManager::Create: a layout animation handle, 0 without a pool.
    virtual uint64_t CreateLayoutAnim(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
    // LayoutAnimManager::CreateOneShot (player type 0, file 0): 0 without a pool.
    virtual uint64_t CreateOneShotLayout(int32_t sheetId, int32_t sceneIndex);
    // Effect `effectIndex` of an effect package file (effect manager 0) placed at (0, 0, depth), scale 1.
    virtual void PlayPackageEffect(const char* package, int32_t effectIndex, float depth);
};

// Installs services (null restores the production ones); the caller keeps ownership.
void SetAbilityServices(AbilityServices* services);
AbilityServices& GetAbilityServices();

} // namespace Vantor::Velk
