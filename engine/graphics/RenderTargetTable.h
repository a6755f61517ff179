#pragma once
// Render targets by handle (tag 246): colour and depth targets, sampleable or multisampled, of a
// fixed size or following the screen. The render manager owns the table, re-creates the
// screen-relative targets when the screen size changes and drops released targets through its
// deferred-release queue 6, so a handle can be freed at once while the frames that use the
// target are still in flight. Creation runs under the device lock; handles may be used from any
// thread, the live-target list from the main thread only.

#include "engine/graphics/HandleTable.h"

#include <cstdint>

namespace Platform::Gpu {
class Texture2D;
class ShaderResourceView;
class UnorderedAccessView;
} // namespace Platform::Gpu

namespace Vantor {

class RenderManager;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// The render resolution relative to the screen, in 1/1024 units per axis (1024 = full size).
struct RenderScale {
    uint32_t horizontal = 1024;
    uint32_t vertical = 1024;

    static RenderScale& GetInstance();
};

struct RenderTargetDescription {
    int32_t kind = 0;        // RenderTargetKind
    int32_t formatIndex = 0; // row of the format table, 0-9
    int32_t sizeMode = 0;    // 0 fixed; -1 screen x render scale; n > 0 screen / 2^(n-1)
    int32_t width = 0;       // fixed size
    int32_t height = 0;
    int32_t sampleIndex = 0; // kinds 1 and 3: 1, 2, 4, 8 or 16 samples by index
    int32_t quality = 0;     // kinds 1 and 3: requested multisample quality
    uint8_t alternateFormat = 0; // kind 4: bit 0 picks the format table's alternate texture format
};

namespace RenderTargetKind {
constexpr int32_t kColor = 0;              // sampleable colour target
constexpr int32_t kMultisampledColor = 1;
constexpr int32_t kDepth = 2;              // sampleable depth target
constexpr int32_t kMultisampledDepth = 3;
constexpr int32_t kComputeColor = 4;       // sampleable colour target also written by compute
} // namespace RenderTargetKind

struct RenderTarget {
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t kind = 0;
    int32_t formatIndex = 0;
    uint32_t byteSize = 0; // multisampled kinds: samples x width x height x 4
    int32_t sizeMode = 0;
    int32_t sampleIndex = 0;
    int32_t quality = 0;
    Platform::Gpu::Texture2D* texture = nullptr; // each native pointer holds one reference
    Platform::Gpu::ShaderResourceView* shaderResourceView = nullptr;
    Platform::Gpu::UnorderedAccessView* unorderedAccessView = nullptr;
    void* views[2] = {}; // the view pair: render-target view, depth-stencil view
    Platform::Gpu::Texture2D* secondTexture = nullptr;
    uint8_t alternateFormat = 0; // kept for re-creation

    // Releases the texture and views and clears them.
    void ReleaseObjects();
};

class RenderTargetTable {
public:
    static constexpr uint32_t kMaxSide = 8192;
    static constexpr int32_t kFormatCount = 10;

    // A table of 1 << sizeExponent targets whose screen-relative sizes, device and release queue
    // come from the owner (used, not owned; without one the screen is 1280 x 720 and released
    // targets are dropped at once).
    RenderTargetTable(uint32_t sizeExponent, RenderManager* owner);
    // Drops every live target at once.
    ~RenderTargetTable();
    RenderTargetTable(const RenderTargetTable&) = delete;
    RenderTargetTable& operator=(const RenderTargetTable&) = delete;

    // A handle of a new target, or GpuHandle::kNone when the table is full (no entry touched) or
    // the target cannot be made (it goes to the release queue and its handle is freed).
    uint32_t Create(const RenderTargetDescription& description);
    // Queues the target for deferred release and frees the handle; an unresolved handle is ignored.
    void Release(uint32_t handle);
    // The target of a current handle, or null.
    RenderTarget* Get(uint32_t handle);
    // The result of the last Create's native creation: 0, -3 (invalid call or unknown kind), -6
    // (out of memory), -1 (any other failure).
    int32_t GetLastResult() const { return m_lastResult; }

    // Colour slot `index`: handle 0 unbinds (the context's colour slot is cleared and a null view
    // written); kinds 0, 1 and 4 store the view pair in the context's colour slot and write
    // SetRenderTargetView with it. Other kinds and unresolved handles write nothing.
    void BindColorTarget(Kestra::EmDrawContext& context, uint32_t index, uint32_t handle);
    // Handle 0 writes a null SetDepthTargetView; kinds 2 and 3 write their view pair.
    void BindDepthTarget(Kestra::EmDrawContext& context, uint32_t handle);
    // Handle 0 writes a null pixel shader resource at slot; kinds 0, 2 and 4 their resource view.
    void BindTexture(Kestra::EmDrawContext& context, uint32_t slot, uint32_t handle);

    // Screen-relative targets (size mode not 0): drop their textures and views, or make them again
    // at the owner's current size. Fixed-size targets are untouched.
    void ReleaseScreenTargets();
    void RecreateScreenTargets();

    // The size a target of that mode gets (each side clamped to 1..8192).
    void ComputeSize(int32_t sizeMode, int32_t width, int32_t height, uint32_t* outWidth, uint32_t* outHeight) const;

    uint32_t GetCapacity() { return m_table.GetTable().GetCapacity(); }
    int32_t GetUsed() { return m_table.GetTable().GetUsed(); }
    int32_t GetLiveCount() const;

private:
    int32_t CreateObjects(RenderTarget& target, bool useAlternate);
    void QueueRelease(RenderTarget* target);

    HandleList<RenderTarget*> m_table;
    RenderManager* m_owner;
    int32_t m_lastResult = 0;
};

} // namespace Vantor
