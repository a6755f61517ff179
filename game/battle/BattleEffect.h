#pragma once
// The two battle effect managers and the battle HUD state and service. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

// One battle effect manager: runs its effects once per frame.
class BattleEffectManager {
public:
    virtual ~BattleEffectManager() = default;
    // One frame with that render context and mode flags.
    void Run(void* renderContext, uint32_t modeFlags);
    int64_t GetRunCount() const { return m_runs; }
    uint32_t GetLastModeFlags() const { return m_lastModeFlags; }

private:
    int64_t m_runs = 0;
    uint32_t m_lastModeFlags = 0;
};

namespace BattleEffect {
// Creates the two managers when they do not exist.
void CreateManagers();
// Releases and deletes both managers.
void ReleaseManagers();
// Manager 0 or 1, or null.
BattleEffectManager* GetManager(int32_t index);
// Runs manager 0 or 1, or both for index 2, for one frame; a missing manager is skipped.
void RunManagers(void* renderContext, int32_t index, uint32_t modeFlags);
} // namespace BattleEffect

// The battle HUD state: one record per player.
class BattleHudState {
public:
    struct PlayerRecord {
        int32_t life = 0;
        int32_t score = 0;
    };
    PlayerRecord players[2];
};

// The battle HUD service.
class BattleHudService {
public:
    virtual ~BattleHudService() = default;
};

} // namespace Vantor::Velk
