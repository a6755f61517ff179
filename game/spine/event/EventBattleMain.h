#pragma once
// The battle event "EventBattleMain": owns the battle load task, drives its loading through IsReady,
// runs the battle's fixed steps every frame, reports the battle's end to the battle screen and, in the
// online modes, reacts to the end of the network connection. Main thread only.

#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Vantor::Velk {
class BattleLoadTask;
}

namespace Vantor::System::Event {

// The network manager's side of the battle event. No network manager exists while none is registered.
class BattleNetworkLink {
public:
    using EndCallback = std::function<void(uint64_t)>;
    virtual ~BattleNetworkLink() = default;
    virtual bool HasConnection() = 0;
    // Non-zero when the connection is offline.
    virtual bool IsConnectionOffline() = 0;
    // The connection's failure flag.
    virtual bool HasConnectionFailed() = 0;
    // The network manager's sticky failure flag.
    virtual bool& StickyFailure() = 0;
    // Installs the callback on the connection (kept only when there is one); empty clears it.
    virtual void SetConnectionEndCallback(EndCallback callback) = 0;

    // The registered network manager link, or null. The caller keeps ownership.
    static BattleNetworkLink* GetInstance();
    static void SetInstance(BattleNetworkLink* link);
};

// What the battle event reads besides the battle: whether the application is paused and the game
// input lock. The defaults use the application and the process-wide input lock.
struct BattleMainLinks {
    std::function<bool()> isPaused;
    std::function<void(bool)> setInputLock;
};

// The body of the battle event: what it owns between Enter and Terminate.
struct BattleMainBody {
    Vantor::Velk::BattleLoadTask* battleTask = nullptr; // owned
    float leaveCountdown = 0.0f;                        // frames
    int32_t networkEnded = 0;
    bool resultReported = false; // the battle's end result was broadcast
};

class EventBattleMain : public LeafEvent {
public:
    static constexpr float kLeaveFrames = 100.0f;

    explicit EventBattleMain(BattleMainLinks links = {});
    // Clears the network-end callbacks, destroys the body and deletes a battle load task that Terminate did
    // not delete.
    ~EventBattleMain() override;

    // A new battle load task; the countdown and the result mark are reset; the network-end callback installed.
    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    // Clears the network-end callbacks and deletes the battle load task.
    void Terminate() override;
    // The frame's battle steps, the end report, the leave countdown and a pending network end.
    void Update() override;
    // The battle load task's loading step: 0 while loading, 1 once the battle runs (0 without a task).
    int32_t IsReady() override;

    // Drops every pending controller vibration request and marks the network end for the next Update.
    void OnNetworkEnd(uint64_t value);
    // Reports where the game goes after the connection ended (2 stadium, 1 after-battle menu), removes the
    // callback and reports done leaving. Ignored once the battle's result has been reported.
    void HandleNetworkEnd();

    const BattleMainBody& GetBody() const { return *m_body; }

private:
    void SetEndCallback(std::function<void(uint64_t)> callback);
    // Empties the network manager's connection-end callback and the team battle system's end callback.
    void ClearEndCallbacks();
    bool IsPaused() const;
    void SetInputLock(bool on) const;

    std::unique_ptr<BattleMainBody> m_body;
    BattleMainLinks m_links;
};

} // namespace Vantor::System::Event
