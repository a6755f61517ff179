#pragma once
// The render command context of one view: remembers the render state it last wrote, forms the sort
// key of the blocks it opens, keeps a stack of keys and writes render command packets
// (RenderCommandPackets.h) through the view's command writer. A context belongs to the thread that
// draws its view during a frame; it has no lock.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/RenderCommand.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Vantor {

class GpuObject;
class ViewState;
struct Matrix44;
struct Vector4;
struct ViewBounds;
struct ViewFrustum;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

// What the stateless drawing operations need: the key word of the open block and the writer. Both
// are used, not owned. Every operation requires a writer.
class PacketSink {
public:
    uint32_t* keyWord = nullptr;
    CommandWriter* writer = nullptr;

    // One Clear packet: colour is ARGB (alpha bits 24-31), each channel converted to float / 255;
    // the stencil value keeps its low byte.
    void ClearTarget(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) const;
    // One SetViewport packet.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minDepth, float maxDepth) const;
    // SetVertexConstant when count is 1, else SetVertexConstants; 16 bytes per register copied.
    void SetVertexConstants(uint32_t firstRegister, const float* data, uint32_t count) const;
    void SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count) const;
    // count 32-bit values copied.
    void SetVertexIntConstants(uint32_t firstRegister, const int32_t* data, uint32_t count) const;
    // The packet holds one reference on a non-null object.
    void SetPixelShaderResource(uint32_t slot, GpuObject* object) const;
    void DrawUser(uint32_t topology, uint32_t primitiveCount, const void* vertices, uint32_t stride) const;
    // Four vertices of 16 bytes (x, y, 0, colour) in inline data, then a triangle strip of two
    // primitives. The rectangle is x0, y0, x1, y1.
    void FillRect(const float rect[4], uint32_t colour) const;
    // Four vertices of 24 bytes (x, y, 0, colour, u, v); texRect is left, top, right, bottom.
    void DrawTexturedRect(const float rect[4], const float texRect[4], uint32_t colour) const;
};

// Topologies the rectangle helpers draw with (Direct3D 11 numbers).
namespace DrawTopology {
constexpr uint32_t kTriangleStrip = 5;
} // namespace DrawTopology

class RenderCommandContext {
public:
    static constexpr uint32_t kTargetCount = 8;
    static constexpr uint32_t kKeyStackSize = 32;
    static constexpr uint32_t kMaxStackDepth = 31;
    static constexpr uint32_t kLayerTableSize = 14;

    struct Viewport {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 1280;
        int32_t height = 720;
        float minDepth = 0.0f;
        float maxDepth = 1.0f;
    };

    // The remembered render state (defaults as set by ResetToDefaults).
    struct State {
        int32_t depthTest = 1;
        int32_t depthWrite = 1;
        int32_t depthFunction = 4; // less-equal
        int32_t stencilTest = 0;
        int32_t stencilFunction = 8; // always
        int32_t stencilReference = 0;
        uint32_t stencilReadMask = 0xFFFFFFFFu;
        uint32_t stencilWriteMask = 0xFFFFFFFFu;
        int32_t stencilFail = 1; // keep
        int32_t stencilDepthFail = 1;
        int32_t stencilPass = 1;
        std::array<uint32_t, kTargetCount> blendWords{};
        int32_t alphaTestEnabled = 0;
        int32_t alphaTestFunction = 8; // always
        int32_t alphaReference = 0;    // 0..255
        std::array<uint32_t, kTargetCount> colourWriteMasks{};
        int32_t cullMode = 2;
        Viewport viewport;
        std::array<const void*, kTargetCount> colourTargets{};
        uint32_t pass = 0;
        uint32_t layer = 0;
        uint32_t group = 0;
        uint32_t order = 0;
        std::array<int32_t, kLayerTableSize> layerTable{};
        int32_t furtherLayer = 63;

        State();
    };

    RenderCommandContext() = default;
    ~RenderCommandContext();
    RenderCommandContext(const RenderCommandContext&) = delete;
    RenderCommandContext& operator=(const RenderCommandContext&) = delete;

    // Allocates the context's 4-byte key word on the engine heap: 0, or -6 when memory runs out.
    int32_t Initialize();
    // Frees the key word, the inner writer, and detaches the pool.
    void Release();

    // Makes a writer over the current command pool instance the inner writer and points the
    // context at it: 0, or -6 (the context then has no writer).
    int32_t CreateWriter();
    // Makes `inner` (owned) the inner writer and points the context at it; null detaches. 0, or -6
    // when the key word cannot be allocated.
    int32_t AttachWriter(std::unique_ptr<CommandWriter> inner);
    // The writer the context writes to (the forwarding writer), or null.
    CommandWriter* GetWriter() const { return m_writer; }
    bool HasWriter() const { return m_writer != nullptr; }
    // The sink of this context (its key word and writer; null members while it has no writer).
    const PacketSink& GetSink() const { return m_sink; }

