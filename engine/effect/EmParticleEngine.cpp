#include "engine/effect/EmParticleEngine.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Vantor::Kestra {

ParticleEngineInstance::ParticleEngineInstance(std::string name, const ParticleEngineSizes& sizes, uint32_t createFlags)
    : m_name(std::move(name)), m_sizes(sizes), m_createFlags(createFlags) {}

void ParticleEngineInstance::Start(uint32_t mode) {
    m_startMode = mode;
    m_started = true;
}

EmParticleEngine& EmParticleEngine::GetInstance() {
    static EmParticleEngine engine;
    return engine;
}

ParticleEngineInstance* EmParticleEngine::CreateInstance(const char* name, const ParticleEngineSizes& sizes,
                                                         uint32_t createFlags) {
    if (std::any_of(sizes.begin(), sizes.end(), [](uint32_t size) { return size == 0; })) {
        return nullptr;
    }
    std::unique_ptr<ParticleEngineInstance> instance(
        new ParticleEngineInstance(name != nullptr ? name : "", sizes, createFlags));
    ParticleEngineInstance* raw = instance.get();
    m_instances.push_back(std::move(instance));
    return raw;
}

void EmParticleEngine::DestroyInstance(ParticleEngineInstance* instance) {
    const auto found = std::find_if(m_instances.begin(), m_instances.end(),
                                    [instance](const auto& owned) { return owned.get() == instance; });
    if (instance != nullptr && found != m_instances.end()) {
        m_instances.erase(found);
    }
}

ParticleEngineInstance* EmParticleEngine::FindInstance(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& instance : m_instances) {
        if (instance->GetName() == name) {
            return instance.get();
        }
    }
    return nullptr;
}

} // namespace Vantor::Kestra
