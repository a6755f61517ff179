#include "game/menu/widgets/MenuElement.h"

namespace Vantor::Velk::Menu {

MenuElement::~MenuElement() = default;

void MenuElement::PreDraw() {}

int32_t MenuElement::GetSoleDrawLayer() const {
    return kAnyDrawLayer;
}

} // namespace Vantor::Velk::Menu
