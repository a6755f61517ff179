#pragma once
// A menu element that shows one picture: a 2D layout animation (from a layout file and a texture file,
// a face sprite, or a registered sprite sheet) or a textured quad (from an image file or an outside
// texture pack). It loads its sources through the sprite-sheet cache and keeps position, scale,
// colour, visibility and draw layer, so these can be set before the picture exists. Main thread only.

#include "game/menu/widgets/MenuElement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {
class FaceSpriteRequest;
class FileHandle;
class LayoutAnimSlot;
class LayoutFileResource;
} // namespace Vantor::Velk

namespace Vantor::Velk::Menu {

class MenuQuadSprite;

class MenuSpriteObject final : public MenuElement {
public:
    enum Kind : int32_t { KindLayoutFiles = 0, KindSpriteSheet = 1, KindImageFile = 2, KindTexturePack = 3 };

    // A layout file with its texture file.
    MenuSpriteObject(std::string layoutFile, std::string textureFile, int32_t scene);
    // A layout file whose textures come from a face sprite (owned).
    MenuSpriteObject(std::string layoutFile, FaceSpriteRequest* faceSprite, int32_t scene);
    // A scene of a registered sprite sheet (sheet id 0: the sheet named by `sheetName`).
    MenuSpriteObject(int64_t sheetId, int32_t layoutFileIndex, int32_t scene, bool usePatternFrame);
    // An image file shown as a quad.
    MenuSpriteObject(std::string imageFile, float quadX, float quadY, float quadWidth, float quadHeight);
    // An outside texture pack (not owned) shown as a 48 x 48 quad at (0, 0).
    explicit MenuSpriteObject(Vantor::TexturePack* pack);
    ~MenuSpriteObject() override;

    void StartLoad() override;
    bool IsReady() override;
    void Build() override;
    void Open() override;
    void Update() override;
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer) override;
    // Its layer: it draws only there.
    int32_t GetSoleDrawLayer() const override { return layer; }

    void SetPosition(float x, float y, float z);
    void SetScale(float x, float y);
    void SetVisible(bool on);
    void SetColor(uint32_t value);
    // Only with usePatternFrame set and not an input icon.
    void SetPatternFrame(float frame);
    void ResetAnim();
    bool IsAnimFinished() const;

    LayoutAnimSlot* GetSlot() const { return animSlot.get(); }
    MenuQuadSprite* GetQuad() const { return quad.get(); }
    bool IsBuilt() const { return built; }
    // The sheet id drawn: the given one, or the sheet handle's.
    int32_t GetDrawnSheetId() const;

    std::string layoutFileName;
    std::string textureFileName;
    std::string sheetName;
    std::string imageFileName;
    uint32_t layoutHandle = 0;
    uint32_t textureHandle = 0;
    uint32_t imageHandle = 0;
    uint32_t sheetHandle = 0;
    FileHandle* layoutSource = nullptr; // not owned
    FileHandle* textureSource = nullptr;
    FileHandle* imageSource = nullptr;
    int64_t sheetId = 0;
    FaceSpriteRequest* faceSprite = nullptr;   // owned
    Vantor::TexturePack* texturePack = nullptr; // owned except for KindTexturePack
    std::unique_ptr<LayoutAnimSlot> animSlot;
    int32_t scene = 0;
    int32_t layoutFileIndex = 0;
    Kind kind;
    float quadX = 0.0f;
    float quadY = 0.0f;
    float quadWidth = 0.0f;
    float quadHeight = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    std::unique_ptr<MenuQuadSprite> quad;
    bool releaseHandles = false;
    bool visible = true;
    bool built = false;
    int32_t layer = 2;
    float patternFrame = 0.0f;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float scale[2] = {1.0f, 1.0f};
    bool usePatternFrame = true;
    bool inputIcon = false;

private:
    void BuildLayoutKind();
    void BuildQuadKind();
    void ApplyCommon();
    // The scale into the animation record.
    void ApplyAnimScale();

    std::unique_ptr<LayoutFileResource> m_layout; // the checked layout of the layout kinds
};

} // namespace Vantor::Velk::Menu
