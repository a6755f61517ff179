#include "game/menu/widgets/MenuElement.h"

namespace Vantor::Velk::Menu {

MenuElement::~MenuElement() = default;

void MenuElement::PreDraw() {}

} // namespace Vantor::Velk::Menu
