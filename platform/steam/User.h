#pragma once
// The signed-in user of a client.

#include "platform/steam/SteamId.h"

namespace Platform::Steam {

class Client;

class User {
public:
    explicit User(Client& client) : m_client(client) {}

    // The user's id: an individual account of the public universe on a desktop client, whose
    // account number is the configured account id.
    SteamId GetSteamId() const;
    // Whether the user is connected to the platform's servers (false when offline).
    bool IsLoggedOn() const;

private:
    Client& m_client;
};

} // namespace Platform::Steam
