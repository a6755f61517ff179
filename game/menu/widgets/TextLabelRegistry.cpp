#include "game/menu/widgets/TextLabelRegistry.h"

#include "engine/graphics/GameShaderPack.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/TextLayout.h"
#include "game/resource/TextStyle.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace Vantor::Velk::Menu {

namespace {

constexpr float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};

void Copy4(float* out, const float* in) {
    std::copy(in, in + 4, out);
}

// The style placement of ApplyTextStyleAlignment for a style in the table.
void PlaceForStyle(const TextStyle& style, const float position[4], float out[4]);

} // namespace

TextLabelRegistry::~TextLabelRegistry() = default;

TextLabelEntry* TextLabelRegistry::SetLabel(std::string_view name, std::string_view text, int32_t screen,
                                            int32_t alignment, const float position[4], const float glyphSize[4],
                                            float advance, const float rubySize[4], float rubyOffset,
                                            float linePitch, const float colour[4]) {
    TextLabelEntry* entry = FindOrCreate(name);
    if (entry == nullptr) {
        return nullptr;
    }
    entry->text.assign(text);
    entry->screen = screen;
    entry->alignment = alignment;
    Copy4(entry->position, position);
    Copy4(entry->glyphSize, glyphSize);
    entry->advance = advance;
    Copy4(entry->rubySize, rubySize);
    entry->rubyOffset = rubyOffset;
    entry->linePitch = linePitch;
    Copy4(entry->colour, colour);
    return entry;
}

TextLabelEntry* TextLabelRegistry::SetLabelStyled(std::string_view name, std::string_view text, int32_t screen,
                                                  const float position[4], int32_t styleIndex, float alpha,
                                                  float red, float green, float blue) {
    const TextStyle* style = TextStyleTable::Get(styleIndex);
    if (style == nullptr) {
        return nullptr;
    }
    float placed[4];
    PlaceForStyle(*style, position, placed);
    const float colour[4] = {red, green, blue, alpha};
    TextLabelEntry* entry = SetLabel(name, text, screen, style->alignment, placed, style->baseCell, style->pitch,
                                     style->rubyCell, style->rubyOffset, style->linePitch, colour);
    if (entry != nullptr) {
        entry->styleIndex = styleIndex;
    }
    return entry;
}

TextLabelEntry* TextLabelRegistry::SetLabelStyledLinked(const std::string& name, std::string_view text,
                                                        int32_t screen, int32_t styleIndex, const float* anchor,
                                                        const uint8_t* byteColour) {
    const TextStyle* style = TextStyleTable::Get(styleIndex);
    if (style == nullptr) {
        return nullptr;
    }
    TextLabelEntry* entry = SetLabel(name, text, screen, style->alignment, kZero, style->baseCell, style->pitch,
                                     style->rubyCell, style->rubyOffset, style->linePitch, kWhite);
    if (entry != nullptr) {
        entry->styleIndex = styleIndex;
        entry->anchor = anchor;
        entry->byteColour = byteColour;
    }
    return entry;
}

std::string TextLabelRegistry::GetText(const std::string& name) const {
    const TextLabelEntry* entry = Find(name);
    return entry != nullptr ? entry->text : std::string();
}

void TextLabelRegistry::SetText(const std::string& name, std::string_view text) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->text.assign(text);
    }
}

bool TextLabelRegistry::Remove(const std::string& name) {
    const size_t index = LowerBound(name);
    if (index == m_count || m_slots[index].name != name) {
        return false;
    }
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(index));
    --m_count;
    return true;
}

void TextLabelRegistry::Clear() {
    m_count = 0;
}

void TextLabelRegistry::SetAnchor(const std::string& name, const float* anchor) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->anchor = anchor;
    }
}

void TextLabelRegistry::SetOffsetSource(const std::string& name, const float* offset) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->offset = offset;
    }
}

void TextLabelRegistry::SetColourSource(const std::string& name, const uint8_t* byteColour) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->byteColour = byteColour;
    }
}

