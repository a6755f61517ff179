#include "game/battle/ability/AbilityRecipeRegistry.h"

#include "game/battle/ability/CardAbility.h"

namespace Vantor::Velk {

void AbilityKeyValues::Apply(CardAbility* ability) const {
    if (ability == nullptr) {
        return;
    }
    const std::pair<int32_t, int32_t*> fields[] = {
        {usesLeft, &ability->usesLeft},
        {cameraView, &ability->cameraView},
        {abilityGroup, &ability->abilityGroup},
        {worksWhenGiant, &ability->worksWhenGiant},
        {linkMarkerPattern, &ability->linkMarkerPattern},
        {bannerMode, &ability->bannerMode},
        {showBanner, &ability->showBanner},
        {bannerVoice, &ability->bannerVoice},
        {plateStyle, &ability->plateStyle},
        {skipActivationEffects, &ability->skipActivationEffects},
        {targetGetsDebuff, &ability->targetGetsDebuff},
    };
    for (const auto& [value, field] : fields) {
        if (value != kKeep) {
            *field = value;
        }
    }
}

AbilityRecipeRegistry& AbilityRecipeRegistry::GetInstance() {
    static AbilityRecipeRegistry registry;
    return registry;
}

void AbilityRecipeRegistry::Register(int32_t series, int32_t entry, AbilityBuilder builder) {
    m_builders[{series, entry}] = std::move(builder);
}

const AbilityBuilder* AbilityRecipeRegistry::Find(int32_t series, int32_t entry) const {
    const auto found = m_builders.find({series, entry});
    return found != m_builders.end() && found->second ? &found->second : nullptr;
}

} // namespace Vantor::Velk
