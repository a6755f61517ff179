#include "game/menu/reward/RewardItemModel.h"

namespace Vantor::Velk {

void RewardItemModel::Reset() {
    header.fill(0);
    items.clear();
    cards.clear();
}

} // namespace Vantor::Velk