    // State setters: each writes its packet(s) and remembers the value(s); Reapply* writes the
    // remembered values again.
    void SetDepthState(int32_t test, int32_t write);
    void ReapplyDepthState();
    void SetStencilTest(int32_t on);
    void SetStencilFunc(int32_t reference, int32_t function, uint32_t readMask, uint32_t writeMask);
    void ReapplyStencilFunc();
    void SetStencilOps(int32_t fail, int32_t depthFail, int32_t pass);
    void SetBlend(uint32_t targetIndex, uint32_t blendWord);
    // SetBlend for target 0 only.
    void ReapplyBlend();
    // SetAlphaTest, then pixel register 15.
    void SetAlphaTest(int32_t function, int32_t reference);
    void ReapplyAlphaTest();
    // Stores the flag and writes pixel register 15.
    void EnableAlphaTest(int32_t on);
    // Pixel register 15: (reference / 255, 0, 0, 0) with the alpha test on, zeros with it off.
    void RefreshAlphaReference();
    // The write mask of colour target 1 (the second target).
    void SetColorWriteMask(uint32_t mask);
    void SetCullMode(int32_t mode);
    void ReapplyCullMode();
    // SetViewTargets with view 0.
    void BindBackBuffer();

    // Key fields, each masked to its width when packed.
    void SetPass(uint32_t pass) { m_state.pass = pass; }
    void SetLayer(uint32_t layer) { m_state.layer = layer; }
    void SetGroup(uint32_t group) { m_state.group = group; }
    void SetOrder(uint32_t order) { m_state.order = order; }
    uint32_t PackedKey() const;

    // Packs the key fields into the key word, writes EndBlock and opens a block with that key.
    void ApplyState();
    // Stores the packed key at the current depth when the depth is below 31; otherwise drops it.
    void PushState();
    // Takes the key at depth - 1 (position 0 on an empty stack) into the key word and the fields.
    // Opens no block.
    void PopState();
    // The state-restoring blocks of one pass and layer; ends with the block at pass 0, the base
    // layer, group 0, order 0 open.
    void ResetPassState(uint32_t pass, uint32_t layer);
    // With a writer: the key word becomes key and a block with that key begins, without an
    // EndBlock before it (the first block of a writer that was reset).
    void BeginBlock(uint32_t key);
    // With a writer: key word 0 and a block with key 0, then ResetPassState for passes 0-3 at the
    // base layer. Without a writer nothing is written.
    void BeginFrame();
    // With a writer: EndBlock. The stack depth goes to 0.
    void EndFrame();
    // Every remembered field back to its default (the stack depth is kept).
    void ResetToDefaults();

    // DrawUser packet.
    void Draw(uint32_t topology, uint32_t primitiveCount, const void* vertices, uint32_t stride);
    // DrawIndexedUser packet (16-bit indices).
    void DrawIndexed(uint32_t topology, uint32_t vertexCount, uint32_t primitiveCount, const uint16_t* indices,
                     const void* vertices, uint32_t stride);
    // DrawIndexed from the bound buffers, base vertex 0, first index 0.
    void DrawIndexedBuffers(uint32_t topology, uint32_t vertexCount, uint32_t primitiveCount);

    // With a writer: one SetViewport packet. The remembered viewport is not changed.
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minDepth, float maxDepth);
    // With a writer: one Clear packet.
    void ClearTarget(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
    // With a writer: a raw packet of that opcode with its fields (count words after the header).
    // The end of a block (PacketOpcode::EndBlock) is written in its fixed form kEndBlockHeader.
    void WriteRaw(PacketOpcode opcode, const uint64_t* fields, uint32_t count);

    // 0 when the bounds under the world matrix lie outside the view's frustum (view space through
    // `view`), else non-zero; the bounds centre in view space goes to work.
    static int32_t IsVisible(Vector4* work, const Matrix44& view, const Matrix44& world, const ViewFrustum& frustum,
                             const ViewBounds& bounds);
    // The matrix shaders take in vertex register 0 for the state's world matrix: world x view x
    // projection, transposed.
    static void GetWorldTransform(ViewState& state, Matrix44* out);
    // When the context names a render target: its texture to the pixel stage at the context's
    // target slot.
    static void BindTargetTexture(Kestra::EmDrawContext& context);

    const State& GetState() const { return m_state; }
    State& GetMutableState() { return m_state; }
    uint32_t GetStackDepth() const { return m_stackDepth; }
    uint32_t GetStackKey(uint32_t index) const { return m_keyStack[index % kKeyStackSize]; }
    uint32_t* GetKeyWord() const { return m_keyWord; }
    uint32_t* GetStateWord() const { return m_keyWord; }

private:
    void OpenBlock(uint32_t key);
    void SetAllBlends(uint32_t blendWord);

    State m_state;
    std::array<uint32_t, kKeyStackSize> m_keyStack{};
    uint32_t m_stackDepth = 0;
    ForwardingCommandWriter m_forwarding;
    CommandWriter* m_writer = nullptr;
    uint32_t* m_keyWord = nullptr; // engine heap, owned
    PacketSink m_sink;
};

} // namespace Vantor
