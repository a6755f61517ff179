#pragma once
// Immutable state objects and queries. A device hands out one state object per distinct
// description; the object forgets itself in the device's cache when it is destroyed.

#include "platform/gpu/Device.h"

#include <string>

namespace Platform::Gpu {

class StateObject : public DeviceChild {
public:
    // For the device's cache: another outside reference unless the object is being destroyed.
    bool TryAcquire() { return TryAddRef(); }

protected:
    StateObject(ObjectKind kind, Device* device, std::string key);
    ~StateObject() override;

private:
    std::string m_key;
};

class BlendState : public StateObject {
public:
    void GetDesc(BlendDesc* desc) const { *desc = m_desc; }
    BlendState(Device* device, const BlendDesc& desc, std::string key);

protected:
    ~BlendState() override = default;

private:
    BlendDesc m_desc;
};

class DepthStencilState : public StateObject {
public:
    void GetDesc(DepthStencilDesc* desc) const { *desc = m_desc; }
    DepthStencilState(Device* device, const DepthStencilDesc& desc, std::string key);

protected:
    ~DepthStencilState() override = default;

private:
    DepthStencilDesc m_desc;
};

class RasterizerState : public StateObject {
public:
    void GetDesc(RasterizerDesc* desc) const { *desc = m_desc; }
    RasterizerState(Device* device, const RasterizerDesc& desc, std::string key);

protected:
    ~RasterizerState() override = default;

private:
    RasterizerDesc m_desc;
};

class SamplerState : public StateObject {
public:
    void GetDesc(SamplerDesc* desc) const { *desc = m_desc; }
    SamplerState(Device* device, const SamplerDesc& desc, std::string key);

protected:
    ~SamplerState() override = default;

private:
    SamplerDesc m_desc;
};

class Query : public DeviceChild {
public:
    void GetDesc(QueryDesc* desc) const { *desc = m_desc; }
    // Bytes GetData writes: 8 for timestamps and occlusion, 16 for disjoint, 4 for events and
    // predicates, 88 for pipeline statistics.
    uint32_t GetDataSize() const;
    Query(Device* device, const QueryDesc& desc);

    // Layer-internal: the state the context keeps.
    enum class Phase { Idle, Begun, Ended };
    Phase phase = Phase::Idle;
    uint32_t pollsLeft = 0; // GetData answers False this many more times
    uint64_t value = 0;     // timestamp, or occlusion sample count
    uint64_t frequency = 0; // disjoint queries
    bool disjoint = false;

protected:
    ~Query() override = default;

private:
    QueryDesc m_desc;
};

} // namespace Platform::Gpu
