#include "game/menu/widgets/OnlineMenuCommon.h"

namespace Vantor::Velk::Menu {

namespace {
OnlineMenuCommon* g_onlineMenuCommonInstance = nullptr;
}

OnlineMenuCommon::OnlineMenuCommon() {
    g_onlineMenuCommonInstance = this;
}

OnlineMenuCommon::~OnlineMenuCommon() {
    if (g_onlineMenuCommonInstance == this) {
        g_onlineMenuCommonInstance = nullptr;
    }
}

OnlineMenuCommon* OnlineMenuCommon::GetInstance() {
    return g_onlineMenuCommonInstance;
}

} // namespace Vantor::Velk::Menu
