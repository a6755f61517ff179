#pragma once
// The background animator of a timeline's background line: plays one motion of a background object
// on its skeleton, places the switchable group models on their connect bones and draws the main and
// group models. It never keeps the background alive: once the background is gone every operation
// answers -1, -1.0 or an empty player and draws nothing. Main thread only.

#include "game/resource/model/WeakTargetAnimator.h"

#include <cstdint>
#include <memory>

namespace Vantor {
class MotionPlayer;
namespace Kestra {
class EmDrawContext;
} // namespace Kestra
} // namespace Vantor

namespace Vantor::Velk {

class BgModel;

class BgAnimator : public WeakTargetAnimator<BgModel> {
public:
    explicit BgAnimator(const std::shared_ptr<BgModel>& background) : WeakTargetAnimator(background) {}

    // The motion player one frame on, then the pose and the groups: 0; -1 when the background is
    // gone or has no player for the motion index (nothing posed).
    int32_t Step();
    // The frame set (when there is a player), then the pose and the groups: 0; -1 when gone.
    int32_t SetFrame(float frame);
    float GetEndFrame(int32_t index) const;
    // The player of the index after evaluating its current frame; empty when absent.
    std::shared_ptr<MotionPlayer> ApplyMotion(int32_t index) const;
    void UpdatePose();
    void UpdateGroupTransforms();
    void PoseSkeleton(MotionPlayer& player);
    void DrawMainModels(Kestra::EmDrawContext& context);
    void DrawGroupModels(Kestra::EmDrawContext& context);

    int32_t motionIndex = -1;
};

// Owns the background line's animator.
class BgAnimatorHolder {
public:
    explicit BgAnimatorHolder(const std::shared_ptr<BgModel>& background)
        : animator(std::make_unique<BgAnimator>(background)) {}
    virtual ~BgAnimatorHolder() = default;

    std::unique_ptr<BgAnimator> animator;
};

} // namespace Vantor::Velk
