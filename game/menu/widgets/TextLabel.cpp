#include "game/menu/widgets/TextLabel.h"

#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/MessageTable.h"
#include "game/resource/TextStyle.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

void TextLabel::Bind(TextLabelRegistry* newRegistry, const std::string& newName, std::string_view newText,
                     const TextStyle& style) {
    if (registry != nullptr) {
        registry->Remove(name);
    }
    registry = newRegistry;
    name = newName;
    text.assign(newText);
    alignment = style.alignment;
    std::copy(style.baseCell, style.baseCell + 4, glyphSize);
    std::copy(style.rubyCell, style.rubyCell + 4, rubySize);
    advance = style.pitch;
    rubyOffset = style.rubyOffset;
    linePitch = style.linePitch;
    screen = 0;
}

void TextLabel::Place(const float given[4]) {
    std::copy(given, given + 4, position);
    if (alignment == 0) {
        position[0] -= glyphSize[0] * 0.5f;
    } else if (alignment == 2) {
        position[0] += glyphSize[0] * 0.5f;
    }
    position[1] -= glyphSize[1];
    if (rubyOffset >= 0.0f) {
        position[1] += rubySize[1] - rubyOffset;
    }
}

void TextLabel::Setup(TextLabelRegistry* newRegistry, const std::string& newName, std::string_view newText,
                      const float given[4], const TextStyle& style, float blue) {
    Bind(newRegistry, newName, newText, style);
    const float white[4] = {1.0f, 1.0f, blue, 1.0f};
    std::copy(white, white + 4, colour);
    styleIndex = -1;
    maxWidth = 0.0f;
    Place(given);
}

void TextLabel::SetupFromStyle(TextLabelRegistry* newRegistry, const std::string& newName, std::string_view newText,
                               const float given[4], int32_t newStyleIndex) {
    const TextStyle* style = TextStyleTable::Get(newStyleIndex);
    if (style == nullptr) {
        return;
    }
    Bind(newRegistry, newName, newText, *style);
    std::fill(colour, colour + 4, 1.0f);
    styleIndex = newStyleIndex;
    Place(given);
}

void TextLabel::SetupStyled(TextLabelRegistry* newRegistry, const std::string& newName, std::string_view newText,
                            int32_t newStyleIndex, const float given[4], const uint8_t byteColour[4]) {
    const TextStyle* style = TextStyleTable::Get(newStyleIndex);
    if (style == nullptr) {
        return;
    }
    Bind(newRegistry, newName, newText, *style);
    colour[0] = static_cast<float>(byteColour[2]) / 255.0f;
    colour[1] = static_cast<float>(byteColour[1]) / 255.0f;
    colour[2] = static_cast<float>(byteColour[0]) / 255.0f;
    colour[3] = static_cast<float>(byteColour[3]) / 255.0f;
    styleIndex = newStyleIndex;
    Place(given);
}

void TextLabel::Apply() {
    if (registry == nullptr) {
        return;
    }
    const bool japanese = MessageTable::GetInstance().language == static_cast<int32_t>(Language::Japanese);
    float drawnGlyph[4];
    std::copy(glyphSize, glyphSize + 4, drawnGlyph);
    float drawnAdvance = advance;
    if (japanese && maxWidth > 0.0f) {
        const float width = MeasureText(text, glyphSize, advance, rubySize, linePitch);
        if (width > maxWidth) {
            const float squeeze = maxWidth / width;
            for (float& value : drawnGlyph) {
                value *= squeeze;
            }
            drawnAdvance *= squeeze;
        }
    }
    registry->SetLabel(name, text, screen, alignment, position, drawnGlyph, drawnAdvance, rubySize, rubyOffset,
                       linePitch, colour);
    if (!japanese) {
        registry->SetMaxWidth(name, static_cast<int16_t>(static_cast<int32_t>(maxWidth)));
    }
}

void TextLabel::SetPosition(const float given[4]) {
    Place(given);
    if (shown != 0) {
        Apply();
    } else if (registry != nullptr) {
        registry->Remove(name);
    }
}

void TextLabel::Reset() {
    if (registry != nullptr) {
        registry->Remove(name);
    }
    registry = nullptr;
    name.clear();
    text.clear();
    screen = 0;
    alignment = 0;
    std::fill(position, position + 4, 0.0f);
    std::fill(glyphSize, glyphSize + 4, 0.0f);
    advance = 0.0f;
    std::fill(rubySize, rubySize + 4, 0.0f);
    rubyOffset = -1.0f;
    linePitch = -1.0f;
    std::fill(colour, colour + 4, 1.0f);
    maxWidth = 0.0f;
    styleIndex = -1;
}

} // namespace Vantor::Velk::Menu
