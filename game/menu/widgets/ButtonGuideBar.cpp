#include "game/menu/widgets/ButtonGuideBar.h"

#include "game/menu/widgets/InputIconSprites.h"

namespace Vantor::Velk::Menu {

namespace {
ButtonGuideBar* g_buttonGuideBarInstance = nullptr;
}

ButtonGuideBar::ButtonGuideBar() : m_iconSprites(std::make_unique<InputIconSprites>()) {
    g_buttonGuideBarInstance = this;
}

ButtonGuideBar::~ButtonGuideBar() {
    if (g_buttonGuideBarInstance == this) {
        g_buttonGuideBarInstance = nullptr;
    }
}

ButtonGuideBar* ButtonGuideBar::GetInstance() {
    return g_buttonGuideBarInstance;
}

} // namespace Vantor::Velk::Menu
