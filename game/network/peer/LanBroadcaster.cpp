#include "game/network/peer/LanBroadcaster.h"

#include "engine/core/StepState.h"
#include "game/network/peer/FrameTime.h"
#include "game/network/peer/SocketLibrary.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Network {

namespace Socket = Platform::Socket;

LanBroadcaster::LanBroadcaster()
    : m_state(StepState::Create()), m_sendStep(StepState::Create()), m_payload(kPayloadCapacity, 0) {
    m_state->link = m_sendStep;
    m_pause.duration = kPauseSeconds;
}

LanBroadcaster::~LanBroadcaster() {
    Close();
}

int32_t LanBroadcaster::GetState() const {
    return m_state->currentStep;
}

int32_t LanBroadcaster::GetSendStep() const {
    return m_sendStep->currentStep;
}

void LanBroadcaster::SetState(int32_t state) {
    m_state->SetStep(state);
}

void LanBroadcaster::SetPayload(const uint8_t* data, uint32_t length) {
    m_payloadLength = std::min(length, kPayloadCapacity);
    if (m_payloadLength > 0) {
        std::memcpy(m_payload.data(), data, m_payloadLength);
    }
}

void LanBroadcaster::Open() {
    Close();
    m_address = Socket::InetAddr("255.255.255.255");
    m_port = kPort;
    if (SocketLibrary* library = SocketLibrary::GetInstance()) {
        m_socket = library->OpenBroadcastSocket(kPort);
    }
    SetState(m_socket == Socket::kInvalidSocket ? kFailed : kOpen);
}

void LanBroadcaster::Close() {
    if (SocketLibrary::GetInstance() != nullptr && m_socket != Socket::kInvalidSocket) {
        Socket::CloseSocket(m_socket);
    }
    m_socket = Socket::kInvalidSocket;
    SetState(kClosed);
    m_payloadLength = 0;
}

int32_t LanBroadcaster::SendPayload() {
    return Socket::SendTo(m_socket, m_payload.data(), static_cast<int32_t>(m_payloadLength), 0, m_address,
                          Socket::Htons(m_port));
}

void LanBroadcaster::Update() {
    if (GetState() != kBroadcasting) {
        return;
    }
    if (GetSendStep() == 0) {
        if (SendPayload() == Socket::kSocketError) {
            SetState(kFailed);
            return;
        }
        m_pause.Start();
        m_sendStep->SetStep(1);
        return;
    }
    m_pause.Advance(FrameTime::CurrentDelta());
    if (!m_pause.running) {
        m_sendStep->SetStep(0);
    }
}

} // namespace Vantor::Network
