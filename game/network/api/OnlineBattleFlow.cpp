#include "game/network/api/OnlineBattleFlow.h"

namespace Vantor::Velk {

namespace {
OnlineBattleFlow* g_onlineBattleFlowInstance = nullptr;
}

OnlineBattleFlow::OnlineBattleFlow() {
    g_onlineBattleFlowInstance = this;
}

OnlineBattleFlow::~OnlineBattleFlow() {
    if (g_onlineBattleFlowInstance == this) {
        g_onlineBattleFlowInstance = nullptr;
    }
}

OnlineBattleFlow* OnlineBattleFlow::GetInstance() {
    return g_onlineBattleFlowInstance;
}

} // namespace Vantor::Velk
