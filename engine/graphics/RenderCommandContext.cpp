#include "engine/graphics/RenderCommandContext.h"

#include "engine/core/Heap.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/RenderTargetTable.h"
#include "engine/graphics/ViewState.h"

#include <bit>
#include <cstring>

namespace Vantor {

namespace {

float Channel(uint32_t colour, uint32_t shift) {
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

constexpr uint32_t kAlphaReferenceRegister = 15;
constexpr int32_t kBaseLayers[6] = {0, 58, 59, 60, 61, 62};

} // namespace

// ---------------------------------------------------------------------------------------------
// PacketSink

void PacketSink::ClearTarget(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) const {
    RenderPackets::WriteClear(*writer, flags, Channel(colour, 16), Channel(colour, 8), Channel(colour, 0),
                              Channel(colour, 24), depth, stencil & 0xFFu);
}

void PacketSink::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minDepth,
                             float maxDepth) const {
    RenderPackets::WriteSetViewport(*writer, static_cast<uint32_t>(x), static_cast<uint32_t>(y),
                                    static_cast<uint32_t>(width), static_cast<uint32_t>(height), minDepth, maxDepth);
}

void PacketSink::SetVertexConstants(uint32_t firstRegister, const float* data, uint32_t count) const {
    if (count == 1) {
        RenderPackets::WriteSetVertexConstant(*writer, firstRegister, data);
    } else {
        RenderPackets::WriteSetVertexConstants(*writer, firstRegister, data, count);
    }
}

void PacketSink::SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count) const {
    if (count == 1) {
        RenderPackets::WriteSetPixelConstant(*writer, firstRegister, data);
    } else {
        RenderPackets::WriteSetPixelConstants(*writer, firstRegister, data, count);
    }
}

void PacketSink::SetVertexIntConstants(uint32_t firstRegister, const int32_t* data, uint32_t count) const {
    RenderPackets::WriteSetVertexIntConstants(*writer, firstRegister, data, count);
}

void PacketSink::SetPixelShaderResource(uint32_t slot, GpuObject* object) const {
    RenderPackets::WriteSetShaderResource(*writer, PacketStage::kPixel, slot, object);
}

void PacketSink::DrawUser(uint32_t topology, uint32_t primitiveCount, const void* vertices, uint32_t stride) const {
    RenderPackets::WriteDrawUser(*writer, topology, primitiveCount, stride, vertices);
}

void PacketSink::FillRect(const float rect[4], uint32_t colour) const {
    auto* vertices = static_cast<float*>(writer->AllocateAligned(64, 16));
    if (vertices == nullptr) {
        return;
    }
    const float colourBits = std::bit_cast<float>(colour);
    const float corners[4][2] = {{rect[0], rect[1]}, {rect[2], rect[1]}, {rect[0], rect[3]}, {rect[2], rect[3]}};
    for (int i = 0; i < 4; ++i) {
        const float vertex[4] = {corners[i][0], corners[i][1], 0.0f, colourBits};
        std::memcpy(vertices + i * 4, vertex, sizeof(vertex));
    }
    RenderPackets::WriteDrawUser(*writer, DrawTopology::kTriangleStrip, 2, 16, vertices);
}

void PacketSink::DrawTexturedRect(const float rect[4], const float texRect[4], uint32_t colour) const {
    auto* vertices = static_cast<float*>(writer->AllocateAligned(96, 16));
    if (vertices == nullptr) {
        return;
    }
    const float colourBits = std::bit_cast<float>(colour);
    const float corners[4][4] = {{rect[0], rect[1], texRect[0], texRect[1]},
                                 {rect[2], rect[1], texRect[2], texRect[1]},
                                 {rect[0], rect[3], texRect[0], texRect[3]},
                                 {rect[2], rect[3], texRect[2], texRect[3]}};
    for (int i = 0; i < 4; ++i) {
        const float vertex[6] = {corners[i][0], corners[i][1], 0.0f, colourBits, corners[i][2], corners[i][3]};
        std::memcpy(vertices + i * 6, vertex, sizeof(vertex));
    }
    RenderPackets::WriteDrawUser(*writer, DrawTopology::kTriangleStrip, 2, 24, vertices);
}

