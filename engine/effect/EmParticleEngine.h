#pragma once
// The particle engine singleton of the effect library and the named engine instances it makes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Kestra {

// The six sizing values an engine instance is created with (pool sizes of the effect library).
using ParticleEngineSizes = std::array<uint32_t, 6>;

// The sizes the game creates its engine with.
inline constexpr ParticleEngineSizes kGameParticleEngineSizes = {1024, 5072, 12288, 12288, 12096, 12288};

// One named engine instance. Made and destroyed only by EmParticleEngine. Main thread only.
class ParticleEngineInstance {
public:
    const std::string& GetName() const { return m_name; }
    const ParticleEngineSizes& GetSizes() const { return m_sizes; }
    uint32_t GetCreateFlags() const { return m_createFlags; }

    // Starts the instance; `mode` is kept. A second call restarts it with the new mode.
    void Start(uint32_t mode);
    bool IsStarted() const { return m_started; }
    uint32_t GetStartMode() const { return m_startMode; }

private:
    friend class EmParticleEngine;
    ParticleEngineInstance(std::string name, const ParticleEngineSizes& sizes, uint32_t createFlags);

    std::string m_name;
    ParticleEngineSizes m_sizes{};
    uint32_t m_createFlags = 0;
    uint32_t m_startMode = 0;
    bool m_started = false;
};

// The particle engine singleton: creates and destroys named engine instances. Main thread only.
class EmParticleEngine {
public:
    static EmParticleEngine& GetInstance();

    // A new instance named `name` (owned by the singleton until DestroyInstance); null when a size is 0.
    ParticleEngineInstance* CreateInstance(const char* name, const ParticleEngineSizes& sizes, uint32_t createFlags);
    // Destroys an instance given out by CreateInstance; null or an unknown pointer is ignored.
    void DestroyInstance(ParticleEngineInstance* instance);
    // The live instance of that name, or null.
    ParticleEngineInstance* FindInstance(const char* name) const;
    size_t GetInstanceCount() const { return m_instances.size(); }

private:
    std::vector<std::unique_ptr<ParticleEngineInstance>> m_instances;
};

} // namespace Vantor::Kestra
