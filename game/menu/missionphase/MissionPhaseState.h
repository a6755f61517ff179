#pragma once
// The mission phase presentations: the phase state object of the game root (mode 1 = a live-mission
// emergency call is open) and the helper that loads the phase presentations at game start. Main
// thread only.

#include <cstdint>

namespace Vantor::Velk {

class MissionPhaseState {
public:
    static constexpr int32_t kModeNone = 0;
    static constexpr int32_t kModeEmergencyCall = 1;

    // Becomes the global instance.
    MissionPhaseState();
    ~MissionPhaseState();
    MissionPhaseState(const MissionPhaseState&) = delete;
    MissionPhaseState& operator=(const MissionPhaseState&) = delete;

    static MissionPhaseState* GetInstance();

    int32_t mode = kModeNone;
};

class MissionPhaseHelper {
public:
    // Starts loading the phase presentations (once; later calls do nothing).
    void StartLoad();
    bool IsLoadStarted() const { return m_started; }

private:
    bool m_started = false;
};

} // namespace Vantor::Velk
