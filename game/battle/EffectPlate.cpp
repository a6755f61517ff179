#include "game/battle/EffectPlate.h"

namespace Vantor::Velk {

int32_t EffectPlate::Show(int32_t side, int32_t plateType, int32_t style, const std::string& caption,
                          const std::string& text, int32_t flags) {
    if (side < 0 || side > 1) {
        return 0;
    }
    m_visible = true;
    m_side = side;
    m_plateType = plateType;
    m_style = style;
    m_flags = flags;
    m_caption = caption;
    m_text = text;
    ++m_showCount;
    return 1;
}

} // namespace Vantor::Velk
