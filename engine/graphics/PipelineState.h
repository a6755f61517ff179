#pragma once
// The Direct3D 11 device's lazy pipeline state: render-state packets change only the pending
// state; just before a draw or dispatch the native state is brought up to date for what differs
// from the applied mirror. State objects come from caches keyed by their descriptions, one object
// per distinct key until the caches are released. Rendering thread only.

#include "engine/graphics/StateObjectCache.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace Platform::Gpu {
class BlendState;
class Object;
class DepthStencilState;
class DepthStencilView;
class Device;
class DeviceContext;
class RasterizerState;
class RenderTargetView;
class SamplerState;
class ShaderResourceView;
class UnorderedAccessView;
struct BlendDesc;
struct DepthStencilDesc;
struct RasterizerDesc;
} // namespace Platform::Gpu

namespace Vantor::GE {

struct PipelineState {
    static constexpr uint32_t kStageCount = 6; // vertex, hull, domain, geometry, pixel, compute
    static constexpr uint32_t kSamplerSlots = 16;
    static constexpr uint32_t kResourceSlots = 128;
    static constexpr uint32_t kViewSlots = 8;
    static constexpr uint32_t kTargetCount = 8;
    static constexpr uint32_t kKeepCounter = 0xFFFFFFFFu;

    // Dirty bits.
    static constexpr uint32_t kRasterizerDirty = 0x1;
    static constexpr uint32_t kDepthStencilDirty = 0x6;
    static constexpr uint32_t kBlendDirty = 0x8;

    // The counts first: every draw reads them, so they share a cache line.
    struct Stage {
        uint8_t samplerCount;
        uint8_t resourceCount;
        uint8_t viewCount;
        Platform::Gpu::SamplerState* samplers[kSamplerSlots];
        Platform::Gpu::ShaderResourceView* resources[kResourceSlots];
        Platform::Gpu::UnorderedAccessView* views[kViewSlots];
        // Per view the counter it starts with when bound; kKeepCounter leaves the view's own.
        uint32_t viewCounters[kViewSlots];
    };

    int32_t fillMode;
    int32_t cullCode; // 0 none, 1 back, 2 front
    int32_t depthBias;
    float slopeScaledDepthBias;
    uint32_t blendWords[kTargetCount];
    uint32_t writeMasks[kTargetCount];
    int32_t alphaToCoverage;
    int32_t alphaTestFunction; // tracked only
    int32_t alphaTestReference;
    int32_t depthEnable;
    int32_t depthWriteMask;
    int32_t depthFunction;
    int32_t stencilEnable;
    int32_t stencilFunction;
    int32_t stencilReference;
    uint32_t stencilReadMask;
    uint32_t stencilWriteMask;
    int32_t stencilFail;
    int32_t stencilDepthFail;
    int32_t stencilPass;
    Stage stages[kStageCount];
    uint32_t dirty;
    uint8_t forceResources;
    uint8_t forceViews;
    int32_t mode; // 0 draws, 1 dispatches

