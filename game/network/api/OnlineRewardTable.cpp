#include "game/network/api/OnlineRewardTable.h"

namespace Vantor::Velk {

namespace {
OnlineRewardTable* g_onlineRewardTableInstance = nullptr;
}

OnlineRewardTable::OnlineRewardTable() {
    g_onlineRewardTableInstance = this;
}

OnlineRewardTable::~OnlineRewardTable() {
    if (g_onlineRewardTableInstance == this) {
        g_onlineRewardTableInstance = nullptr;
    }
}

OnlineRewardTable* OnlineRewardTable::GetInstance() {
    return g_onlineRewardTableInstance;
}

} // namespace Vantor::Velk
