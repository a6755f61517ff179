#include "engine/graphics/SpriteMaterial.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SamplerStatePool.h"

#include <cstring>
#include <limits>

namespace Vantor {

namespace {

constexpr int32_t kSpriteAlphaOff = 256;
constexpr int32_t kSpriteAlphaGreater = 5;
constexpr int32_t kSpriteAlphaAlways = 8;

// Bit `bit` from a field with a value in column 0 or column 1; anything else marks the code invalid.
uint32_t EncodeSpriteSamplerBit(int32_t value, int32_t column0, int32_t column1, uint32_t bit) {
    if (value == column0) {
        return 0;
    }
    if (value == column1) {
        return 1u << bit;
    }
    return SpriteSampler::kInvalid;
}


} // namespace

uint32_t EncodeSpriteSampler(const SpriteSamplerFields& fields) {
    using namespace SpriteSampler;
    uint32_t code = 0;
    code |= EncodeSpriteSamplerBit(fields.addressU, kAddressWrap, kAddressClamp, 0);
    code |= EncodeSpriteSamplerBit(fields.addressV, kAddressWrap, kAddressClamp, 1);
    code |= EncodeSpriteSamplerBit(fields.minFilter, kFilterPoint, kFilterLinear, 2);
    code |= EncodeSpriteSamplerBit(fields.magFilter, kFilterPoint, kFilterLinear, 3);
    code |= fields.mipFilter == kFilterNone ? 0u : kInvalid;
    return code;
}

SpriteSamplerFields DecodeSpriteSampler(uint32_t code) {
    using namespace SpriteSampler;
    SpriteSamplerFields fields;
    fields.addressU = (code & 1u) != 0 ? kAddressClamp : kAddressWrap;
    fields.addressV = (code & 2u) != 0 ? kAddressClamp : kAddressWrap;
    fields.minFilter = (code & 4u) != 0 ? kFilterLinear : kFilterPoint;
    fields.magFilter = (code & 8u) != 0 ? kFilterLinear : kFilterPoint;
    fields.mipFilter = (code & 16u) != 0 ? -1 : kFilterNone;
    return fields;
}

SpriteMaterial SpriteMaterial::Neutral() {
    SpriteMaterial neutral;
    neutral.texture = nullptr;
    neutral.blend = 0xFFFFFFFFu;
    neutral.technique = -1;
    neutral.addressU = neutral.addressV = neutral.minFilter = neutral.magFilter = neutral.mipFilter = 0xFF;
    neutral.alphaReference = static_cast<uint32_t>(-2);
    neutral.sampler = GpuHandle::kNone;
    for (float& element : neutral.matrix) {
        element = std::numeric_limits<float>::quiet_NaN();
    }
    return neutral;
}

bool SpriteMaterial::DrawsLike(const SpriteMaterial& other) const {
    if (GetTexture() != other.GetTexture() || technique != other.technique || addressU != other.addressU ||
        addressV != other.addressV || blend != other.blend || minFilter != other.minFilter ||
        magFilter != other.magFilter || mipFilter != other.mipFilter || alphaReference != other.alphaReference ||
        sampler != other.sampler) {
        return false;
    }
    // Every element compared as a float (a NaN never matches, -0 matches 0), without an early exit:
    // an integer mismatch mask lets the compiler compare four lanes at a time.
    uint32_t mismatch = 0;
    for (int i = 0; i < 16; ++i) {
        mismatch |= static_cast<uint32_t>(matrix[i] != other.matrix[i]);
    }
    return mismatch == 0;
}

void SpriteMaterial::Bind(Kestra::EmDrawContext& context) const {
    const SpriteMaterial neutral = Neutral();
    // The texture step runs whenever there is no texture holder to compare with.
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    if (texture == nullptr) {
        RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, 0, nullptr);
    }
    BindChanges(context, &neutral);
}

