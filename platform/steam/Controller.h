#pragma once
// The controller interface of a client: its start and end.

#include <cstdint>

namespace Platform::Steam {

class Client;

class Controller {
public:
    explicit Controller(Client& client) : m_client(client) {}

    // Starts controller support. False when the configuration says it fails.
    bool Init();
    // Ends controller support; true (also when it was not started).
    bool Shutdown();
    bool IsInitialized() const;

private:
    friend class Client;
    Client& m_client;
    bool m_initialized = false; // guarded by the client's lock
};

} // namespace Platform::Steam
