#pragma once
// The game-lifetime holder through which an attack sequence reaches the perfect-rush display: Prepare
// creates the rush state (and its display) on demand when a sequence is created, End releases it when
// the sequence ends. One instance, created by the game root after its services and deleted before them;
// a global pointer refers to it. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class PerfectRushController;

// The rush of one attack sequence: the display and the values the sequence keeps beside it.
class RushState {
public:
    RushState();
    virtual ~RushState();
    RushState(const RushState&) = delete;
    RushState& operator=(const RushState&) = delete;

    std::unique_ptr<PerfectRushController> display;
    int32_t phase = 0; // the sequence's copy of the state the display reported
    int32_t flag = 1;
};

class RushDisplayHolder {
public:
    RushDisplayHolder();
    // Ends any rush, then clears the global pointer.
    virtual ~RushDisplayHolder();
    RushDisplayHolder(const RushDisplayHolder&) = delete;
    RushDisplayHolder& operator=(const RushDisplayHolder&) = delete;

    static RushDisplayHolder* GetInstance();

    // Creates the rush state when there is none, then sets the display up (a display set up before
    // releases its animations first).
    void Prepare();
    // End of an attack sequence: releases the display's animations and deletes the rush state;
    // nothing when there is none.
    void End();

    RushState* GetRush() const { return m_rush.get(); }

private:
    std::unique_ptr<RushState> m_rush;
};

} // namespace Vantor::Velk