void SpriteMaterial::BindChanges(Kestra::EmDrawContext& context, const SpriteMaterial* previous) const {
    RenderCommandContext& commands = context.commandContext;
    CommandWriter* writer = commands.GetWriter();
    if (writer == nullptr) {
        return;
    }
    const SpriteMaterial neutral = previous == nullptr ? Neutral() : SpriteMaterial();
    const SpriteMaterial& before = previous != nullptr ? *previous : neutral;
    if (before.texture != texture) {
        if (texture == nullptr) {
            RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, 0, nullptr);
        } else if (*texture != nullptr) {
            RenderPackets::WriteSetShaderResource(*writer, PacketStage::kPixel, 0, *texture);
        }
    }
    if (texture != nullptr &&
        (before.addressU != addressU || before.addressV != addressV || before.minFilter != minFilter ||
         before.magFilter != magFilter || before.mipFilter != mipFilter || before.sampler != sampler)) {
        BindSampler(context);
    }
    if (before.blend != blend) {
        commands.SetBlend(0, blend);
    }
    if (before.technique != technique) {
        TechniqueRegistry::GetInstance().Bind(context, technique);
    }
    if (before.alphaReference != alphaReference) {
        const bool on = alphaReference < static_cast<uint32_t>(kSpriteAlphaOff);
        commands.EnableAlphaTest(on ? 1 : 0);
        commands.SetAlphaTest(on ? kSpriteAlphaGreater : kSpriteAlphaAlways,
                              on ? static_cast<int32_t>(alphaReference) : 0);
        commands.RefreshAlphaReference();
        const RenderCommandContext::State& state = commands.GetState();
        commands.SetAlphaTest(state.alphaTestFunction, state.alphaReference);
    }
    if (std::memcmp(before.matrix, matrix, sizeof(matrix)) != 0) {
        float offset[16];
        ApplyHalfPixelOffset(offset, matrix);
        commands.GetSink().SetVertexConstants(0, offset, 4);
    }
}

void SpriteMaterial::BindSampler(Kestra::EmDrawContext& context) const {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    if (pool == nullptr) {
        return;
    }
    if (sampler != GpuHandle::kNone) {
        pool->Bind(context, 0, sampler);
        return;
    }
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    if (renderer.IsSamplerTableReady() == 0) {
        return;
    }
    const uint32_t code = EncodeSpriteSampler(GetSamplerFields());
    if ((code & SpriteSampler::kInvalid) != 0) {
        return;
    }
    pool->Bind(context, 0, renderer.GetSampler(static_cast<int32_t>(code)));
}

void SpriteMaterial::ReleaseSampler() {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    if (sampler != GpuHandle::kNone && pool != nullptr) {
        pool->Release(sampler);
        sampler = GpuHandle::kNone;
    }
}

void ApplyHalfPixelOffset(float out[16], const float in[16]) {
    const RenderManager& manager = RenderManager::GetInstance();
    const auto width = static_cast<uint32_t>(manager.GetWidth());
    const auto height = static_cast<uint32_t>(manager.GetHeight());
    Matrix44 m;
    std::memcpy(&m.m[0][0], in, sizeof(m.m));
    m = m.Transpose();
    Matrix44::Translate(&m, m, width != 0 ? -1.0f / static_cast<float>(width) : 0.0f,
                        height != 0 ? 1.0f / static_cast<float>(height) : 0.0f, 0.0f);
    m = m.Transpose();
    std::memcpy(out, &m.m[0][0], sizeof(m.m));
}

void SpriteQuad::Reset() {
    static constexpr float kCornerUv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i] = SpriteVertex();
        vertices[i].u = kCornerUv[i][0];
        vertices[i].v = kCornerUv[i][1];
    }
    extra[0] = extra[1] = 0;
}

void SpriteQuad::Draw(Kestra::EmDrawContext& context) const {
    CommandWriter* writer = context.commandContext.GetWriter();
    if (writer == nullptr) {
        return;
    }
    void* memory = writer->AllocateAligned(sizeof(vertices), 16);
    if (memory == nullptr) {
        return;
    }
    std::memcpy(memory, vertices, sizeof(vertices));
    context.commandContext.Draw(DrawTopology::kTriangleStrip, 2, memory, sizeof(SpriteVertex));
}

} // namespace Vantor
