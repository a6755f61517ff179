#pragma once
// The movie player: plays one movie file at a time through a small state step (start, header, play,
// stop). Nothing plays until Play is called. Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class MoviePlayer {
public:
    enum class State : int32_t { Idle = 0, Start = 1, Header = 2, Play = 3, Stop = 4 };

    MoviePlayer();
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    static MoviePlayer* GetInstance();

    // Starts the movie at path (played for `frames` update steps; no picture is decoded here).
    void Play(const std::string& path, uint32_t frames);
    // Asks a playing movie to stop.
    void Stop();
    // Per-frame step: Start -> Header -> Play (counting frames) -> Stop -> Idle.
    void Update();

    State GetState() const { return m_state; }
    bool IsPlaying() const { return m_state != State::Idle; }
    const std::string& Path() const { return m_path; }

private:
    State m_state = State::Idle;
    std::string m_path;
    uint32_t m_frames = 0;
    uint32_t m_played = 0;
};

} // namespace Vantor::Velk
