#pragma once
// A menu button that owns a sprite object and a text: it plays one state animation of its sprite per
// button state (show, select, decide, deselect, hide), hit-tests on the sprite's shape and queues its
// text on the sprite's layer at a scene's stored position. Main thread only.

#include "game/menu/widgets/MenuButton.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk::Menu {

class MenuSpriteObject;

class MenuSpriteButton : public MenuButton {
public:
    struct StateAnim {
        float from = 0.0f;
        float to = 0.0f;
        bool loop = false;
        bool hideWhenDone = false;
        bool thenLoop = false;
        float loopFrom = 0.0f;
        float loopTo = 0.0f;
    };
    enum StateIndex : int32_t { kShow = 0, kSelect = 1, kDecide = 2, kDeselect = 3, kHide = 4 };

    static constexpr uint32_t kSelectedColour = 0xFFFFFFFFu;
    static constexpr uint32_t kDeselectedColour = 0xFF808080u;

    MenuSpriteButton(int64_t sheetId, int32_t layoutFileIndex, int32_t scene, std::string text,
                     int32_t alternateAnchorScene, bool direct, bool usePatternFrame);
    ~MenuSpriteButton() override;

    void StartLoad() override;
    bool IsReady() override;
    void Build() override;
    void Open() override;
    void Update() override;
    void PreDraw() override;
    // The sprite's draw; then the text, queued on every call (on the sprite's layer).
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t layer) override;

    void Show() override;
    void Hide() override;
    void Select() override;
    void Deselect() override;
    void SetDecided() override;
    bool HitTest(float x, float y) override;
    void SetVisible(bool on) override;
    virtual std::array<StateAnim, 5>& GetStateAnims();

    void SetText(std::string value) { text = std::move(value); }
    MenuSpriteObject* GetSprite() const { return sprite.get(); }

    std::string text;
    std::unique_ptr<MenuSpriteObject> sprite;
    int64_t sheetId;
    int32_t layoutFileIndex;
    int32_t anchorScene;
    int32_t alternateAnchorScene;
    bool textShown = true;
    std::array<StateAnim, 5> stateAnims{};
    int32_t textStyle = 22;
    uint32_t textColour = 0xFFFFFFFFu;
    uint32_t inactiveTextColour = 0x55555555u;
    float textOffset[2] = {0.0f, 0.0f};
    float textWidth = 0.0f;

private:
    // The anchor scene's position (x, y) the text is placed at; looked up once per single draw pass.
    struct AnchorLookup {
        uint32_t pass = 0; // 0: none kept
        uint32_t sheetHandle = 0;
        int64_t sheetId = 0;
        int32_t layoutFileIndex = 0;
        int32_t anchorScene = 0;
        int32_t alternateAnchorScene = 0;
        float anchor[2] = {0.0f, 0.0f};
    };
    const float* TextAnchor(uint32_t pass);

    void PlayState(int32_t index);
    void SetSpriteColour(uint32_t colour);

    AnchorLookup m_anchorLookup;
};

} // namespace Vantor::Velk::Menu
