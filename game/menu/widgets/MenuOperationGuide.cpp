#include "game/menu/widgets/MenuOperationGuide.h"

namespace Vantor::Velk::Menu {

namespace {
MenuOperationGuide* g_menuOperationGuideInstance = nullptr;
}

MenuOperationGuide::MenuOperationGuide() {
    g_menuOperationGuideInstance = this;
}

MenuOperationGuide::~MenuOperationGuide() {
    if (g_menuOperationGuideInstance == this) {
        g_menuOperationGuideInstance = nullptr;
    }
}

MenuOperationGuide* MenuOperationGuide::GetInstance() {
    return g_menuOperationGuideInstance;
}

} // namespace Vantor::Velk::Menu
