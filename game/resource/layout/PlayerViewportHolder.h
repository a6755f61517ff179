#pragma once
// The per-player viewport bracket: Begin takes the render manager's draw context of a player, points
// it at the player's screen targets, clears them and sets the viewport; End draws the overlay message
// window (the shared notice window) and the top 2D layer, restores a full-screen viewport and gives the draw context back. The holder owns the one viewport
// (made on the engine heap); the binding maps players to viewports. The game root creates and
// deletes both. Main thread only.

#include <cstdint>

namespace Vantor {
class RenderCommandContext;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

class PlayerViewport {
public:
    PlayerViewport() = default;
    virtual ~PlayerViewport();
    PlayerViewport(const PlayerViewport&) = delete;
    PlayerViewport& operator=(const PlayerViewport&) = delete;

    // False, changing nothing, when a player is begun, the index is above 1 or there is no draw
    // context. A negative view slot uses the index.
    bool Begin(uint32_t index, Vantor::Kestra::EmDrawContext** out, int32_t viewSlot);
    // The index of the player that was begun, or -1 when none was.
    int32_t End();
    // Clears the player's targets and sets view 0's viewport.
    void ApplyViewport();

    int32_t GetCurrentPlayer() const { return m_currentPlayer; }
    Vantor::Kestra::EmDrawContext* GetDrawContext(int32_t player) const { return m_drawContexts[player]; }

private:
    int32_t m_currentPlayer = -1;
    // Per player the screen's (colour view, depth view) pair that the target packets point at: the
    // device reads the pair when it executes the frame.
    void* m_targetPairs[2][2] = {};
    Vantor::Kestra::EmDrawContext* m_drawContexts[2] = {};
    Vantor::RenderCommandContext* m_commandContexts[2] = {};
};

class PlayerViewportHolder {
public:
    static constexpr int32_t kPlayerCount = 2;

    PlayerViewportHolder();
    ~PlayerViewportHolder();
    PlayerViewportHolder(const PlayerViewportHolder&) = delete;
    PlayerViewportHolder& operator=(const PlayerViewportHolder&) = delete;

    static PlayerViewportHolder* GetInstance();
    PlayerViewport* GetViewport() const { return m_viewport; }

private:
    PlayerViewport* m_viewport = nullptr; // engine heap, owned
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
