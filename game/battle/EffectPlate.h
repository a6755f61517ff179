#pragma once
// The battle's effect plate: the caption and text of a firing ability shown on one side's half of
// the screen until it is hidden. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class EffectPlate {
public:
    // Shows the plate on side 0 or 1 with the given plate type, style, caption and text (replacing
    // what it showed). 1 when shown, 0 for a side outside 0-1.
    int32_t Show(int32_t side, int32_t plateType, int32_t style, const std::string& caption, const std::string& text,
                 int32_t flags);
    void Hide() { m_visible = false; }
    // The plate's 2D draw: counts the draws while the plate is shown.
    void Draw(Kestra::EmDrawContext* /*context*/) {
        if (m_visible) {
            ++m_drawCount;
        }
    }

    bool IsVisible() const { return m_visible; }
    int32_t GetSide() const { return m_side; }
    int32_t GetPlateType() const { return m_plateType; }
    int32_t GetStyle() const { return m_style; }
    const std::string& GetCaption() const { return m_caption; }
    const std::string& GetText() const { return m_text; }
    int32_t GetShowCount() const { return m_showCount; }
    int32_t GetDrawCount() const { return m_drawCount; }

private:
    bool m_visible = false;
    int32_t m_side = 0;
    int32_t m_plateType = 0;
    int32_t m_style = 0;
    int32_t m_flags = 0;
    int32_t m_showCount = 0;
    int32_t m_drawCount = 0;
    std::string m_caption;
    std::string m_text;
};

} // namespace Vantor::Velk
