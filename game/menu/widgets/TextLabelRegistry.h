#pragma once
// The text-label registry: named text labels, each drawn on one screen, in the order they were first set.
// The game system owns one from its start to its stop; screens may own their own. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {
class BitmapFont;
}

namespace Vantor::Velk::Menu {

// One registered label.
struct TextLabel {
    std::string name;
    std::u16string text;
    int32_t screen = 0;
    bool drawn = true;    // the draw flag
    int32_t maxWidth = 0; // 0: no limit
    // Placement and look: alignment (0 left, 1 centre, 2 right), the rectangle (x, y, width, height),
    // colour (0xAARRGGBB), font size and line spacing.
    int32_t alignment = 0;
    float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t colour = 0xFFFFFFFFu;
    float size = 0.0f;
    float spacing = 0.0f;
    bool titleStyle = false; // drawn in the title style
    int32_t wrapWidth = 0;   // width at which the text wraps when wrap is set
    bool wrap = false;
    // Styled labels (SetLabelStyled): the text style, the position's z, the colour as four components
    // (alpha, red, green, blue order as given), two font parameters and two draw flags.
    int32_t style = 0;
    float z = 0.0f;
    float colourComponents[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint16_t fontParams[2] = {0, 0};
    uint8_t drawFlags[2] = {0, 0};
};

// Where and how a label is drawn (the arguments of the full SetLabel).
struct TextLabelStyle {
    int32_t alignment = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float size = 0.0f;
    float spacing = 0.0f;
};

class TextLabelRegistry {
public:
    // Sets the label's text and screen, adding the label when the name is new. The returned entry stays
    // valid until the label is removed or the registry cleared.
    TextLabel& SetLabel(const std::string& name, const std::u16string& text, int32_t screen);
    // The same, also placing the label and setting its look.
    TextLabel& SetLabel(const std::string& name, const std::u16string& text, int32_t screen,
                        const TextLabelStyle& style);
    // The same, placing the label at a position (x, y, z) in a text style with four colour components.
    TextLabel& SetLabelStyled(const std::string& name, const std::u16string& text, int32_t screen,
                              const float position[3], int32_t style, const float colour[4]);
    // The label's first font parameter and its first draw flag; nothing for an unknown name.
    void SetFontParams(const std::string& name, uint16_t parameter, uint8_t flag);
    // Draws the labels of the screen whose draw flag is set, in registry order, with the font set by
    // SetFont (nothing is drawn without one). Returns the number of labels that were due.
    int32_t Draw(Vantor::Kestra::EmDrawContext& context, int32_t screen, int32_t drawFlag);
    // The font Draw uses (not owned; null: none).
    void SetFont(Vantor::Velk::BitmapFont* font) { m_font = font; }

    // Nothing for an unknown name.
    void SetText(const std::string& name, const std::u16string& text);
    void SetTitleStyle(const std::string& name, bool on);
    void SetWrap(const std::string& name, int32_t width, bool on);
    // Removes the label; nothing for an unknown name.
    void Remove(const std::string& name);
    void Clear() { m_labels.clear(); }
    // Nothing for an unknown name.
    void SetDrawFlag(const std::string& name, bool drawn);
    void SetMaxWidth(const std::string& name, int32_t width);

    // The label of the name, or null.
    const TextLabel* Find(const std::string& name) const;
    size_t GetCount() const { return m_labels.size(); }
    bool IsEmpty() const { return m_labels.empty(); }

private:
    TextLabel* FindMutable(const std::string& name);

    std::vector<std::unique_ptr<TextLabel>> m_labels; // owned; entries keep their address
    Vantor::Velk::BitmapFont* m_font = nullptr;
};

} // namespace Vantor::Velk::Menu
