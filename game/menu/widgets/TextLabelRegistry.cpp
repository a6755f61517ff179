#include "game/menu/widgets/TextLabelRegistry.h"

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