// ---------------------------------------------------------------------------------------------
// RenderCommandContext

RenderCommandContext::State::State() {
    blendWords.fill(BlendWord::kDisabled);
    colourWriteMasks.fill(15);
    layerTable.fill(-1);
    for (size_t i = 0; i < std::size(kBaseLayers); ++i) {
        layerTable[i] = kBaseLayers[i];
    }
}

RenderCommandContext::~RenderCommandContext() {
    Release();
}

int32_t RenderCommandContext::Initialize() {
    if (m_keyWord != nullptr) {
        return 0;
    }
    m_keyWord = static_cast<uint32_t*>(Allocate(sizeof(uint32_t), 16, 0, -1, 0));
    if (m_keyWord == nullptr) {
        return -6;
    }
    *m_keyWord = 0;
    return 0;
}

void RenderCommandContext::Release() {
    m_writer = nullptr;
    m_sink = PacketSink{};
    m_forwarding.SetInner(nullptr);
    Free(m_keyWord);
    m_keyWord = nullptr;
}

int32_t RenderCommandContext::CreateWriter() {
    m_writer = nullptr;
    m_sink = PacketSink{};
    if (CreatePoolWriter(m_forwarding) != 0) {
        return -6;
    }
    if (Initialize() != 0) {
        m_forwarding.SetInner(nullptr);
        return -6;
    }
    m_writer = &m_forwarding;
    m_sink = PacketSink{m_keyWord, m_writer};
    return 0;
}

int32_t RenderCommandContext::AttachWriter(std::unique_ptr<CommandWriter> inner) {
    m_writer = nullptr;
    m_sink = PacketSink{};
    const bool attach = inner != nullptr;
    m_forwarding.SetInner(std::move(inner));
    if (!attach) {
        return 0;
    }
    if (Initialize() != 0) {
        m_forwarding.SetInner(nullptr);
        return -6;
    }
    m_writer = &m_forwarding;
    m_sink = PacketSink{m_keyWord, m_writer};
    return 0;
}

void RenderCommandContext::SetDepthState(int32_t test, int32_t write) {
    m_state.depthTest = test;
    m_state.depthWrite = write;
    ReapplyDepthState();
}

void RenderCommandContext::ReapplyDepthState() {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetDepthTest(*m_writer, static_cast<uint32_t>(m_state.depthTest));
    RenderPackets::WriteSetDepthWrite(*m_writer, static_cast<uint32_t>(m_state.depthWrite));
}

void RenderCommandContext::SetStencilTest(int32_t on) {
    m_state.stencilTest = on;
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetStencilTest(*m_writer, static_cast<uint32_t>(on));
}

void RenderCommandContext::SetStencilFunc(int32_t reference, int32_t function, uint32_t readMask, uint32_t writeMask) {
    m_state.stencilReference = reference;
    m_state.stencilFunction = function;
    m_state.stencilReadMask = readMask;
    m_state.stencilWriteMask = writeMask;
    ReapplyStencilFunc();
}

void RenderCommandContext::ReapplyStencilFunc() {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetStencilFunc(*m_writer, static_cast<uint32_t>(m_state.stencilFunction),
                                       static_cast<uint32_t>(m_state.stencilReference), m_state.stencilReadMask);
    RenderPackets::WriteSetStencilWriteMask(*m_writer, m_state.stencilWriteMask);
}

void RenderCommandContext::SetStencilOps(int32_t fail, int32_t depthFail, int32_t pass) {
    m_state.stencilFail = fail;
    m_state.stencilDepthFail = depthFail;
    m_state.stencilPass = pass;
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetStencilOps(*m_writer, static_cast<uint32_t>(fail), static_cast<uint32_t>(depthFail),
                                      static_cast<uint32_t>(pass));
}

void RenderCommandContext::SetBlend(uint32_t targetIndex, uint32_t blendWord) {
    m_state.blendWords[targetIndex % kTargetCount] = blendWord;
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetBlend(*m_writer, targetIndex, blendWord);
}

