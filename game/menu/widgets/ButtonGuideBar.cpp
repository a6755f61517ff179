#include "game/menu/widgets/ButtonGuideBar.h"

#include "engine/core/InstanceSlot.h"
#include "game/menu/widgets/InputIconSprites.h"

#include <utility>

namespace Vantor::Velk::Menu {

ButtonGuideBar::ButtonGuideBar() : m_iconSprites(std::make_unique<InputIconSprites>()) {
    InstanceSlot<ButtonGuideBar>::SetInstance(this);
}

ButtonGuideBar::~ButtonGuideBar() {
    InstanceSlot<ButtonGuideBar>::ClearInstance(this);
}

ButtonGuideBar* ButtonGuideBar::GetInstance() {
    return InstanceSlot<ButtonGuideBar>::GetInstance();
}

void ButtonGuideBar::SetItem(int32_t item, int32_t button, int32_t message, std::function<void()> callback) {
    if (item < 0 || item >= kItemCount) {
        return;
    }
    Item& entry = items[static_cast<size_t>(item)];
    entry.button = button;
    entry.message = message;
    entry.callback = std::move(callback);
    entry.extraFlag = false;
}

void ButtonGuideBar::SetItemExtraFlag(int32_t item, bool on) {
    if (item >= 0 && item < kItemCount) {
        items[static_cast<size_t>(item)].extraFlag = on;
    }
}

const ButtonGuideBar::Item* ButtonGuideBar::GetItem(int32_t item) const {
    return item >= 0 && item < kItemCount ? &items[static_cast<size_t>(item)] : nullptr;
}

} // namespace Vantor::Velk::Menu
