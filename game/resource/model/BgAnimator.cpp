#include "game/resource/model/BgAnimator.h"

#include "engine/graphics/MotionPlayer.h"
#include "engine/graphics/SkeletonInstance.h"
#include "game/resource/form/track/BgModel.h"

namespace Vantor::Velk {

namespace {

MotionPlayer* PlayerOf(const BgModel& background, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < background.motions.size()
               ? background.motions[static_cast<size_t>(index)].get()
               : nullptr;
}

// Bone count, palette and skinning data of the background's instance.
struct Palette {
    int32_t count = 0;
    const Matrix44* matrices = nullptr;
    const void* skin = nullptr;
};

Palette PaletteOf(SkeletonInstance* instance) {
    Palette palette;
    if (instance != nullptr) {
        palette.count = static_cast<int32_t>(instance->GetNodeCount());
        palette.matrices = instance->NodeMatrices();
        palette.skin = instance->SkinningMatrices();
    }
    return palette;
}

} // namespace

int32_t BgAnimator::Step() {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background) {
        return -1;
    }
    MotionPlayer* player = PlayerOf(*background, motionIndex);
    if (player == nullptr) {
        return -1;
    }
    player->SetFrame(player->GetFrame() + 1.0f);
    if (motionIndex != -1) {
        UpdatePose();
        UpdateGroupTransforms();
    }
    return 0;
}

int32_t BgAnimator::SetFrame(float frame) {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background) {
        return -1;
    }
    if (MotionPlayer* player = PlayerOf(*background, motionIndex)) {
        player->SetFrame(frame);
    }
    if (motionIndex != -1) {
        UpdatePose();
        UpdateGroupTransforms();
    }
    return 0;
}

float BgAnimator::GetEndFrame(int32_t index) const {
    const std::shared_ptr<BgModel> background = Lock();
    const MotionPlayer* player = background ? PlayerOf(*background, index) : nullptr;
    return player != nullptr ? player->GetEndFrame() : -1.0f;
}

std::shared_ptr<MotionPlayer> BgAnimator::ApplyMotion(int32_t index) const {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background || PlayerOf(*background, index) == nullptr) {
        return nullptr;
    }
    std::shared_ptr<MotionPlayer> player = background->motions[static_cast<size_t>(index)];
    player->Apply();
    return player;
}

void BgAnimator::UpdatePose() {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background || background->instance == nullptr) {
        return;
    }
    if (std::shared_ptr<MotionPlayer> player = ApplyMotion(motionIndex)) {
        PoseSkeleton(*player);
    }
}

void BgAnimator::PoseSkeleton(MotionPlayer& player) {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background || background->instance == nullptr) {
        return;
    }
    SkeletonInstance& instance = *background->instance;
    CopyMotionPose(&player, instance);
    instance.UpdateWorld();
    instance.ApplyConstraints();
    instance.UpdateMatrices();
    instance.UpdateSkinning(0);
}

void BgAnimator::UpdateGroupTransforms() {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background || background->instance == nullptr) {
        return;
    }
    SkeletonInstance& instance = *background->instance;
    for (auto& [name, group] : background->groups) {
        const auto entry = group.patterns.find(group.selected);
        if (entry == group.patterns.end()) {
            continue;
        }
        const int32_t bone = entry->second.connectBone;
        if (bone == -1 || bone < 0 || static_cast<uint32_t>(bone) >= instance.GetNodeCount()) {
            group.transform = background->world;
        } else {
            group.transform = instance.NodeMatrices()[bone] * background->world;
        }
    }
}

void BgAnimator::DrawMainModels(Kestra::EmDrawContext& context) {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background) {
        return;
    }
    const Palette palette = PaletteOf(background->instance);
    // Only built models are drawn, each as its own sub-model.
    for (const auto& [pattern, model] : background->mainModels) {
        if (model) {
            DrawSubModel(context, *model, background->world, palette.count, palette.matrices, palette.skin);
        }
    }
}

void BgAnimator::DrawGroupModels(Kestra::EmDrawContext& context) {
    const std::shared_ptr<BgModel> background = Lock();
    if (!background) {
        return;
    }
    const Palette palette = PaletteOf(background->instance);
    for (const auto& [name, group] : background->groups) {
        const auto entry = group.patterns.find(group.selected);
        if (entry == group.patterns.end() || !entry->second.model) {
            continue;
        }
        if (entry->second.connectBone == -1) {
            DrawSubModel(context, *entry->second.model, group.transform, palette.count, palette.matrices,
                         palette.skin);
        } else {
            DrawSubModel(context, *entry->second.model, group.transform, 0, nullptr, nullptr);
        }
    }
}

} // namespace Vantor::Velk
