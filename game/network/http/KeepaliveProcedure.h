#pragma once
// The keepalive: while the cabinet's network mode is 2 it posts the server's "test" endpoint at fixed
// intervals and stores what the reply announces: the tournament venue and schedule (VexilManager) and
// the battle stadium schedule (BattleStadiumManager). The network layer drives it once per frame
// (Update). One instance: the constructor registers it, the destructor clears it. Main thread only.
//
// Steps: 0 idle, 1 send now, 2 waiting for the reply, 3 waiting for the next send. Intervals: 3600 s
// after an ok reply, 600 s otherwise (a refused post included: it goes to step 3), and, after an ok
// reply, as soon as the clock reaches the tournament change time + 30 s.
//
// The reply record (little-endian, no padding), read from the raw reply bytes:
//   venue id u8, venue name length N u16, venue name N bytes,
//   tournament state u8, value A u16, change time i32, value B i32, text length M u16, text M bytes,
//   value C i32, flag u8, stadium state u8, stadium value A u16, stadium change time i32, value B i32.
// A reply shorter than the record it announces is read no further: it counts as failed (managers
// untouched, last reply ok false) and is logged.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor {
struct StepState;
}

namespace Vantor::Network::Http {

class KeepaliveProcedure {
public:
    static constexpr int32_t kStepIdle = 0;
    static constexpr int32_t kStepSend = 1;
    static constexpr int32_t kStepWaitReply = 2;
    static constexpr int32_t kStepWaitNext = 3;
    static constexpr int32_t kNetworkModeActive = 2;
    static constexpr int32_t kIntervalAfterOk = 3600;
    static constexpr int32_t kIntervalAfterFailure = 600;
    static constexpr uint32_t kChangeTimeMargin = 30;
    static constexpr int32_t kDefaultVenueId = 48;

    using ModeSource = std::function<int32_t()>;
    using ClockSource = std::function<uint32_t()>;

    // Without sources: the network mode and the clock of the cabinet's system board (no board reads as
    // mode 0; the clock is the board's time cut to 32 bits).
    KeepaliveProcedure();
    KeepaliveProcedure(ModeSource mode, ClockSource clock);
    ~KeepaliveProcedure();
    KeepaliveProcedure(const KeepaliveProcedure&) = delete;
    KeepaliveProcedure& operator=(const KeepaliveProcedure&) = delete;

    // The instance, or null.
    static KeepaliveProcedure* GetInstance();

    // Creates the response callback bound to OnResponse.
    void BindCallback();
    // The per-frame drive.
    void Update();
    // Posts "test".
    void Send();
    // Decides whether it is time to send again.
    void CheckInterval();
    // The response callback.
    void OnResponse(bool ok, unsigned status, const std::vector<uint8_t>& body);

    int32_t GetStep() const;
    uint32_t GetLastSendTime() const { return m_lastSendTime; }

    // The success flag of the last reply; read and cleared by other parts.
    bool lastReplyOk = false;

private:
    void SetStep(int32_t step);

    std::shared_ptr<StepState> m_step;
    std::shared_ptr<std::function<void(bool, unsigned, const std::vector<uint8_t>&)>> m_callback;
    uint32_t m_lastSendTime = 0;
    ModeSource m_mode;
    ClockSource m_clock;
};

} // namespace Vantor::Network::Http
