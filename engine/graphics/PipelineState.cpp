#include "engine/graphics/PipelineState.h"

#include "engine/graphics/FrameConstantBuffers.h"
#include "engine/graphics/RenderCommand.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/States.h"

#include <algorithm>
#include <cstring>

namespace Vantor::GE {

namespace {

namespace Gpu = Platform::Gpu;

constexpr uint32_t kPixelStage = 4;
constexpr uint32_t kComputeStage = 5;
constexpr uint32_t kGraphicsStages = 0x1F; // stages 0-4
constexpr uint32_t kComputeStageBit = 1u << kComputeStage;
// Stages whose samplers and resources are set: vertex, pixel, compute.
constexpr uint32_t kBoundStages[] = {0, kPixelStage, kComputeStage};

Gpu::ShaderStage NativeStage(uint32_t stage) {
    switch (stage) {
    case 0:
        return Gpu::ShaderStage::Vertex;
    case kPixelStage:
        return Gpu::ShaderStage::Pixel;
    default:
        return Gpu::ShaderStage::Compute;
    }
}

bool SameRasterizer(const PipelineState& a, const PipelineState& b) {
    return a.fillMode == b.fillMode && a.cullCode == b.cullCode && a.depthBias == b.depthBias &&
           std::memcmp(&a.slopeScaledDepthBias, &b.slopeScaledDepthBias, sizeof(float)) == 0;
}

bool SameDepthStencil(const PipelineState& a, const PipelineState& b) {
    return a.depthEnable == b.depthEnable && a.depthWriteMask == b.depthWriteMask &&
           a.depthFunction == b.depthFunction && a.stencilEnable == b.stencilEnable &&
           a.stencilFunction == b.stencilFunction && a.stencilReference == b.stencilReference &&
           a.stencilReadMask == b.stencilReadMask && a.stencilWriteMask == b.stencilWriteMask &&
           a.stencilFail == b.stencilFail && a.stencilDepthFail == b.stencilDepthFail && a.stencilPass == b.stencilPass;
}

bool SameBlend(const PipelineState& a, const PipelineState& b) {
    return a.alphaToCoverage == b.alphaToCoverage &&
           std::memcmp(a.blendWords, b.blendWords, sizeof(a.blendWords)) == 0 &&
           std::memcmp(a.writeMasks, b.writeMasks, sizeof(a.writeMasks)) == 0;
}

uint64_t PackFace(const Gpu::DepthStencilOpDesc& face) {
    return ((static_cast<uint64_t>(face.stencilFailOp) - 1) & 0xF) |
           (((static_cast<uint64_t>(face.stencilDepthFailOp) - 1) & 0xF) << 4) |
           (((static_cast<uint64_t>(face.stencilPassOp) - 1) & 0xF) << 8) |
           (((static_cast<uint64_t>(face.stencilFunc) - 1) & 0x7) << 12);
}

uint32_t PackTarget(const Gpu::RenderTargetBlendDesc& target) {
    return (static_cast<uint32_t>(target.srcBlend) & 0x1F) | ((static_cast<uint32_t>(target.destBlend) & 0x1F) << 5) |
           ((static_cast<uint32_t>(target.blendOp) & 0xF) << 10) |
           ((static_cast<uint32_t>(target.srcBlendAlpha) & 0x1F) << 14) |
           ((static_cast<uint32_t>(target.destBlendAlpha) & 0x1F) << 19) |
           ((static_cast<uint32_t>(target.blendOpAlpha) & 0xF) << 24) |
           ((static_cast<uint32_t>(target.renderTargetWriteMask) & 0xF) << 28);
}

void PutKeyWord(std::array<uint8_t, 36>& key, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        key[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

void PipelineState::SetDefaults() {
    std::memset(this, 0, sizeof(*this));
    fillMode = 3;
    cullCode = 2;
    for (uint32_t i = 0; i < kTargetCount; ++i) {
        blendWords[i] = BlendWord::kDisabled;
        writeMasks[i] = 15;
    }
    alphaTestFunction = 8;
    alphaTestReference = 255;
    depthEnable = 1;
    depthWriteMask = 1;
    depthFunction = 4;
    stencilFunction = 8;
    stencilReadMask = 0xFF;
    stencilWriteMask = 0xFF;
    stencilFail = 1;
    stencilDepthFail = 1;
    stencilPass = 1;
    for (Stage& stage : stages) {
        std::fill(std::begin(stage.viewCounters), std::end(stage.viewCounters), kKeepCounter);
    }
    dirty = kRasterizerDirty | kDepthStencilDirty | kBlendDirty;
}

Gpu::RasterizerDesc BuildRasterizerDesc(const PipelineState& state) {
    Gpu::RasterizerDesc desc;
    desc.fillMode = static_cast<Gpu::FillMode>(state.fillMode);
    desc.cullMode = state.cullCode == 0   ? Gpu::CullMode::None
                    : state.cullCode == 1 ? Gpu::CullMode::Back
                                          : Gpu::CullMode::Front;
    desc.frontCounterClockwise = 1;
    desc.depthBias = state.depthBias;
    desc.depthBiasClamp = 0.0f;
    desc.slopeScaledDepthBias = state.slopeScaledDepthBias;
    desc.depthClipEnable = 1;
    desc.scissorEnable = 0;
    desc.multisampleEnable = 0;
    desc.antialiasedLineEnable = 0;
    return desc;
}

Gpu::DepthStencilDesc BuildDepthStencilDesc(const PipelineState& state) {
    Gpu::DepthStencilDesc desc;
    desc.depthEnable = state.depthEnable;
    desc.depthWriteMask = static_cast<Gpu::DepthWriteMask>(state.depthWriteMask);
    desc.depthFunc = static_cast<Gpu::ComparisonFunc>(state.depthFunction);
    desc.stencilEnable = state.stencilEnable;
    desc.stencilReadMask = static_cast<uint8_t>(state.stencilReadMask);
    desc.stencilWriteMask = static_cast<uint8_t>(state.stencilWriteMask);
    Gpu::DepthStencilOpDesc face;
    face.stencilFailOp = static_cast<Gpu::StencilOp>(state.stencilFail);
    face.stencilDepthFailOp = static_cast<Gpu::StencilOp>(state.stencilDepthFail);
    face.stencilPassOp = static_cast<Gpu::StencilOp>(state.stencilPass);
    face.stencilFunc = static_cast<Gpu::ComparisonFunc>(state.stencilFunction);
    desc.frontFace = face;
    desc.backFace = face;
    return desc;
}

Gpu::BlendDesc BuildBlendDesc(const PipelineState& state) {
    Gpu::BlendDesc desc;
    desc.alphaToCoverageEnable = state.alphaToCoverage;
    desc.independentBlendEnable = 1;
    for (uint32_t i = 0; i < PipelineState::kTargetCount; ++i) {
        const uint32_t word = state.blendWords[i];
        Gpu::RenderTargetBlendDesc& target = desc.renderTarget[i];
        target.blendEnable = BlendWord::EnablesBlending(word) ? 1 : 0;
        target.srcBlend = static_cast<Gpu::Blend>(BlendWord::SourceColour(word));
        target.destBlend = static_cast<Gpu::Blend>(BlendWord::DestinationColour(word));
        target.blendOp = static_cast<Gpu::BlendOp>(BlendWord::OperationColour(word));
        target.srcBlendAlpha = static_cast<Gpu::Blend>(BlendWord::SourceAlpha(word));
        target.destBlendAlpha = static_cast<Gpu::Blend>(BlendWord::DestinationAlpha(word));
        target.blendOpAlpha = static_cast<Gpu::BlendOp>(BlendWord::OperationAlpha(word));
        target.renderTargetWriteMask = static_cast<uint8_t>(state.writeMasks[i]);
    }
    return desc;
}

uint64_t MakeDepthStencilKey(const Gpu::DepthStencilDesc& desc) {
    uint64_t key = 0;
    key |= static_cast<uint64_t>(desc.depthEnable != 0 ? 1 : 0);
    key |= static_cast<uint64_t>(static_cast<uint32_t>(desc.depthWriteMask) & 1) << 1;
    key |= ((static_cast<uint64_t>(desc.depthFunc) - 1) & 0x7) << 2;
    key |= static_cast<uint64_t>(desc.stencilEnable != 0 ? 1 : 0) << 5;
    key |= static_cast<uint64_t>(desc.stencilReadMask) << 6;
    key |= static_cast<uint64_t>(desc.stencilWriteMask) << 14;
    key |= PackFace(desc.frontFace) << 22;
    key |= PackFace(desc.backFace) << 37;
    return key;
}

std::array<uint8_t, 36> MakeBlendKey(const Gpu::BlendDesc& desc) {
    std::array<uint8_t, 36> key{};
    PutKeyWord(key, 0, PackTarget(desc.renderTarget[0]));
    uint8_t enables = 0;
    for (uint32_t i = 0; i < PipelineState::kTargetCount; ++i) {
        enables |= static_cast<uint8_t>((desc.renderTarget[i].blendEnable != 0 ? 1u : 0u) << i);
    }
    key[4] = enables;
    key[5] = static_cast<uint8_t>((desc.alphaToCoverageEnable != 0 ? 1 : 0) | (desc.independentBlendEnable != 0 ? 2 : 0));
    for (uint32_t i = 1; i < PipelineState::kTargetCount; ++i) {
        PutKeyWord(key, 8 + 4 * (i - 1), PackTarget(desc.renderTarget[i]));
    }
    return key;
}

// ---- caches ------------------------------------------------------------------------------------

std::array<uint8_t, 16> RasterizerStateCache::MakeKey(const Gpu::RasterizerDesc& desc) {
    uint32_t flags = static_cast<uint32_t>(desc.fillMode) & 1u;
    flags |= (static_cast<uint32_t>(desc.cullMode) & 3u) << 1;
    flags |= (desc.frontCounterClockwise != 0 ? 1u : 0u) << 3;
    flags |= (desc.depthBiasClamp > 0.0f ? 1u : 0u) << 4;
    flags |= (desc.slopeScaledDepthBias > 0.0f ? 1u : 0u) << 5;
    flags |= (desc.depthClipEnable != 0 ? 1u : 0u) << 6;
    flags |= (desc.scissorEnable != 0 ? 1u : 0u) << 7;
    flags |= (desc.multisampleEnable != 0 ? 1u : 0u) << 8;
    flags |= (desc.antialiasedLineEnable != 0 ? 1u : 0u) << 9;
    std::array<uint8_t, 16> key{};
    std::memcpy(key.data(), &desc.depthBias, 4);
    std::memcpy(key.data() + 4, &flags, 4);
    std::memcpy(key.data() + 8, &desc.depthBiasClamp, 4);
    std::memcpy(key.data() + 12, &desc.slopeScaledDepthBias, 4);
    return key;
}

Gpu::RasterizerState* RasterizerStateCache::Get(Gpu::Device* device, const Gpu::RasterizerDesc& desc) {
    const std::array<uint8_t, 16> key = MakeKey(desc);
    if (!m_cache.IsOpen()) {
        return nullptr;
    }
    if (Gpu::Object* found = m_cache.Find(key.data(), key.size())) {
        return static_cast<Gpu::RasterizerState*>(found);
    }
    m_cache.MakeRoom();
    Gpu::RasterizerState* state = nullptr;
    if (device == nullptr || device->CreateRasterizerState(&desc, &state) != Gpu::Status::Ok || state == nullptr) {
        return nullptr;
    }
    m_cache.Insert(key.data(), key.size(), state);
    return state;
}

Gpu::DepthStencilState* DepthStencilStateCache::Get(Gpu::Device* device, const Gpu::DepthStencilDesc& desc) {
    const uint64_t key = MakeDepthStencilKey(desc);
    if (!m_cache.IsOpen()) {
        return nullptr;
    }
    if (Gpu::Object* found = m_cache.Find(&key, sizeof(key))) {
        return static_cast<Gpu::DepthStencilState*>(found);
    }
    m_cache.MakeRoom();
    Gpu::DepthStencilState* state = nullptr;
    if (device == nullptr || device->CreateDepthStencilState(&desc, &state) != Gpu::Status::Ok || state == nullptr) {
        return nullptr;
    }
    m_cache.Insert(&key, sizeof(key), state);
    return state;
}

bool BlendStateCache::Matches(const uint8_t* key, size_t size, const Gpu::Object* object) {
    if (object == nullptr || size != 36) {
        return false;
    }
    Gpu::BlendDesc desc;
    static_cast<const Gpu::BlendState*>(object)->GetDesc(&desc);
    const std::array<uint8_t, 36> own = MakeBlendKey(desc);
    return std::memcmp(own.data() + 8, key + 8, 28) == 0;
}

Gpu::BlendState* BlendStateCache::Get(Gpu::Device* device, const Gpu::BlendDesc& desc) {
    const std::array<uint8_t, 36> key = MakeBlendKey(desc);
    if (!m_cache.IsOpen()) {
        return nullptr;
    }
    if (Gpu::Object* found = m_cache.Find(key.data(), key.size())) {
        return static_cast<Gpu::BlendState*>(found);
    }
    m_cache.MakeRoom();
    Gpu::BlendState* state = nullptr;
    if (device == nullptr || device->CreateBlendState(&desc, &state) != Gpu::Status::Ok || state == nullptr) {
        return nullptr;
    }
    m_cache.Insert(key.data(), key.size(), state);
    return state;
}

// ---- applier -----------------------------------------------------------------------------------

PipelineStateApplier::PipelineStateApplier() {
    m_pending.SetDefaults();
    ResetStateTracking();
}

void PipelineStateApplier::Attach(Gpu::Device* device, Gpu::DeviceContext* context) {
    m_device = device;
    m_context = context;
}

void PipelineStateApplier::SetColorTargets(Gpu::RenderTargetView* const* targets, uint32_t count,
                                           Gpu::DepthStencilView* depth) {
    m_depth = depth;
    m_targetCount = std::min(count, PipelineState::kTargetCount);
    for (uint32_t i = 0; i < PipelineState::kTargetCount; ++i) {
        m_targets[i] = i < m_targetCount && targets != nullptr ? targets[i] : nullptr;
    }
}

void PipelineStateApplier::ResetStateTracking() {
    ResetStateShadow(StateShadowBytes(m_applied));
}

void PipelineStateApplier::ApplyFixedFunctionState() {
    if (m_context == nullptr) {
        return;
    }
    if ((m_pending.dirty & PipelineState::kRasterizerDirty) != 0 && !SameRasterizer(m_pending, m_applied)) {
        m_applied.fillMode = m_pending.fillMode;
        m_applied.cullCode = m_pending.cullCode;
        m_applied.depthBias = m_pending.depthBias;
        m_applied.slopeScaledDepthBias = m_pending.slopeScaledDepthBias;
        m_context->SetRasterizerState(m_rasterizers.Get(m_device, BuildRasterizerDesc(m_pending)));
    }
    if ((m_pending.dirty & PipelineState::kDepthStencilDirty) != 0 && !SameDepthStencil(m_pending, m_applied)) {
        m_applied.depthEnable = m_pending.depthEnable;
        m_applied.depthWriteMask = m_pending.depthWriteMask;
        m_applied.depthFunction = m_pending.depthFunction;
        m_applied.stencilEnable = m_pending.stencilEnable;
        m_applied.stencilFunction = m_pending.stencilFunction;
        m_applied.stencilReference = m_pending.stencilReference;
        m_applied.stencilReadMask = m_pending.stencilReadMask;
        m_applied.stencilWriteMask = m_pending.stencilWriteMask;
        m_applied.stencilFail = m_pending.stencilFail;
        m_applied.stencilDepthFail = m_pending.stencilDepthFail;
        m_applied.stencilPass = m_pending.stencilPass;
        m_context->SetDepthStencilState(m_depthStencils.Get(m_device, BuildDepthStencilDesc(m_pending)),
                                        static_cast<uint32_t>(m_pending.stencilReference));
    }
    if ((m_pending.dirty & PipelineState::kBlendDirty) != 0 && !SameBlend(m_pending, m_applied)) {
        m_applied.alphaToCoverage = m_pending.alphaToCoverage;
        std::memcpy(m_applied.blendWords, m_pending.blendWords, sizeof(m_applied.blendWords));
        std::memcpy(m_applied.writeMasks, m_pending.writeMasks, sizeof(m_applied.writeMasks));
        m_context->SetBlendState(m_blends.Get(m_device, BuildBlendDesc(m_pending)), nullptr, 0xFFFFFFFFu);
    }
    m_pending.dirty = 0;
    bool samplers = false;
    for (uint32_t stage = 0; stage < kPixelStage + 1; ++stage) {
        samplers = samplers || m_pending.stages[stage].samplerCount != 0;
    }
    if (samplers) {
        ApplySamplers(kGraphicsStages);
    }
}

void PipelineStateApplier::ApplySamplers(uint32_t stageMask) {
    if (m_context == nullptr) {
        return;
    }
    for (const uint32_t stage : kBoundStages) {
        if ((stageMask & (1u << stage)) == 0) {
            continue;
        }
        PipelineState::Stage& pending = m_pending.stages[stage];
        PipelineState::Stage& applied = m_applied.stages[stage];
        const uint32_t count = std::min<uint32_t>(pending.samplerCount, PipelineState::kSamplerSlots);
        for (uint32_t slot = 0; slot < count; ++slot) {
            if (pending.samplers[slot] != applied.samplers[slot]) {
                applied.samplers[slot] = pending.samplers[slot];
                m_context->SetSamplers(NativeStage(stage), slot, 1, &pending.samplers[slot]);
            }
        }
    }
}

void PipelineStateApplier::ApplyShaderResources(uint32_t stageMask) {
    if (m_context == nullptr) {
        return;
    }
    const bool force = m_pending.forceResources != 0;
    for (const uint32_t stage : kBoundStages) {
        if ((stageMask & (1u << stage)) == 0) {
            continue;
        }
        PipelineState::Stage& pending = m_pending.stages[stage];
        const uint32_t count = force
                                   ? PipelineState::kResourceSlots
                                   : std::min<uint32_t>(pending.resourceCount, PipelineState::kResourceSlots);
        if (count != 0) {
            m_context->SetShaderResources(NativeStage(stage), 0, count, pending.resources);
        }
    }
    m_pending.forceResources = 0;
}

void PipelineStateApplier::ApplyUnorderedAccess(uint32_t stageMask) {
    if (m_context == nullptr) {
        return;
    }
    if ((stageMask & (1u << kPixelStage)) != 0) {
        PipelineState::Stage& pixel = m_pending.stages[kPixelStage];
        uint32_t targets = 0;
        for (uint32_t i = 0; i < m_targetCount; ++i) {
            if (m_targets[i] != nullptr) {
                targets = i + 1;
            }
        }
        const uint32_t wanted = m_pending.forceViews != 0 ? PipelineState::kViewSlots
                                                          : std::min<uint32_t>(pixel.viewCount, PipelineState::kViewSlots);
        const uint32_t views = std::min(wanted, PipelineState::kViewSlots - targets);
        if (views != 0) {
            m_context->SetRenderTargetsAndUnorderedAccessViews(targets, m_targets, m_depth, targets, views, pixel.views,
                                                               pixel.viewCounters);
        }
    }
    if ((stageMask & kComputeStageBit) != 0) {
        PipelineState::Stage& compute = m_pending.stages[kComputeStage];
        const uint32_t views = m_pending.forceViews != 0
                                   ? PipelineState::kViewSlots
                                   : std::min<uint32_t>(compute.viewCount, PipelineState::kViewSlots);
        if (views != 0) {
            m_context->SetComputeUnorderedAccessViews(0, views, compute.views, compute.viewCounters);
        }
    }
    m_pending.forceViews = 0;
}

void PipelineStateApplier::ApplyGraphicsPart() {
    ApplyFixedFunctionState();
    ApplyShaderResources(kGraphicsStages);
    ApplyUnorderedAccess(kGraphicsStages);
    if (m_graphicsBindings) {
        m_graphicsBindings();
    }
}

void PipelineStateApplier::ApplyComputePart(bool clearCounts) {
    PipelineState::Stage& compute = m_pending.stages[kComputeStage];
    if (compute.samplerCount != 0) {
        ApplySamplers(kComputeStageBit);
    }
    ApplyShaderResources(kComputeStageBit);
    ApplyUnorderedAccess(kComputeStageBit);
    if (m_computeBindings) {
        m_computeBindings();
    }
    if (clearCounts) {
        compute.samplerCount = 0;
        compute.resourceCount = 0;
        compute.viewCount = 0;
    }
}

void PipelineStateApplier::BeginComputeWork() {
    m_applied.mode = m_pending.mode;
    m_pending.mode = 1;
    if (m_applied.mode == 0) {
        ApplyGraphicsPart();
    }
}

void PipelineStateApplier::FlushWork(int32_t part) {
    if (part == 0) {
        ApplyGraphicsPart();
    } else {
        ApplyComputePart(true);
    }
}

} // namespace Vantor::GE
