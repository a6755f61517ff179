#pragma once
// The per-player viewports (players 0 and 1) and the binding of players to viewports. The game root
// creates and deletes both. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class PlayerViewportHolder {
public:
    static constexpr int32_t kPlayerCount = 2;

    PlayerViewportHolder();
    ~PlayerViewportHolder();
    PlayerViewportHolder(const PlayerViewportHolder&) = delete;
    PlayerViewportHolder& operator=(const PlayerViewportHolder&) = delete;

    static PlayerViewportHolder* GetInstance();

    // Begins drawing into player's viewport. False when a viewport is already begun or the player is
    // not 0 or 1.
    bool Begin(int32_t player, int32_t cameraSlot);
    // Ends the begun viewport (nothing when none is begun).
    void End();
    int32_t Current() const { return m_current; }

private:
    int32_t m_current = -1;
    int32_t m_cameraSlot = -1;
};

class PlayerViewportBinding {
public:
    PlayerViewportBinding();
    ~PlayerViewportBinding();
    PlayerViewportBinding(const PlayerViewportBinding&) = delete;
    PlayerViewportBinding& operator=(const PlayerViewportBinding&) = delete;

    static PlayerViewportBinding* GetInstance();

    // The viewport index of a player (its own index by default); -1 for a player outside 0..1.
    int32_t ViewportOf(int32_t player) const;
    // False for a player or viewport outside 0..1.
    bool Bind(int32_t player, int32_t viewport);

private:
    int32_t m_viewports[PlayerViewportHolder::kPlayerCount] = {0, 1};
};

} // namespace Vantor::Velk
