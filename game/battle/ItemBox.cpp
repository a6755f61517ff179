#include "game/battle/ItemBox.h"

namespace Vantor::Velk {

void ItemBox::Clear() {
    items.clear();
    accessories.clear();
    counterA = 0;
    counterB = 0;
    block.fill(0);
    Initialize();
}

void ItemBox::Initialize() {
    items.clear();
    accessories.clear();
    counterA = 0;
    counterB = 0;
}

} // namespace Vantor::Velk
