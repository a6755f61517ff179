#pragma once
// A textured rectangle of the menus: position, size, a scale about its centre and an offset, four
// corner colours and texture coordinates, one sampler state, and a borrowed texture pack whose
// texture it shows (optionally through a mask pack, or clipped). Owners write the geometry fields and
// then call UpdateCorners. Main thread only.

#include "game/menu/widgets/MenuDrawLayers.h"

#include <cstdint>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk::Menu {

class MenuQuadSprite : public DrawItem {
public:
    // Techniques of the three looks: the built-in decal technique, and two the shader package defines.
    static constexpr int32_t kDecalTechnique = 56;
    static constexpr const char* kMaskedTechnique = "MaskedTex";
    static constexpr const char* kClipTechnique = "ClipRectC1";

    MenuQuadSprite(float x, float y, float width, float height, uint32_t colour, Vantor::TexturePack* pack);
    ~MenuQuadSprite() override;

    // Recomputes the four corners from position, size, scale and offset.
    void UpdateCorners();
    // Records the quad into the context (layer and argument are not used).
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer, int32_t argument) override;
    void SetColor(uint32_t colour);

    Vantor::TexturePack* texturePack; // borrowed
    Vantor::TexturePack* maskPack = nullptr; // borrowed
    bool clip = false;
    float x;
    float y;
    float width;
    float height;
    float corner[4][4] = {}; // top-left, top-right, bottom-left, bottom-right: x, y, z
    float uv[4][4] = {};
    uint32_t colour[4] = {};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int32_t samplerHandle = -1;
    int32_t textureIndex = 0;
    int32_t maskIndex = 0;
};

} // namespace Vantor::Velk::Menu
