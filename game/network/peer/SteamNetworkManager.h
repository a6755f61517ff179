#pragma once
// The platform lobby and peer-to-peer manager: one process-wide instance that the network layer
// creates. This is its least form: the instance pointer and the local platform user id, which the
// network layer fills once the platform reports the user as logged on. Main thread only.

#include <cstdint>

namespace Vantor::System::SteamNetwork {

class SteamNetworkManager {
public:
    // An id that is not a valid platform user id.
    static constexpr uint64_t kInvalidUserId = 0;

    // Registers the instance; the local user id starts invalid.
    SteamNetworkManager();
    // Clears the instance pointer when it is this manager.
    virtual ~SteamNetworkManager();
    SteamNetworkManager(const SteamNetworkManager&) = delete;
    SteamNetworkManager& operator=(const SteamNetworkManager&) = delete;

    // The instance, or null.
    static SteamNetworkManager* GetInstance();

    uint64_t GetLocalUserId() const { return m_localUserId; }
    void SetLocalUserId(uint64_t id) { m_localUserId = id; }

private:
    uint64_t m_localUserId = kInvalidUserId;
};

} // namespace Vantor::System::SteamNetwork
