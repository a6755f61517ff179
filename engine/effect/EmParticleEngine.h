#pragma once
// The particle engine: a process-wide manager of named engines, and the engine that registers
// effect resources, creates, updates, draws, stops and destroys played effects singly or by group.
// All diagnostics go to the "Ptcl Assert" log channel.

#include "engine/core/RandomGenerator.h"
#include "engine/core/RecursiveLock.h"
#include "engine/effect/EmPtclFactory.h"
#include "engine/effect/EmPtclTexture.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Vantor {
class FixedBlockAllocator;
class MaterialSet;
} // namespace Vantor

namespace Vantor::Kestra {

class EmDrawContext;
class EmParticle;
class EmpImage;

// Debug drawing settings: flags, emitter shape mask, a spare word, eleven ARGB colours.
struct EmDebugSettings {
    uint32_t words[14] = {22u,         0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFEF908Au, 0xFF68C8F2u, 0xFFA53D92u, 0xFF8A3B2Cu,
                          0xFFF5A101u, 0xFF3169B3u, 0xFF07AF7Bu, 0xFFFFF100u, 0xFFEC6110u, 0xFFF5A101u, 0xFF1080C8u};
};

// The capacities the game creates its engine with.
inline constexpr EmEngineDesc kGameEngineDesc = {1024, 5072, 12288, 12288, 12096, 12288};

class EmParticleEngine {
public:
    EmParticleEngine();
    virtual ~EmParticleEngine();
    EmParticleEngine(const EmParticleEngine&) = delete;
    EmParticleEngine& operator=(const EmParticleEngine&) = delete;

    virtual void Release();
    // Builds pools, texture table and registry; prints "Create Engine" every time. 1 or 0.
    virtual int32_t Create(const EmEngineDesc* desc, void* memory);
    virtual void Destroy();
    virtual void Reset();
    virtual void ClearReuseTable();
    virtual EmParticle* CreateEffect(const EmpImage* data, MaterialSet* materials, uint32_t groupId, float scale);
    virtual void DestroyEffect(EmParticle* effect);
    virtual void DestroyGroup(uint32_t groupId, int32_t mode);
    virtual void StopEffect(EmParticle* effect);
    virtual void StopGroup(uint32_t groupId, int32_t mode);
    virtual void UpdateEffect(EmParticle* effect);
    virtual void UpdateGroup(uint32_t groupId, int32_t mode);
    virtual uint16_t DrawEffect(EmParticle* effect, EmDrawContext* context);
    virtual uint16_t DrawGroup(EmDrawContext* context, uint32_t groupId, int32_t mode);
    virtual uint64_t GetRequiredMemorySize(const EmEngineDesc* desc) const;
    virtual void SetReuseEnabled(int32_t enabled) { m_reuseEnabled = enabled; }
    // Frame step = 1 / rate; a rate of 0 or below, or NaN, is ignored. Returns the step.
    virtual float SetFrameRate(float rate);
    virtual void SetSeed(uint32_t seed);
    virtual uint32_t GetSeed();
    virtual int32_t IsCreated() const { return m_created; }
    virtual void RegisterResource(int32_t type, MaterialSet* materials, const EmpImage* data);
    virtual void UnregisterResource(MaterialSet* materials, const EmpImage* data);
    virtual void UnregisterAll();
    virtual void DrawDebug(EmParticle* effect, EmDrawContext* context);
    virtual void SetDebugSettings(const EmDebugSettings* settings);
    virtual uint32_t GetPoolUsage(EmEngineDesc* out) const;
    virtual uint32_t GetPoolPeak(EmEngineDesc* out) const;
    virtual uint32_t GetPoolCapacity(EmEngineDesc* out) const;
    virtual const EmDebugSettings* GetDebugSettings() const { return &m_debug; }
    virtual void SetName(const char* name) { m_name = name != nullptr ? name : ""; }
    virtual const char* GetName() const { return m_name.c_str(); }
    virtual void ResetDrawStats();
    virtual const uint64_t* GetDrawStats() const { return m_drawStats; }

    // Read access for tests and the draw code.
    float GetFrameStep() const { return m_frameStep; }
    EmPtclFactory& GetFactory() { return m_factory; }
    EmPtclTextureTable& GetTextureTable() { return m_textures; }
    uint32_t GetActiveCount() const { return m_active.Count(); }
    const EmPtclList& GetActiveList() const { return m_active; }
    const EmPtclList& GetBatchList() const { return m_batches; }
    // The texture slots recorded for a registered key, or null when not registered.
    const EmPtclSlotArray* FindResource(MaterialSet* materials, const EmpImage* data) const;
    size_t GetResourceCount() const;

    static bool GroupMatches(uint32_t wanted, uint32_t id, int32_t mode);

private:
    struct ResourceKey;
    struct ResourceEntry;
    class Registry;

    template <typename Action> void ForEachMatch(uint32_t groupId, int32_t mode, Action&& action);
    EmPtclDrawParams MakeDrawParams(EmDrawContext* context);
    uint16_t FinishDraw(EmDrawContext* context, uint16_t materialIndex);
    void FillPools(EmEngineDesc* out, int which) const;

    EmPtclList m_active;
    EmPtclList m_reused;
    EmPtclList m_batches;
    EmPtclFactory m_factory;
    RandomGenerator m_random;
    float m_frameStep = 1.0f / 60.0f;
    int32_t m_reuseEnabled = 0;
    int32_t m_created = 0;
    std::vector<std::pair<const EmpImage*, EmParticle*>> m_reuseTable;
    mutable RecursiveLock m_lock;
    EmPtclTextureTable m_textures;
    Registry* m_registry = nullptr;
    FixedBlockAllocator* m_registryNodes = nullptr;
    std::string m_name;
    EmDebugSettings m_debug;
    uint64_t m_drawStats[4] = {};
};

// The process-wide manager of named engines.
class EmParticleEngineManager {
public:
    static EmParticleEngineManager& GetInstance();

    EmParticleEngineManager() = default;
    virtual ~EmParticleEngineManager();
    EmParticleEngineManager(const EmParticleEngineManager&) = delete;
    EmParticleEngineManager& operator=(const EmParticleEngineManager&) = delete;

    // A new engine (listed even when its Create failed); null only when allocation fails.
    virtual EmParticleEngine* CreateEngine(const char* name, const EmEngineDesc* desc, void* memory);
    virtual void DestroyEngine(EmParticleEngine* engine);
    virtual void DestroyAllEngines();
    virtual uint32_t GetEngineCount() const;
    virtual EmParticleEngine* GetEngine(int32_t index) const;
    virtual EmParticleEngine* FindEngine(const char* name) const;

private:
    std::list<EmParticleEngine*> m_engines;
    mutable RecursiveLock m_lock;
};

} // namespace Vantor::Kestra
