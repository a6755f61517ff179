#pragma once
// Harness face of the platform layer: the in-process universe of clients. There is always a
// default client, configured from the environment (ClientConfigFromEnvironment) when it is made;
// tests may add further clients (other players) and choose which one the product face serves.
// Reset must not run while another thread uses the layer.

#include "platform/steam/Client.h"

namespace Platform::Steam::Harness {

// Drops every client (registered handlers are forgotten, not destroyed) and makes a fresh default
// client from the environment as it is now; the default client becomes the current one. Every
// add-on is owned again and nobody broadcasts.
void Reset();

Client& DefaultClient();

// A further client of the universe, owned by it until Reset.
Client& AddClient(const ClientConfig& config);

// The client that the product face serves; null means the default client.
void SetCurrentClient(Client* client);

// The client whose signed-in user has the id (the default one included), or null.
Client* FindClient(SteamId user);

} // namespace Platform::Steam::Harness
