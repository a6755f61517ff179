#include "platform/gpu/States.h"

namespace Platform::Gpu {

StateObject::StateObject(ObjectKind kind, Device* device, std::string key)
    : DeviceChild(kind, device), m_key(std::move(key)) {}

StateObject::~StateObject() {
    OwnerDevice()->ForgetState(Kind(), m_key, this);
}

BlendState::BlendState(Device* device, const BlendDesc& desc, std::string key)
    : StateObject(ObjectKind::BlendState, device, std::move(key)), m_desc(desc) {}

DepthStencilState::DepthStencilState(Device* device, const DepthStencilDesc& desc, std::string key)
    : StateObject(ObjectKind::DepthStencilState, device, std::move(key)), m_desc(desc) {}

RasterizerState::RasterizerState(Device* device, const RasterizerDesc& desc, std::string key)
    : StateObject(ObjectKind::RasterizerState, device, std::move(key)), m_desc(desc) {}

SamplerState::SamplerState(Device* device, const SamplerDesc& desc, std::string key)
    : StateObject(ObjectKind::SamplerState, device, std::move(key)), m_desc(desc) {}

Query::Query(Device* device, const QueryDesc& desc) : DeviceChild(ObjectKind::Query, device), m_desc(desc) {}

uint32_t Query::GetDataSize() const {
    switch (m_desc.query) {
    case QueryType::Event:
    case QueryType::OcclusionPredicate:
        return 4;
    case QueryType::Occlusion:
    case QueryType::Timestamp:
        return 8;
    case QueryType::TimestampDisjoint:
        return 16;
    case QueryType::PipelineStatistics:
        return 88;
    }
    return 0;
}

} // namespace Platform::Gpu
