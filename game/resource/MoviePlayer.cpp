#include "game/resource/MoviePlayer.h"

namespace Vantor::Velk {

namespace {
MoviePlayer* g_moviePlayer = nullptr;
}

MoviePlayer::MoviePlayer() {
    g_moviePlayer = this;
}

MoviePlayer::~MoviePlayer() {
    if (g_moviePlayer == this) {
        g_moviePlayer = nullptr;
    }
}

MoviePlayer* MoviePlayer::GetInstance() {
    return g_moviePlayer;
}

void MoviePlayer::Play(const std::string& path, uint32_t frames) {
    m_path = path;
    m_frames = frames;
    m_played = 0;
    m_state = State::Start;
}

void MoviePlayer::Stop() {
    if (m_state != State::Idle) {
        m_state = State::Stop;
    }
}

void MoviePlayer::Update() {
    switch (m_state) {
    case State::Idle:
        break;
    case State::Start:
        m_state = State::Header;
        break;
    case State::Header:
        m_state = State::Play;
        break;
    case State::Play:
        if (++m_played >= m_frames) {
            m_state = State::Stop;
        }
        break;
    case State::Stop:
        m_state = State::Idle;
        m_path.clear();
        break;
    }
}

} // namespace Vantor::Velk
