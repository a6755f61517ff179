#pragma once
// The LAN broadcaster: a UDP socket with broadcast on, bound to port 10221, and a send cycle that
// repeats one payload to 255.255.255.255:10221 once a second while broadcasting (state 3). Nothing
// in the program enters state 3 or fills the payload. Main thread only.

#include "game/network/peer/IntervalTimer.h"

#include "platform/socket/Socket.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {
struct StepState;
} // namespace Vantor

namespace Vantor::Network {

class LanBroadcaster {
public:
    // States.
    static constexpr int32_t kClosed = 0;
    static constexpr int32_t kFailed = 1;
    static constexpr int32_t kOpen = 2;
    static constexpr int32_t kBroadcasting = 3;

    static constexpr uint16_t kPort = 10221;
    static constexpr uint32_t kPayloadCapacity = 128;
    static constexpr float kPauseSeconds = 1.0f;

    LanBroadcaster();
    // Closes the socket.
    ~LanBroadcaster();
    LanBroadcaster(const LanBroadcaster&) = delete;
    LanBroadcaster& operator=(const LanBroadcaster&) = delete;

    // Closes first; opens the broadcast socket through the socket library holder: state 2, or 1
    // when no socket could be had.
    void Open();
    // Closes the socket when there is one: state 0, payload length 0.
    void Close();
    // The send cycle (state 3 only, called by the network layer).
    void Update();
    // sendto of the payload; the platform's result.
    int32_t SendPayload();

    int32_t GetState() const;
    int32_t GetSendStep() const;
    void SetState(int32_t state);
    Platform::Socket::SocketHandle GetSocket() const { return m_socket; }
    uint32_t GetAddress() const { return m_address; }
    uint16_t GetPort() const { return m_port; }
    // Copies up to 128 bytes into the payload.
    void SetPayload(const uint8_t* data, uint32_t length);
    uint32_t GetPayloadLength() const { return m_payloadLength; }

private:
    std::shared_ptr<StepState> m_state;
    std::shared_ptr<StepState> m_sendStep;
    Platform::Socket::SocketHandle m_socket = Platform::Socket::kInvalidSocket;
    uint32_t m_address = 0;
    uint16_t m_port = 0;
    std::vector<uint8_t> m_payload;
    uint32_t m_payloadLength = 0;
    IntervalTimer m_pause;
};

} // namespace Vantor::Network
