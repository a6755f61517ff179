#pragma once
// The handle a menu part keeps for one of its labels: the label's name, text and metrics, placed by its
// own rule (codes 0 and 2 move x by half a glyph; y always moves up by the glyph height and, when the
// ruby offset is not negative, down by ruby height - ruby offset). Setting up a handle writes nothing;
// Apply writes it into its registry. Destroying a handle leaves its label where it is. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor::Velk {
struct TextStyle;
}

namespace Vantor::Velk::Menu {

class TextLabelRegistry;

class TextLabel {
public:
    TextLabel() = default;
    virtual ~TextLabel() = default;

    // Explicit metrics; colour (1, 1, blue, 1).
    void Setup(TextLabelRegistry* registry, const std::string& name, std::string_view text, const float position[4],
               const TextStyle& style, float blue);
    // Metrics of the text style; white.
    void SetupFromStyle(TextLabelRegistry* registry, const std::string& name, std::string_view text,
                        const float position[4], int32_t styleIndex);
    // Metrics of the text style; colour from four bytes blue, green, red, alpha.
    void SetupStyled(TextLabelRegistry* registry, const std::string& name, std::string_view text, int32_t styleIndex,
                     const float position[4], const uint8_t byteColour[4]);
    // Writes the label into its registry (nothing when unbound). In Japanese a text wider than the
    // maximum width is drawn with proportionally smaller glyphs; other languages pass the width on.
    void Apply();
    // Places the label again; applies it while shown, else removes it from the registry.
    void SetPosition(const float position[4]);
    // Removes the label and returns every field to its default.
    void Reset();

    TextLabelRegistry* registry = nullptr;
    uint8_t shown = 1;
    std::string name;
    std::string text;
    int32_t screen = 0;
    int32_t alignment = 0;
    float position[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float glyphSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float advance = 0.0f;
    float rubySize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float rubyOffset = -1.0f;
    float linePitch = -1.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float maxWidth = 0.0f;
    int32_t styleIndex = -1;

private:
    void Bind(TextLabelRegistry* newRegistry, const std::string& newName, std::string_view newText,
              const TextStyle& style);
    void Place(const float given[4]);
};

} // namespace Vantor::Velk::Menu
