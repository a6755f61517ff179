#include "platform/steam/Networking.h"

#include "platform/steam/Client.h"
#include "platform/steam/SteamHarness.h"

#include <algorithm>
#include <cstring>

namespace Platform::Steam {

namespace {

constexpr uint32_t kMaxPacketSize = 1024 * 1024;

} // namespace

bool Networking::SendP2PPacket(SteamId target, const void* data, uint32_t size, P2PSend type, int32_t channel) {
    (void)type;
    if (m_client.SendsFail() || size > kMaxPacketSize || (data == nullptr && size > 0)) {
        return false;
    }
    Client* receiver = Harness::FindClient(target);
    if (receiver == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions.insert(target);
    }
    receiver->m_networking->Deliver(MakeIndividualSteamId(m_client.GetAccountId()), channel, data, size);
    return true;
}

void Networking::Deliver(SteamId sender, int32_t channel, const void* data, uint32_t size) {
    Packet packet;
    packet.sender = sender;
    packet.channel = channel;
    if (size > 0) {
        packet.bytes.resize(size);
        std::memcpy(packet.bytes.data(), data, size);
    }
    bool request = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_sessions.count(sender) != 0) {
            m_readable.push_back(std::move(packet));
            return;
        }
        m_held.push_back(std::move(packet));
        request = m_requested.insert(sender).second;
    }
    if (request) {
        P2PSessionRequest payload;
        payload.remote = sender;
        m_client.QueueCallback(kP2PSessionRequestCallback, payload);
    }
}

std::deque<Networking::Packet>::iterator Networking::FindReadable(int32_t channel) {
    return std::find_if(m_readable.begin(), m_readable.end(),
                        [channel](const Packet& packet) { return packet.channel == channel; });
}

bool Networking::IsP2PPacketAvailable(uint32_t* size, int32_t channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = FindReadable(channel);
    if (it == m_readable.end()) {
        return false;
    }
    if (size != nullptr) {
        *size = static_cast<uint32_t>(it->bytes.size());
    }
    return true;
}

bool Networking::ReadP2PPacket(void* buffer, uint32_t bufferSize, uint32_t* bytesRead, SteamId* sender,
                               int32_t channel) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = FindReadable(channel);
    if (it == m_readable.end()) {
        return false;
    }
    const uint32_t count = std::min<uint32_t>(bufferSize, static_cast<uint32_t>(it->bytes.size()));
    if (count > 0 && buffer != nullptr) {
        std::memcpy(buffer, it->bytes.data(), count);
    }
    if (bytesRead != nullptr) {
        *bytesRead = count;
    }
    if (sender != nullptr) {
        *sender = it->sender;
    }
    m_readable.erase(it);
    return true;
}

bool Networking::AcceptP2PSessionWithUser(SteamId remote) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.insert(remote);
    m_requested.erase(remote);
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->sender == remote) {
            m_readable.push_back(std::move(*it));
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

bool Networking::CloseP2PSessionWithUser(SteamId remote) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool had = m_sessions.erase(remote) != 0;
    m_requested.erase(remote);
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), [remote](const Packet& p) { return p.sender == remote; }),
                 m_held.end());
    return had;
}

size_t Networking::QueuedPacketCount(int32_t channel) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t count = 0;
    for (const Packet& p : m_readable) {
        count += p.channel == channel ? 1 : 0;
    }
    for (const Packet& p : m_held) {
        count += p.channel == channel ? 1 : 0;
    }
    return count;
}

bool Networking::HasSession(SteamId remote) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.count(remote) != 0;
}

} // namespace Platform::Steam
