#include "game/menu/widgets/TextLabelRegistry.h"

#include "engine/core/SystemHelpers.h"
#include "game/resource/BitmapFont.h"

#include <algorithm>

namespace Vantor::Velk::Menu {

TextLabel& TextLabelRegistry::SetLabel(const std::string& name, const std::u16string& text, int32_t screen) {
    TextLabel* label = FindMutable(name);
    if (label == nullptr) {
        label = m_labels.emplace_back(std::make_unique<TextLabel>()).get();
        label->name = name;
    }
    label->text = text;
    label->screen = screen;
    return *label;
}

TextLabel& TextLabelRegistry::SetLabel(const std::string& name, const std::u16string& text, int32_t screen,
                                       const TextLabelStyle& style) {
    TextLabel& label = SetLabel(name, text, screen);
    label.alignment = style.alignment;
    label.rect[0] = style.x;
    label.rect[1] = style.y;
    label.rect[2] = style.width;
    label.rect[3] = style.height;
    label.colour = style.colour;
    label.size = style.size;
    label.spacing = style.spacing;
    return label;
}

TextLabel& TextLabelRegistry::SetLabelStyled(const std::string& name, const std::u16string& text, int32_t screen,
                                             const float position[3], int32_t style, const float colour[4]) {
    TextLabel& label = SetLabel(name, text, screen);
    label.rect[0] = position[0];
    label.rect[1] = position[1];
    label.z = position[2];
    label.style = style;
    for (int i = 0; i < 4; ++i) {
        label.colourComponents[i] = colour[i];
    }
    return label;
}

void TextLabelRegistry::SetFontParams(const std::string& name, uint16_t parameter, uint8_t flag) {
    if (TextLabel* label = FindMutable(name)) {
        label->fontParams[0] = parameter;
        label->drawFlags[0] = flag;
    }
}

int32_t TextLabelRegistry::Draw(Vantor::Kestra::EmDrawContext& context, int32_t screen, int32_t) {
    int32_t due = 0;
    for (const std::unique_ptr<TextLabel>& label : m_labels) {
        if (label->screen != screen || !label->drawn) {
            continue;
        }
        ++due;
        if (m_font != nullptr) {
            const std::string text = Vantor::WideToUtf8(label->text);
            m_font->DrawText(&context, label->rect[0], label->rect[1], label->z, text.c_str(), label->alignment,
                             label->spacing, 0.0f, 1.0f);
        }
    }
    return due;
}

void TextLabelRegistry::SetText(const std::string& name, const std::u16string& text) {
    if (TextLabel* label = FindMutable(name)) {
        label->text = text;
    }
}

void TextLabelRegistry::SetTitleStyle(const std::string& name, bool on) {
    if (TextLabel* label = FindMutable(name)) {
        label->titleStyle = on;
    }
}

void TextLabelRegistry::SetWrap(const std::string& name, int32_t width, bool on) {
    if (TextLabel* label = FindMutable(name)) {
        label->wrapWidth = width;
        label->wrap = on;
    }
}

void TextLabelRegistry::Remove(const std::string& name) {
    auto found = std::find_if(m_labels.begin(), m_labels.end(),
                              [&](const std::unique_ptr<TextLabel>& l) { return l->name == name; });
    if (found != m_labels.end()) {
        m_labels.erase(found);
    }
}

void TextLabelRegistry::SetDrawFlag(const std::string& name, bool drawn) {
    if (TextLabel* label = FindMutable(name)) {
        label->drawn = drawn;
    }
}

void TextLabelRegistry::SetMaxWidth(const std::string& name, int32_t width) {
    if (TextLabel* label = FindMutable(name)) {
        label->maxWidth = width;
    }
}

const TextLabel* TextLabelRegistry::Find(const std::string& name) const {
    auto found = std::find_if(m_labels.begin(), m_labels.end(),
                              [&](const std::unique_ptr<TextLabel>& l) { return l->name == name; });
    return found != m_labels.end() ? found->get() : nullptr;
}

TextLabel* TextLabelRegistry::FindMutable(const std::string& name) {
    return const_cast<TextLabel*>(static_cast<const TextLabelRegistry*>(this)->Find(name));
}

} // namespace Vantor::Velk::Menu
