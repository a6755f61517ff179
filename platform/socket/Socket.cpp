#include "platform/socket/Socket.h"

#include "platform/socket/SocketHarness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>

namespace Platform::Socket {

namespace {

struct Model {
    bool attached = false;
    bool started = false;
    bool failStartup = false;
    bool failSends = false;
    std::set<uint16_t> portsInUse;
    std::map<SocketHandle, uint16_t> sockets; // bound port (host order), 0 unbound
    SocketHandle next = 100;
    std::vector<Harness::Datagram> datagrams;
    std::vector<std::string> calls;
};

std::mutex g_mutex;
Model g_model;
bool g_started = false;

bool Attached() {
    return g_model.attached;
}

} // namespace

int32_t Startup(uint16_t version) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Attached()) {
        g_model.calls.push_back("startup");
        if (g_model.failStartup || version != 0x0202) {
            return 10091; // the network subsystem is unavailable
        }
        g_model.started = true;
        return 0;
    }
    g_started = true;
    return 0;
}

int32_t Cleanup() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Attached()) {
        g_model.calls.push_back("cleanup");
        const bool was = g_model.started;
        g_model.started = false;
        return was ? 0 : kSocketError;
    }
    const bool was = g_started;
    g_started = false;
    return was ? 0 : kSocketError;
}

SocketHandle OpenSocket(int32_t family, int32_t type, int32_t protocol) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (family != kAfInet || type != kSockDgram) {
        return kInvalidSocket;
    }
    if (Attached()) {
        g_model.calls.push_back("socket");
        if (!g_model.started) {
            return kInvalidSocket;
        }
        const SocketHandle handle = g_model.next++;
        g_model.sockets[handle] = 0;
        return handle;
    }
    if (!g_started) {
        return kInvalidSocket;
    }
    const int fd = ::socket(AF_INET, SOCK_DGRAM, protocol == 0 ? 0 : IPPROTO_UDP);
    return fd < 0 ? kInvalidSocket : fd;
}

int32_t SetOption(SocketHandle socket, int32_t level, int32_t name, const void* value, int32_t length) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (level != kSolSocket || name != kSoBroadcast || value == nullptr || length < 4) {
        return kSocketError;
    }
    int32_t on = 0;
    std::memcpy(&on, value, sizeof(on));
    if (Attached()) {
        g_model.calls.push_back("setsockopt " + std::to_string(level) + " " + std::to_string(name) + " " +
                                std::to_string(on));
        return g_model.sockets.count(socket) != 0 ? 0 : kSocketError;
    }
    const int flag = on;
    return ::setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_BROADCAST, &flag, sizeof(flag)) == 0 ? 0
                                                                                                     : kSocketError;
}

int32_t Bind(SocketHandle socket, uint32_t address, uint16_t port) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const uint16_t hostPort = ntohs(port);
    if (Attached()) {
        g_model.calls.push_back("bind " + std::to_string(hostPort));
        auto it = g_model.sockets.find(socket);
        if (it == g_model.sockets.end() || g_model.portsInUse.count(hostPort) != 0) {
            return kSocketError;
        }
        for (const auto& entry : g_model.sockets) {
            if (entry.second == hostPort && hostPort != 0) {
                return kSocketError;
            }
        }
        it->second = hostPort;
        return 0;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = port;
    local.sin_addr.s_addr = address;
    return ::bind(static_cast<int>(socket), reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0
               ? 0
               : kSocketError;
}

uint32_t InetAddr(const char* text) {
    in_addr parsed{};
    if (text == nullptr || ::inet_pton(AF_INET, text, &parsed) != 1) {
        return kInaddrNone;
    }
    return parsed.s_addr;
}

uint16_t Htons(uint16_t value) {
    return htons(value);
}

int32_t SendTo(SocketHandle socket, const void* data, int32_t length, int32_t flags, uint32_t address, uint16_t port) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (length < 0 || (data == nullptr && length > 0)) {
        return kSocketError;
    }
    if (Attached()) {
        g_model.calls.push_back("sendto");
        if (g_model.failSends || g_model.sockets.count(socket) == 0) {
            return kSocketError;
        }
        Harness::Datagram datagram;
        datagram.socket = socket;
        datagram.address = address;
        datagram.port = ntohs(port);
        const auto* bytes = static_cast<const uint8_t*>(data);
        datagram.bytes.assign(bytes, bytes + length);
        g_model.datagrams.push_back(std::move(datagram));
        return length;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = port;
    target.sin_addr.s_addr = address;
    const ssize_t sent = ::sendto(static_cast<int>(socket), data, static_cast<size_t>(length), flags,
                                  reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    return sent < 0 ? kSocketError : static_cast<int32_t>(sent);
}

int32_t CloseSocket(SocketHandle socket) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (Attached()) {
        g_model.calls.push_back("closesocket");
        return g_model.sockets.erase(socket) != 0 ? 0 : kSocketError;
    }
    return socket >= 0 && ::close(static_cast<int>(socket)) == 0 ? 0 : kSocketError;
}

namespace Harness {

ScopedAttach::ScopedAttach() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_model = Model{};
    g_model.attached = true;
}

ScopedAttach::~ScopedAttach() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_model = Model{};
}

void FailStartup(bool fail) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_model.failStartup = fail;
}

void SetPortInUse(uint16_t port, bool inUse) {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (inUse) {
        g_model.portsInUse.insert(port);
    } else {
        g_model.portsInUse.erase(port);
    }
}

void FailSends(bool fail) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_model.failSends = fail;
}

std::vector<Datagram> Datagrams() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_model.datagrams;
}

std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_model.calls;
}

int32_t OpenSocketCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int32_t>(g_model.sockets.size());
}

bool IsStarted() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_model.started;
}

} // namespace Harness

} // namespace Platform::Socket