void TextLabelRegistry::SetDrawFlag(const std::string& name, bool plain) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->plainFlag = plain ? 1 : 0;
    }
}

void TextLabelRegistry::SetMarkupFlag(const std::string& name, bool markup) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->markupFlag = markup ? 1 : 0;
    }
}

void TextLabelRegistry::SetFontParams(const std::string& name, int16_t wrapWidth, bool flattenLineBreaks) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->wrapWidth = wrapWidth;
        entry->flattenLineBreaks = flattenLineBreaks ? 1 : 0;
    }
}

void TextLabelRegistry::SetMaxWidth(const std::string& name, int16_t maxWidth) {
    if (TextLabelEntry* entry = FindMutable(name)) {
        entry->maxWidth = maxWidth;
    }
}

void TextLabelRegistry::Draw(Vantor::Kestra::EmDrawContext& context, int32_t screen, bool fixedLayoutSpace,
                             bool clipped) const {
    GameShaderPack* shaders = GameShaderPack::GetInstance();
    if (shaders == nullptr || shaders->IsReady() == 0) {
        return;
    }
    BitmapFont& mainFont = GetMainFont();
    BitmapFont& rubyFont = GetRubyFont();
    mainFont.BeginDraw(context, true, fixedLayoutSpace,
                       clipped ? BitmapFont::kTechniqueMultiChannelRect : BitmapFont::kTechniqueMultiChannel, true,
                       true);
    TextLayout layout;
    for (size_t index = 0; index < m_count; ++index) {
        const TextLabelEntry* entry = m_slots[index].entry.get();
        if (entry->text.empty() || (entry->screen != screen && entry->screen != 2)) {
            continue;
        }
        if (entry->alignment < 0 || entry->alignment > 4) {
            continue;
        }
        layout.Clear();
        layout.flags = static_cast<uint8_t>((entry->plainFlag != 0 ? TextLayout::kFlagPlain : 0) |
                                            (entry->markupFlag != 0 ? TextLayout::kFlagMarkup : 0));
        layout.wrapWidth = entry->wrapWidth;
        layout.maxWidth = entry->maxWidth;
        layout.SetText(&mainFont, entry->text, &rubyFont, entry->flattenLineBreaks != 0);

        float position[4];
        if (entry->anchor != nullptr) {
            if (entry->styleIndex != -1) {
                ApplyTextStyleAlignment(entry->anchor, entry->styleIndex, position);
            } else {
                Copy4(position, entry->anchor);
            }
        } else {
            Copy4(position, entry->position);
        }
        if (entry->offset != nullptr) {
            for (int i = 0; i < 4; ++i) {
                position[i] += entry->offset[i];
            }
        }
        // The text layout takes alpha, red, green, blue.
        float colour[4];
        if (entry->byteColour != nullptr) {
            const uint8_t* bytes = entry->byteColour;
            colour[0] = static_cast<float>(bytes[3]) / 255.0f;
            colour[1] = static_cast<float>(bytes[2]) / 255.0f;
            colour[2] = static_cast<float>(bytes[1]) / 255.0f;
            colour[3] = static_cast<float>(bytes[0]) / 255.0f;
        } else {
            colour[0] = entry->colour[3];
            colour[1] = entry->colour[0];
            colour[2] = entry->colour[1];
            colour[3] = entry->colour[2];
        }
        layout.DrawAligned(entry->alignment, &context, position, entry->glyphSize, entry->advance, entry->rubySize,
                           entry->rubyOffset, entry->linePitch, colour, false);
    }
}

const TextLabelEntry* TextLabelRegistry::Find(const std::string& name) const {
    return FindMutable(name);
}

size_t TextLabelRegistry::LowerBound(std::string_view name) const {
    const auto begin = m_slots.begin();
    const auto found = std::lower_bound(begin, begin + static_cast<std::ptrdiff_t>(m_count), name,
                                        [](const Slot& slot, std::string_view key) { return slot.name < key; });
    return static_cast<size_t>(found - begin);
}

