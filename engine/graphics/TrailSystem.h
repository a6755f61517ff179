#pragma once
// The trail system: the process-wide owner of the fixed-capacity pools from which trails (ribbons
// and tubes that follow moving nodes) take their instances, emitters, points, force links and
// sampler sets. The engine layer initialises it at start with its capacities and terminates it at
// the end. Its operations take the system's re-entrant lock.

#include "engine/core/RecursiveLock.h"
#include "engine/graphics/TrailBlockPool.h"
#include "engine/graphics/TrailEffect.h"

#include <cstdint>

namespace Vantor {

struct TrailForceLink;

// One force acting on one point, in the force-link pool; zeroed when taken.
struct TrailForceLink {
    const void* force = nullptr;
    TrailForceLink* next = nullptr;
    float parameters[3][4] = {};
};

// The sampler handles of one emitter definition, in the sampler-set pool.
struct TrailSamplerSet {
    int32_t samplers[4] = {-1, -1, -1, -1}; // texture-pool handles, -1 = none
    const void* material = nullptr;
    int32_t materialValue = 0;
    int16_t materialIndex = -1;
    int32_t made = 0;
};

// Pool capacities and the emit-at-create flag, as Initialize takes them.
struct TrailSystemParams {
    int32_t instances = 0;
    int32_t emitters = 0;
    int32_t points = 0;
    int32_t forceLinks = 0;
    int32_t emitAtCreate = 0;
};

class TrailSystem {
public:
    static TrailSystem& GetInstance();

    TrailSystem() = default;
    ~TrailSystem();
    TrailSystem(const TrailSystem&) = delete;
    TrailSystem& operator=(const TrailSystem&) = delete;

    // Resets every pool to its capacity (sampler sets: one per emitter), stores the emit-at-create
    // flag and marks the system initialised. Returns the emit-at-create flag.
    int32_t Initialize(const TrailSystemParams& params);
    // Gives back all pool storage; not initialised any more. Live instances are not visited.
    void Terminate();
    int32_t IsInitialized() const { return m_initialized; }

    // Frame time = 1 / fps (a non-positive rate is ignored); returns the frame time.
    float SetFrameRate(float fps);
    float GetFrameTime() const { return m_frameTime; }
    int32_t GetEmitAtCreate() const { return m_emitAtCreate; }

    // Instances, emitters, points and force links: in use, peak in use and capacity. Each returns
    // the last of the four.
    int32_t GetPoolUsage(int32_t out[4]) const;
    int32_t GetPoolPeak(int32_t out[4]) const;
    int32_t GetPoolCapacity(int32_t out[4]) const;

    TrailBlockPool<TrailEffect>& GetInstancePool() { return m_instances; }
    TrailBlockPool<TrailTrack>& GetEmitterPool() { return m_emitters; }
    TrailBlockPool<TrailPoint>& GetPointPool() { return m_points; }
    TrailBlockPool<TrailForceLink>& GetForceLinkPool() { return m_forceLinks; }
    TrailBlockPool<TrailSamplerSet>& GetSamplerSetPool() { return m_samplerSets; }
    // Returns a run of sampler sets, releasing their sampler handles first.
    void GiveSamplerSets(TrailSamplerSet* first, int32_t count);

private:
    TrailBlockPool<TrailEffect> m_instances;
    TrailBlockPool<TrailTrack> m_emitters;
    TrailBlockPool<TrailPoint> m_points;
    TrailBlockPool<TrailForceLink> m_forceLinks;
    TrailBlockPool<TrailSamplerSet> m_samplerSets;
    float m_frameTime = 1.0f / 60.0f;
    int32_t m_emitAtCreate = 1;
    int32_t m_initialized = 0;
    mutable RecursiveLock m_lock;
};

} // namespace Vantor
