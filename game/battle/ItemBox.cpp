#include "game/battle/ItemBox.h"

#include "engine/core/InstanceSlot.h"
#include "game/battle/StatTarget.h"

#include <algorithm>

namespace Vantor::Velk {

ItemBox::ItemBox() {
    InstanceSlot<ItemBox>::SetInstance(this);
    Initialize();
}

ItemBox::~ItemBox() {
    InstanceSlot<ItemBox>::ClearInstance(this);
}

ItemBox* ItemBox::GetCurrent() {
    return InstanceSlot<ItemBox>::GetInstance();
}

ItemEffectValues ItemBox::SumEffects(const std::vector<ItemEffectValues>& items, int32_t count) {
    const size_t take = count < 0 ? items.size() : std::min(items.size(), static_cast<size_t>(count));
    int64_t sums[3] = {0, 0, 0};
    for (size_t index = 0; index < take; ++index) {
        sums[0] += items[index].hitPoints;
        sums[1] += items[index].power;
        sums[2] += items[index].guard;
    }
    return {SaturateToInt32(sums[0]), SaturateToInt32(sums[1]), SaturateToInt32(sums[2])};
}

void ItemBox::Clear() {
    items.clear();
    accessories.clear();
    counterA = 0;
    counterB = 0;
    block.fill(0);
    sideItems = {};
    opponentAppearance = {};
    Initialize();
}

void ItemBox::Initialize() {
    items.clear();
    accessories.clear();
    counterA = 0;
    counterB = 0;
}

} // namespace Vantor::Velk