void RenderCommandContext::ReapplyBlend() {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetBlend(*m_writer, 0, m_state.blendWords[0]);
}

void RenderCommandContext::SetAlphaTest(int32_t function, int32_t reference) {
    m_state.alphaTestFunction = function;
    m_state.alphaReference = reference;
    ReapplyAlphaTest();
    RefreshAlphaReference();
}

void RenderCommandContext::ReapplyAlphaTest() {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetAlphaTest(*m_writer, static_cast<uint32_t>(m_state.alphaTestFunction),
                                     static_cast<uint32_t>(m_state.alphaReference));
}

void RenderCommandContext::EnableAlphaTest(int32_t on) {
    m_state.alphaTestEnabled = on;
    RefreshAlphaReference();
}

void RenderCommandContext::RefreshAlphaReference() {
    constexpr float kInverse255 = 1.0f / 255.0f;
    const float value[4] = {m_state.alphaTestEnabled != 0 ? static_cast<float>(m_state.alphaReference) * kInverse255
                                                          : 0.0f,
                            0.0f, 0.0f, 0.0f};
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetPixelConstant(*m_writer, kAlphaReferenceRegister, value);
}

void RenderCommandContext::SetColorWriteMask(uint32_t mask) {
    m_state.colourWriteMasks[1] = mask;
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetColorWriteMask(*m_writer, 1, mask);
}

void RenderCommandContext::SetCullMode(int32_t mode) {
    m_state.cullMode = mode;
    ReapplyCullMode();
}

void RenderCommandContext::ReapplyCullMode() {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetCullMode(*m_writer, static_cast<uint32_t>(m_state.cullMode));
}

void RenderCommandContext::BindBackBuffer() {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetViewTargets(*m_writer, 0);
}

uint32_t RenderCommandContext::PackedKey() const {
    return SortKey::Pack(m_state.pass, m_state.layer, m_state.group, m_state.order);
}

void RenderCommandContext::OpenBlock(uint32_t key) {
    if (m_writer == nullptr) {
        return;
    }
    *m_keyWord = key;
    RenderPackets::WriteEndBlock(*m_writer);
    m_writer->BeginBlock(key);
}

void RenderCommandContext::ApplyState() {
    OpenBlock(PackedKey());
}

void RenderCommandContext::PushState() {
    if (m_stackDepth < kMaxStackDepth) {
        m_keyStack[m_stackDepth] = PackedKey();
        ++m_stackDepth;
    }
}

void RenderCommandContext::PopState() {
    if (m_stackDepth > 0) {
        --m_stackDepth;
    }
    const uint32_t key = m_keyStack[m_stackDepth];
    if (m_keyWord != nullptr) {
        *m_keyWord = key;
    }
    const SortKey fields = SortKey::Unpack(key);
    m_state.pass = fields.pass;
    m_state.layer = fields.layer;
    m_state.group = fields.group;
    m_state.order = fields.order;
}

void RenderCommandContext::SetAllBlends(uint32_t blendWord) {
    for (uint32_t target = 0; target < kTargetCount; ++target) {
        SetBlend(target, blendWord);
    }
}

void RenderCommandContext::ResetPassState(uint32_t pass, uint32_t layer) {
    const int32_t depthTest = m_state.depthTest;
    const int32_t depthWrite = m_state.depthWrite;
    struct Step {
        uint32_t group;
        uint32_t order;
        uint32_t blendWord;
    };
    constexpr Step kSteps[] = {
        {BlendGroup::kOpaque, 0, BlendWord::kDisabled},
        {BlendGroup::kAlphaBlend, 0, BlendWord::kAlphaBlend},
        {BlendGroup::kAdditive, 0, BlendWord::kAdditive},
        {BlendGroup::kSubtractive, 0, BlendWord::kSubtractive},
        {BlendGroup::kSubtractive, kStateRestoreOrder, BlendWord::kDisabled},
    };
    m_state.pass = pass;
    m_state.layer = layer;
    for (const Step& step : kSteps) {
        m_state.group = step.group;
        m_state.order = step.order;
        ApplyState();
        SetAllBlends(step.blendWord);
        if (step.group == BlendGroup::kAdditive || step.group == BlendGroup::kSubtractive) {
            const bool restore = step.order == kStateRestoreOrder;
            SetDepthState(depthTest, restore ? depthWrite : 0);
        }
    }
    m_state.pass = 0;
    m_state.layer = static_cast<uint32_t>(m_state.layerTable[0]);
    m_state.group = 0;
    m_state.order = 0;
    ApplyState();
}

