#include "engine/graphics/TrailSystem.h"

#include "engine/graphics/SamplerStatePool.h"

namespace Vantor {

TrailSystem& TrailSystem::GetInstance() {
    static TrailSystem instance;
    return instance;
}

TrailSystem::~TrailSystem() {
    Terminate();
}

int32_t TrailSystem::Initialize(const TrailSystemParams& params) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    m_instances.Reset(params.instances);
    m_emitters.Reset(params.emitters);
    m_points.Reset(params.points);
    m_forceLinks.Reset(params.forceLinks);
    m_samplerSets.Reset(params.emitters);
    m_emitAtCreate = params.emitAtCreate;
    m_initialized = 1;
    return m_emitAtCreate;
}

void TrailSystem::Terminate() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    m_instances.Release();
    m_emitters.Release();
    m_points.Release();
    m_forceLinks.Release();
    m_samplerSets.Release();
    m_initialized = 0;
}

float TrailSystem::SetFrameRate(float fps) {
    if (fps > 0.0f) {
        m_frameTime = 1.0f / fps;
    }
    return m_frameTime;
}

int32_t TrailSystem::GetPoolUsage(int32_t out[4]) const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    out[0] = m_instances.GetInUse();
    out[1] = m_emitters.GetInUse();
    out[2] = m_points.GetInUse();
    out[3] = m_forceLinks.GetInUse();
    return out[3];
}

int32_t TrailSystem::GetPoolPeak(int32_t out[4]) const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    out[0] = m_instances.GetPeak();
    out[1] = m_emitters.GetPeak();
    out[2] = m_points.GetPeak();
    out[3] = m_forceLinks.GetPeak();
    return out[3];
}

int32_t TrailSystem::GetPoolCapacity(int32_t out[4]) const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    out[0] = m_instances.GetCapacity();
    out[1] = m_emitters.GetCapacity();
    out[2] = m_points.GetCapacity();
    out[3] = m_forceLinks.GetCapacity();
    return out[3];
}

void TrailSystem::GiveSamplerSets(TrailSamplerSet* first, int32_t count) {
    if (first == nullptr) {
        return;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    for (int32_t i = 0; i < count; ++i) {
        for (int32_t& handle : first[i].samplers) {
            if (handle != -1 && pool != nullptr) {
                pool->Release(static_cast<uint32_t>(handle));
            }
            handle = -1;
        }
        first[i].made = 0;
    }
    m_samplerSets.Give(first);
}

} // namespace Vantor
