#include "game/battle/BattleSession.h"

namespace Vantor::Velk {

namespace {
BattleSession* g_session = nullptr;
}

BattleSession* BattleSession::GetInstance() {
    return g_session;
}

void BattleSession::SetInstance(BattleSession* session) {
    g_session = session;
}

} // namespace Vantor::Velk