void RenderCommandContext::BeginBlock(uint32_t key) {
    if (m_writer == nullptr) {
        return;
    }
    *m_keyWord = key;
    m_writer->BeginBlock(key);
}

void RenderCommandContext::BeginFrame() {
    if (m_writer == nullptr) {
        return;
    }
    BeginBlock(0);
    for (uint32_t pass = 0; pass < 4; ++pass) {
        ResetPassState(pass, static_cast<uint32_t>(m_state.layerTable[0]));
    }
}

void RenderCommandContext::EndFrame() {
    if (m_writer != nullptr) {
        if (m_writer == nullptr) {
            return;
        }
        RenderPackets::WriteEndBlock(*m_writer);
    }
    m_stackDepth = 0;
}

void RenderCommandContext::ResetToDefaults() {
    m_state = State();
}

void RenderCommandContext::Draw(uint32_t topology, uint32_t primitiveCount, const void* vertices, uint32_t stride) {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteDrawUser(*m_writer, topology, primitiveCount, stride, vertices);
}

void RenderCommandContext::DrawIndexed(uint32_t topology, uint32_t vertexCount, uint32_t primitiveCount,
                                       const uint16_t* indices, const void* vertices, uint32_t stride) {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteDrawIndexedUser(*m_writer, topology, primitiveCount, stride, vertexCount, indices, vertices);
}

void RenderCommandContext::DrawIndexedBuffers(uint32_t topology, uint32_t vertexCount, uint32_t primitiveCount) {
    if (m_writer == nullptr) {
        return;
    }
    RenderPackets::WriteDrawIndexed(*m_writer, topology, primitiveCount, 0, vertexCount, 0);
}

void RenderCommandContext::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height, float minDepth,
                                       float maxDepth) {
    if (m_writer != nullptr) {
        GetSink().SetViewport(x, y, width, height, minDepth, maxDepth);
    }
}

void RenderCommandContext::ClearTarget(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
    if (m_writer != nullptr) {
        GetSink().ClearTarget(flags, colour, depth, stencil);
    }
}

void RenderCommandContext::WriteRaw(PacketOpcode opcode, const uint64_t* fields, uint32_t count) {
    if (m_writer == nullptr) {
        return;
    }
    uint64_t* packet = m_writer->Allocate(count + 1u, 8);
    if (packet == nullptr) {
        return;
    }
    packet[0] = opcode == PacketOpcode::EndBlock ? kEndBlockHeader : EncodePacketHeader(opcode, count + 1u);
    for (uint32_t i = 0; i < count; ++i) {
        packet[i + 1] = fields[i];
    }
}

int32_t RenderCommandContext::IsVisible(Vector4* work, const Matrix44& view, const Matrix44& world,
                                       const ViewFrustum& frustum, const ViewBounds& bounds) {
    return TestBoundsInView(work, world, view, frustum, bounds) != 0 ? 1 : 0;
}

void RenderCommandContext::GetWorldTransform(ViewState& state, Matrix44* out) {
    GetWorldViewProjectionTransposed(state, out);
}

void RenderCommandContext::BindTargetTexture(Kestra::EmDrawContext& context) {
    RenderTargetTable* targets = RenderManager::GetInstance().GetRenderTargetTable();
    if (context.targetTextureHandle == 0 || targets == nullptr) {
        return;
    }
    targets->BindTexture(context, context.targetTextureSlot, context.targetTextureHandle);
}

} // namespace Vantor
