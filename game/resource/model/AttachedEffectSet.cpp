#include "game/resource/model/AttachedEffectSet.h"

#include "engine/core/Log.h"
#include "game/resource/model/AttachedEffect.h"

namespace Vantor::Velk {

AttachedEffectSet::AttachedEffectSet() = default;

AttachedEffectSet::~AttachedEffectSet() {
    for (std::unique_ptr<AttachedEffect>& effect : effects) {
        effect->Release();
    }
}

void AttachedEffectSet::Build() {
    for (const CharacterEffectEntry& binding : bindings) {
        std::unique_ptr<AttachedEffect> effect =
            binding.group == "SHINYEYE" ? std::make_unique<ShinyEyeEffect>() : std::make_unique<AttachedEffect>();
        effect->Init(binding, package, packagePath, counter);
        effects.push_back(std::move(effect));
        ++counter;
    }
    package.reset();
}

int32_t AttachedEffectSet::Poll() {
    if (built == 0) {
        if (SharedFileCache::IsLoaded(package)) {
            Build();
            built = 1;
        } else if (SharedFileCache::IsFailed(package)) {
            // Nothing will come: the set is built empty, so nothing waits for it.
            LogPrint("Effect", "attached effect package %s could not be loaded", packagePath.c_str());
            package.reset();
            built = 1;
        }
        return 0;
    }
    int32_t result = 1;
    for (std::unique_ptr<AttachedEffect>& effect : effects) {
        result &= effect->IsReady();
        if (result != 1) {
            break;
        }
        effect->Setup();
    }
    return result;
}

void AttachedEffectSet::UpdateAll(CharacterRig* character, int32_t mode) {
    for (std::unique_ptr<AttachedEffect>& effect : effects) {
        effect->Update(character, mode);
    }
}

void AttachedEffectSet::UpdateIfAny(const std::shared_ptr<AttachedEffectSet>& holder, CharacterRig* character,
                                    int32_t mode) {
    if (holder) {
        holder->UpdateAll(character, mode);
    }
}

void AttachedEffectSet::Destroy(std::shared_ptr<AttachedEffectSet>& holder) {
    if (!holder) {
        return;
    }
    for (std::unique_ptr<AttachedEffect>& effect : holder->effects) {
        effect->Release();
    }
    holder->effects.clear();
    holder.reset();
}

} // namespace Vantor::Velk
