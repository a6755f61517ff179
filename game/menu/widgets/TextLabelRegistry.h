#pragma once
// The text-label registry: named text labels, each drawn on one screen, in the order they were first set.
// The game system owns one from its start to its stop; screens may own their own. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::Menu {

// One registered label.
struct TextLabel {
    std::string name;
    std::u16string text;
    int32_t screen = 0;
    bool drawn = true;    // the draw flag
    int32_t maxWidth = 0; // 0: no limit
};

class TextLabelRegistry {
public:
    // Sets the label's text and screen, adding the label when the name is new. The returned entry stays
    // valid until the label is removed or the registry cleared.
    TextLabel& SetLabel(const std::string& name, const std::u16string& text, int32_t screen);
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
};

} // namespace Vantor::Velk::Menu
