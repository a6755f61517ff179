#pragma once
// The global player session: who is logged in and the session mark the spine reads. Created by the
// game root and updated once per frame. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class PlayerSession {
public:
    PlayerSession();
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    static PlayerSession* GetInstance();

    // Per-frame step: counts the frames of a logged-in session.
    void Update();
    // Logs a player in (mark becomes 1) / out (mark 0).
    void LogIn(const std::string& playerId);
    void LogOut();

    int32_t SessionMark() const { return m_mark; }
    // The date of the player's last play as year * 10000 + month * 100 + day; 0 when none is stored.
    int32_t lastPlayDate = 0;
    bool IsLoggedIn() const { return m_mark != 0; }
    const std::string& PlayerId() const { return m_playerId; }
    uint32_t SessionFrames() const { return m_frames; }

private:
    int32_t m_mark = 0;
    std::string m_playerId;
    uint32_t m_frames = 0;
};

// The process-wide series index of the play, handed to PlayStats::Begin (0 until set).
int32_t SeriesIndex();
void SetSeriesIndex(int32_t index);

// True when there is no player session, or when the player's stored play date is the cabinet
// board's date today.
bool HasPlayedToday();

} // namespace Vantor::Velk