    // The device's start-of-frame block: fill 3, cull code 2, no biases, blending off on every
    // target, masks 15, no alpha to coverage, alpha test 8/255, depth on/write/function 4, stencil
    // off with function 8, reference 0, masks 0xFF and operations 1; no bindings (view counters
    // kept).
    void SetDefaults();
};

// The rasterizer, depth-stencil and blend descriptions a state asks for.
Platform::Gpu::RasterizerDesc BuildRasterizerDesc(const PipelineState& state);
Platform::Gpu::DepthStencilDesc BuildDepthStencilDesc(const PipelineState& state);
Platform::Gpu::BlendDesc BuildBlendDesc(const PipelineState& state);

// Cache keys: depth-stencil in 52 bits, blend in 36 bytes (target 0, the enable byte with the
// alpha-to-coverage and independent-blend bits, targets 1-7).
uint64_t MakeDepthStencilKey(const Platform::Gpu::DepthStencilDesc& desc);
std::array<uint8_t, 36> MakeBlendKey(const Platform::Gpu::BlendDesc& desc);

// State objects by description (StateObjectCache): the first Get of a key creates through the
// device, later ones return the same object; a closed cache gives null. Each cache holds one
// reference per object until Release or eviction.
class RasterizerStateCache {
public:
    RasterizerStateCache() : m_cache(8) {}
    // Key: depth bias, flag bits 0-9, bias clamp and slope (16 bytes), hashed on the first 8.
    static std::array<uint8_t, 16> MakeKey(const Platform::Gpu::RasterizerDesc& desc);
    Platform::Gpu::RasterizerState* Get(Platform::Gpu::Device* device, const Platform::Gpu::RasterizerDesc& desc);
    void Release() { m_cache.Release(); }
    size_t Size() const { return m_cache.Size(); }
    StateObjectCache& Objects() { return m_cache; }

private:
    StateObjectCache m_cache;
};

class DepthStencilStateCache {
public:
    DepthStencilStateCache() : m_cache(8) {}
    Platform::Gpu::DepthStencilState* Get(Platform::Gpu::Device* device, const Platform::Gpu::DepthStencilDesc& desc);
    void Release() { m_cache.Release(); }
    size_t Size() const { return m_cache.Size(); }
    StateObjectCache& Objects() { return m_cache; }

private:
    StateObjectCache m_cache;
};

class BlendStateCache {
public:
    BlendStateCache() : m_cache(8, &BlendStateCache::Matches) {}
    // Bytes 8-35 of the key against targets 1-7 of the object's own description.
    static bool Matches(const uint8_t* key, size_t size, const Platform::Gpu::Object* object);
    Platform::Gpu::BlendState* Get(Platform::Gpu::Device* device, const Platform::Gpu::BlendDesc& desc);
    void Release() { m_cache.Release(); }
    size_t Size() const { return m_cache.Size(); }
    StateObjectCache& Objects() { return m_cache; }

private:
    StateObjectCache m_cache;
};

// The pending and applied state of one device context, and the work switch between draws and
// dispatches.
class PipelineStateApplier {
public:
    PipelineStateApplier();

    // The native device and immediate context (used, not owned).
    void Attach(Platform::Gpu::Device* device, Platform::Gpu::DeviceContext* context);
    // Hooks of the remaining per-draw bindings and of the compute shader's bindings (empty until
    // the executors set them).
    void SetGraphicsBindingsHook(std::function<void()> hook) { m_graphicsBindings = std::move(hook); }
    void SetComputeBindingsHook(std::function<void()> hook) { m_computeBindings = std::move(hook); }
    // The colour targets and the depth view bound now, which the pixel stage's unordered-access
    // views follow (and are set again with).
    void SetColorTargets(Platform::Gpu::RenderTargetView* const* targets, uint32_t count,
                         Platform::Gpu::DepthStencilView* depth = nullptr);

    // Applied mirror filled with 0xAB (no real state uses it), so the next apply sets everything.
    void ResetStateTracking();

    void ApplyFixedFunctionState();
    void ApplySamplers(uint32_t stageMask);
    void ApplyShaderResources(uint32_t stageMask);
    void ApplyUnorderedAccess(uint32_t stageMask);
    void BeginGraphicsWork() {
        m_applied.mode = m_pending.mode;
        m_pending.mode = 0;
        if (m_applied.mode == 1) {
            ApplyComputePart(true);
        }
    }
    void BeginComputeWork();
    // Part 0: the graphics bindings a dispatch after a draw applies; part 1: the compute bindings a
    // draw after a dispatch applies (counts zeroed). No mode check.
    void FlushWork(int32_t part);

    PipelineState& Pending() { return m_pending; }
    const PipelineState& Applied() const { return m_applied; }
    RasterizerStateCache& Rasterizers() { return m_rasterizers; }
    DepthStencilStateCache& DepthStencils() { return m_depthStencils; }
    BlendStateCache& Blends() { return m_blends; }

private:
    void ApplyGraphicsPart();
    // The compute stage's samplers, resources, views and shader bindings; clearCounts then zeroes
    // its counts (what a draw after a dispatch does).
    void ApplyComputePart(bool clearCounts);

    PipelineState m_pending;
    PipelineState m_applied;
    Platform::Gpu::Device* m_device = nullptr;
    Platform::Gpu::DeviceContext* m_context = nullptr;
    Platform::Gpu::RenderTargetView* m_targets[PipelineState::kTargetCount] = {};
    uint32_t m_targetCount = 0;
    Platform::Gpu::DepthStencilView* m_depth = nullptr;
    std::function<void()> m_graphicsBindings;
    std::function<void()> m_computeBindings;
    RasterizerStateCache m_rasterizers;
    DepthStencilStateCache m_depthStencils;
    BlendStateCache m_blends;
};

} // namespace Vantor::GE
