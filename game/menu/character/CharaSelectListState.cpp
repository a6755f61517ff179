#include "game/menu/character/CharaSelectListState.h"

namespace Vantor::Velk {

namespace {
CharaSelectListState* g_charaSelectListStateInstance = nullptr;
}

CharaSelectListState::CharaSelectListState() {
    g_charaSelectListStateInstance = this;
}

CharaSelectListState::~CharaSelectListState() {
    if (g_charaSelectListStateInstance == this) {
        g_charaSelectListStateInstance = nullptr;
    }
}

CharaSelectListState* CharaSelectListState::GetInstance() {
    return g_charaSelectListStateInstance;
}

} // namespace Vantor::Velk
