#include "game/data/PlayerSession.h"

#include "engine/core/InstanceSlot.h"
#include "game/spine/CabinetClock.h"

namespace Vantor::Velk {

namespace {
int32_t g_seriesIndex = 0;
} // namespace

PlayerSession::PlayerSession() {
    InstanceSlot<PlayerSession>::SetInstance(this);
}

PlayerSession::~PlayerSession() {
    InstanceSlot<PlayerSession>::ClearInstance(this);
}

PlayerSession* PlayerSession::GetInstance() {
    return InstanceSlot<PlayerSession>::GetInstance();
}

void PlayerSession::Update() {
    if (m_mark != 0) {
        ++m_frames;
    }
}

void PlayerSession::LogIn(const std::string& playerId) {
    m_playerId = playerId;
    m_mark = 1;
    m_frames = 0;
}

int32_t SeriesIndex() {
    return g_seriesIndex;
}

void SetSeriesIndex(int32_t index) {
    g_seriesIndex = index;
}

bool HasPlayedToday() {
    const PlayerSession* session = PlayerSession::GetInstance();
    if (session == nullptr) {
        return true;
    }
    const CabinetDateTime today = CabinetClock::GetLocalDateTime();
    return session->lastPlayDate == today.year * 10000 + today.month * 100 + today.day;
}

void PlayerSession::LogOut() {
    m_playerId.clear();
    m_mark = 0;
    m_frames = 0;
}

} // namespace Vantor::Velk
