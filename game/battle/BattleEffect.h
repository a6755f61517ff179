#pragma once
// The battle effect handles over the two effect managers, and the battle HUD state and service.
// Main thread only.

#include "game/render/EffectManager.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk {

// The battle's effect service: free functions over the two effect managers (0 the primary, 1 the
// secondary). Callers keep a handle (0 none) in their own state. Writes, clip, speed, frame and kills
// visit manager 0 then 1 and act on each that knows the handle; reads and scale stop at the first.
// A zero, stale or foreign handle changes nothing and reads leave their output untouched.
namespace BattleEffect {
// Fills each empty manager slot and installs the package reader and the table effect look-up.
void CreateManagers();
// Deletes both managers.
void ReleaseManagers();
// Manager 0 or 1, or null.
EffectManager* GetManager(int32_t index);
// Draws manager 0 or 1 with the draw pass, both (0 first) for index 2, nothing otherwise.
void RunManagers(Kestra::EmDrawContext* context, uint32_t index, int32_t pass);
// EffectManager::Update of both managers.
void UpdateManagers();

// Kills the slot's effect, then creates effect `effectNumber` of the package at `path` in manager 0
// (second list); the slot receives the handle, or 0.
void Create(EffectHandle* slot, const std::string& path, int32_t effectNumber, int32_t pass);
// The same in manager 1.
void CreateSecondary(EffectHandle* slot, const std::string& path, int32_t effectNumber, int32_t pass);
// Kills the slot's effect, then stores manager 0's table effect (category 0, package, effect number,
// draw pass 1), or 0.
void CreateFromPackage(EffectHandle* slot, int32_t package, int32_t effectNumber);
// Marks the effect killed in every manager that knows it and clears a non-zero slot.
void Kill(EffectHandle* slot);
void MarkKill(EffectHandle handle);
// True unless some effect object of the instance, in either manager, is still running.
bool IsFinished(EffectHandle handle);
void GetPosition(EffectHandle handle, Vector4* out);
void SetPosition(EffectHandle handle, const Vector4& position);
void SetRotation(EffectHandle handle, const Quaternion& rotation);
void SetScale(EffectHandle handle, const Vector4& scale);
void SetUniformScale(EffectHandle handle, float scale);
void GetScale(EffectHandle handle, Vector4* out);
void Hide(EffectHandle handle);
void Show(EffectHandle handle);
// Every model part with an animation player selects the clip (out of range: none).
void SelectClip(EffectHandle handle, int32_t clip);
// The play speed of every effect object and model part.
void SetSpeed(EffectHandle handle, float speed);
// Every model part's animation to the frame, held at the clip's last frame; clips without frames
// are skipped.
void SetModelFrame(EffectHandle handle, uint16_t frame);
// Registers the group for this frame's layer-1 draw with manager 0 or 1, or both for index 2 (the
// second registration flagged as already registered).
void AttachModel(std::shared_ptr<EffectDrawableGroup> group, std::shared_ptr<EffectPoseSource> poseSource,
                 uint32_t index);
// Draws at once manager 0's attachments of the pose source.
void DrawAttachedModel(Kestra::EmDrawContext* context, const EffectPoseSource* poseSource);
} // namespace BattleEffect

// Loads effect `effectNumber` of the package file at `path` into the effect file and builds its
// parts (game/battle/EffectPackage.h): 0, or -1 when the file cannot be read (or the reader's own
// result).
int32_t LoadEffectFile(EffectFile* file, const std::string& path, int32_t effectNumber);

// Formats into a 256-byte buffer (truncated) and writes the text to the engine log.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The battle HUD state: one record per player.
class BattleHudState {
public:
    struct PlayerRecord {
        int32_t life = 0;
        int32_t score = 0;
    };
    PlayerRecord players[2];
};

// The battle HUD service.
class BattleHudService {
public:
    virtual ~BattleHudService() = default;
};

} // namespace Vantor::Velk
