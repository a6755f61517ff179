#include "game/menu/stadium/VexilManager.h"

namespace Vantor::Velk::Menu::Vexil {

namespace {

VexilManager* g_instance = nullptr;

} // namespace

VexilManager::VexilManager() {
    g_instance = this;
}

VexilManager::~VexilManager() {
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

VexilManager* VexilManager::GetInstance() {
    return g_instance;
}

} // namespace Vantor::Velk::Menu::Vexil
