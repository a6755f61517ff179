#include "engine/graphics/SpriteDrawState.h"

#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/SamplerStatePool.h"

#include <cstring>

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

void BindSpriteTechnique(CommandWriter& writer, int32_t index) {
    const Technique* technique = TechniqueRegistry::GetInstance().GetTechnique(index);
    if (technique == nullptr) {
        return;
    }
    if (technique->vertexShader != nullptr && technique->vertexShader->shader != nullptr) {
        RenderPackets::WriteSetVertexShader(writer, technique->vertexShader->shader);
    }
    if (technique->pixelShader != nullptr && technique->pixelShader->shader != nullptr) {
        RenderPackets::WriteSetPixelShader(writer, technique->pixelShader->shader);
    }
}

void BindSpriteSampler(Kestra::EmDrawContext& context, const SpriteDrawState& state) {
    SamplerStatePool* pool = SamplerStatePool::GetInstance();
    if (pool == nullptr) {
        return;
    }
    uint32_t handle = state.sampler;
    if (handle == GpuHandle::kNone) {
        const uint32_t code = EncodeSpriteSampler(state.GetSamplerFields());
        if ((code & SpriteSampler::kInvalid) != 0) {
            return;
        }
        handle = SpriteRenderer::GetInstance().GetSampler(static_cast<int32_t>(code));
    }
    pool->Bind(context, 0, handle);
}

bool SameSpriteSampler(const SpriteDrawState& a, const SpriteDrawState& b) {
    return a.addressU == b.addressU && a.addressV == b.addressV && a.minFilter == b.minFilter &&
           a.magFilter == b.magFilter && a.mipFilter == b.mipFilter && a.sampler == b.sampler;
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

bool SpriteDrawState::DrawsLike(const SpriteDrawState& other) const {
    if (texture != other.texture || technique != other.technique || addressU != other.addressU ||
        addressV != other.addressV || blend != other.blend || minFilter != other.minFilter ||
        magFilter != other.magFilter || mipFilter != other.mipFilter || alphaReference != other.alphaReference) {
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        if (!(matrix[i] == other.matrix[i])) {
            return false;
        }
    }
    return true;
}

void SpriteDrawState::Apply(Kestra::EmDrawContext& context, const SpriteDrawState* previous) const {
    RenderCommandContext& commands = context.commandContext;
    CommandWriter* writer = commands.GetWriter();
    if (writer == nullptr) {
        return;
    }
    if (previous == nullptr || previous->texture != texture) {
        if (texture != nullptr) {
            RenderPackets::WriteSetShaderResource(*writer, PacketStage::kPixel, 0, texture);
        } else {
            RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, 0, nullptr);
        }
    }
    if (previous == nullptr || !SameSpriteSampler(*previous, *this)) {
        BindSpriteSampler(context, *this);
    }
    if (previous == nullptr || previous->blend != blend) {
        commands.SetBlend(0, blend);
    }
    if (previous == nullptr || previous->technique != technique) {
        BindSpriteTechnique(*writer, technique);
    }
    if (previous == nullptr || previous->alphaReference != alphaReference) {
        const bool on = alphaReference < static_cast<uint32_t>(kSpriteAlphaOff);
        commands.EnableAlphaTest(on ? 1 : 0);
        commands.SetAlphaTest(on ? kSpriteAlphaGreater : kSpriteAlphaAlways,
                              on ? static_cast<int32_t>(alphaReference) : 0);
    }
    if (previous == nullptr || std::memcmp(previous->matrix, matrix, sizeof(matrix)) != 0) {
        commands.GetSink().SetVertexConstants(0, matrix, 4);
    }
}

} // namespace Vantor
