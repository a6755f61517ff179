#include "game/network/peer/SocketLibrary.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Network {

namespace Socket = Platform::Socket;

namespace {
constexpr uint16_t kVersion22 = 0x0202;
} // namespace

SocketLibrary::SocketLibrary() {
    InstanceSlot<SocketLibrary>::SetInstance(this);
}

SocketLibrary::~SocketLibrary() {
    if (m_started) {
        Socket::Cleanup();
    }
    InstanceSlot<SocketLibrary>::ClearInstance(this);
}

SocketLibrary* SocketLibrary::GetInstance() {
    return InstanceSlot<SocketLibrary>::GetInstance();
}

void SocketLibrary::Start() {
    m_started = Socket::Startup(kVersion22) == 0;
}

Socket::SocketHandle SocketLibrary::OpenBroadcastSocket(uint16_t port) {
    if (!m_started) {
        return Socket::kInvalidSocket;
    }
    const Socket::SocketHandle socket = Socket::OpenSocket(Socket::kAfInet, Socket::kSockDgram, 0);
    if (socket == Socket::kInvalidSocket) {
        return Socket::kInvalidSocket;
    }
    const int32_t on = 1;
    if (Socket::SetOption(socket, Socket::kSolSocket, Socket::kSoBroadcast, &on, sizeof(on)) != 0 ||
        Socket::Bind(socket, Socket::kInaddrAny, Socket::Htons(port)) != 0) {
        Socket::CloseSocket(socket);
        return Socket::kInvalidSocket;
    }
    return socket;
}

} // namespace Vantor::Network