TextLabelEntry* TextLabelRegistry::FindMutable(std::string_view name) const {
    const size_t index = LowerBound(name);
    return index != m_count && m_slots[index].name == name ? m_slots[index].entry.get() : nullptr;
}

TextLabelEntry* TextLabelRegistry::FindOrCreate(std::string_view name) {
    // Names made in rising order go last: no search then.
    size_t place = m_count;
    if (m_count != 0 && !(std::string_view(m_slots[m_count - 1].name) < name)) {
        place = LowerBound(name);
        if (place != m_count && m_slots[place].name == name) {
            return m_slots[place].entry.get();
        }
    }
    if (m_count < m_slots.size()) {
        Slot& spare = m_slots[m_count];
        spare.name.assign(name);
        // SetLabel writes the rest; what an overwrite keeps goes back to a new entry's values.
        TextLabelEntry& entry = *spare.entry;
        entry.anchor = nullptr;
        entry.offset = nullptr;
        entry.byteColour = nullptr;
        entry.styleIndex = -1;
        entry.wrapWidth = 0;
        entry.maxWidth = 0;
        entry.plainFlag = 0;
        entry.markupFlag = 0;
        entry.flattenLineBreaks = 0;
    } else {
        std::unique_ptr<TextLabelEntry> created(new TextLabelEntry());
        if (created == nullptr) {
            return nullptr;
        }
        m_slots.push_back(Slot{std::string(name), std::move(created)});
    }
    // The new slot sits at m_count; move it into its place.
    const auto begin = m_slots.begin();
    std::rotate(begin + static_cast<std::ptrdiff_t>(place), begin + static_cast<std::ptrdiff_t>(m_count),
                begin + static_cast<std::ptrdiff_t>(m_count + 1));
    ++m_count;
    return m_slots[place].entry.get();
}

void ApplyTextStyleAlignment(const float position[4], int32_t styleIndex, float out[4]) {
    const TextStyle* style = TextStyleTable::Get(styleIndex);
    if (style == nullptr) {
        Copy4(out, position);
        return;
    }
    PlaceForStyle(*style, position, out);
}

namespace {

void PlaceForStyle(const TextStyle& style, const float position[4], float out[4]) {
    Copy4(out, position);
    const int32_t code = style.alignment;
    const float w = style.baseCell[0];
    const float h = style.baseCell[1];
    if (code == 0 || code == 3) {
        out[0] -= w * 0.5f;
    } else if (code == 2) {
        out[0] += w * 0.5f;
    }
    if (code != 3 && code != 4) {
        out[1] -= h;
        if (style.rubyOffset >= 0.0f) {
            out[1] += style.rubyCell[1] - style.rubyOffset;
        }
    }
}

} // namespace

float MeasureTextStyled(std::string_view text, int32_t styleIndex, bool plainFlag) {
    const TextStyle* style = TextStyleTable::Get(styleIndex);
    if (style == nullptr) {
        return 0.0f;
    }
    TextLayout layout;
    layout.flags = plainFlag ? TextLayout::kFlagPlain : 0;
    layout.SetText(nullptr, text, nullptr, false);
    return layout.Measure(style->baseCell, style->pitch, style->rubyCell, style->linePitch).first;
}

float MeasureText(std::string_view text, const float glyphSize[4], float advance, const float rubySize[4],
                  float linePitch) {
    TextLayout layout;
    layout.SetText(nullptr, text, nullptr, false);
    return layout.Measure(glyphSize, advance, rubySize, linePitch).first;
}

void WrapTextStyled(std::string& out, std::string_view text, int16_t width, int32_t styleIndex) {
    const TextStyle* style = TextStyleTable::Get(styleIndex);
    if (style == nullptr) {
        out.assign(text);
        return;
    }
    out = WrapTextToWidth(std::string(text), static_cast<float>(width), style->baseCell);
}

} // namespace Vantor::Velk::Menu
