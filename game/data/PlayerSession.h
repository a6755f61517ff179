#pragma once
// The global player session: who is logged in and the session mark the spine reads. Created by the
// game root and updated once per frame. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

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

    // The logged-in player's arcade record as far as the battle bonuses read it: the blessing value
    // (0-255) of each avatar slot, the current avatar slot and the current avatar's level.
    struct ArcadeRecord {
        std::vector<int32_t> blessings;
        int32_t currentAvatarSlot = 0;
        int32_t avatarLevel = 0;
        // The blessing of the current avatar slot (0 outside the list).
        int32_t GetCurrentBlessing() const {
            return currentAvatarSlot >= 0 && currentAvatarSlot < static_cast<int32_t>(blessings.size())
                       ? blessings[static_cast<size_t>(currentAvatarSlot)]
                       : 0;
        }
    };
    ArcadeRecord arcade;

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
