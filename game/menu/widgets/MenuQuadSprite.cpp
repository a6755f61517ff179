#include "game/menu/widgets/MenuQuadSprite.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialList.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/TexturePack.h"

#include <cstring>

namespace Vantor::Velk::Menu {

namespace {
constexpr int32_t kQuadMaterial = 4;
constexpr uint32_t kNoSampler = 0xFFFFFFFFu;

struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(QuadVertex) == 24);

// Binds entry `index` of the pack to pixel resource slot `slot` when it has a texture.
void BindPackTexture(Vantor::TexturePack* pack, int32_t index, Vantor::Kestra::EmDrawContext& context,
                     uint32_t slot) {
    if (pack == nullptr || index < 0) {
        return;
    }
    if (const Vantor::Texture* texture = pack->Get(static_cast<uint32_t>(index))) {
        Vantor::Texture::Bind(texture, context, slot);
    }
}
} // namespace

MenuQuadSprite::MenuQuadSprite(float x, float y, float width, float height, uint32_t colour,
                               Vantor::TexturePack* pack)
    : texturePack(pack), x(x), y(y), width(width), height(height) {
    UpdateCorners();
    const float coordinates[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        uv[i][0] = coordinates[i][0];
        uv[i][1] = coordinates[i][1];
        this->colour[i] = colour;
    }
    if (Vantor::SamplerStatePool* pool = Vantor::SamplerStatePool::GetInstance()) {
        // Linear, U and V clamped, W wrapped, comparison "less".
        Vantor::SamplerDescription description = Vantor::LinearClampSamplerDescription();
        description.comparison = 2;
        const uint32_t handle = pool->Create(description);
        samplerHandle = handle == kNoSampler ? -1 : static_cast<int32_t>(handle);
    }
}

MenuQuadSprite::~MenuQuadSprite() {
    if (samplerHandle != -1) {
        if (Vantor::SamplerStatePool* pool = Vantor::SamplerStatePool::GetInstance()) {
            pool->Release(static_cast<uint32_t>(samplerHandle));
        }
        samplerHandle = -1;
    }
}

void MenuQuadSprite::UpdateCorners() {
    const float dx = (width * scaleX - width) * 0.5f;
    const float dy = (height * scaleY - height) * 0.5f;
    const float left = x - dx + offsetX;
    const float right = x + width + dx + offsetX;
    const float top = y - dy + offsetY;
    const float bottom = y + height + dy + offsetY;
    const float points[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        corner[i][0] = points[i][0];
        corner[i][1] = points[i][1];
        corner[i][2] = 0.0f;
    }
}

void MenuQuadSprite::SetColor(uint32_t value) {
    for (uint32_t& c : colour) {
        c = value;
    }
}

void MenuQuadSprite::Draw(Vantor::Kestra::EmDrawContext& context, int32_t, int32_t) {
    Vantor::RenderCommandContext& commands = context.commandContext;
    if (samplerHandle != -1) {
        if (Vantor::SamplerStatePool* pool = Vantor::SamplerStatePool::GetInstance()) {
            pool->Bind(context, 0, static_cast<uint32_t>(samplerHandle));
            pool->Bind(context, 1, static_cast<uint32_t>(samplerHandle));
        }
    }
    context.currentTexturePack = nullptr;

    QuadVertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corner[i][0], corner[i][1], corner[i][2], colour[i], uv[i][0], uv[i][1]};
    }

    CommandWriter* writer = commands.GetWriter();
    if (writer != nullptr) {
        if (Vantor::GpuObject* material = Vantor::MaterialList::GetInstance().Get(kQuadMaterial)) {
            Vantor::RenderPackets::WriteSetInputLayout(*writer, material);
        }
    }
    Vantor::TechniqueRegistry& techniques = Vantor::TechniqueRegistry::GetInstance();
    int32_t technique = kDecalTechnique;
    if (maskPack != nullptr || clip) {
        const int32_t found = techniques.Find(maskPack != nullptr ? kMaskedTechnique : kClipTechnique);
        if (found >= 0) {
            technique = found;
        }
    }
    techniques.Bind(context, technique);

    // Culling off (kept); depth test on, writes off, less-equal; alpha blending on target 0.
    const Vantor::RenderCommandContext::State saved = commands.GetState();
    commands.SetCullMode(0);
    commands.SetDepthState(1, 0);
    commands.GetMutableState().depthFunction = 4;
    if (writer != nullptr) {
        Vantor::RenderPackets::WriteSetDepthFunc(*writer, 4);
    }
    commands.SetBlend(0, Vantor::BlendWord::kAlphaBlend);

    BindPackTexture(texturePack, textureIndex, context, 0);
    if (maskPack != nullptr) {
        BindPackTexture(maskPack, maskIndex, context, 1);
    }
    commands.Draw(Vantor::DrawTopology::kTriangleStrip, 2, vertices, sizeof(QuadVertex));

    commands.SetDepthState(saved.depthTest, saved.depthWrite);
    commands.GetMutableState().depthFunction = saved.depthFunction;
    if (writer != nullptr) {
        Vantor::RenderPackets::WriteSetDepthFunc(*writer, static_cast<uint32_t>(saved.depthFunction));
    }
    commands.SetBlend(0, saved.blendWords[0]);
}

} // namespace Vantor::Velk::Menu
