#pragma once
// Product face of the platform layer: the program's own client (the current client of the
// in-process universe, SteamHarness.h). Call from the main thread.

#include "platform/steam/Callbacks.h"
#include "platform/steam/Client.h"
#include "platform/steam/Controller.h"
#include "platform/steam/Friends.h"
#include "platform/steam/Matchmaking.h"
#include "platform/steam/Networking.h"
#include "platform/steam/User.h"
#include "platform/steam/Utils.h"

#include <cstdint>

namespace Platform::Steam {

// Starts the platform connection; false when it cannot start (the program then ends).
bool Init();
// Ends the platform connection.
void Shutdown();
// Delivers the pending callbacks of the program's client, once per frame.
void RunCallbacks();
bool IsInitialized();

// The interfaces; null while the connection is not started.
User* GetUser();
Controller* GetController();
Utils* GetUtils();
Friends* GetFriends();
Matchmaking* GetMatchmaking();
Networking* GetNetworking();

// Registers a handler for a callback id of the program's client (also before Init).
void RegisterCallback(CallbackBase* handler, int32_t callbackId);
void UnregisterCallback(CallbackBase* handler);
// Sets a handler to wait for the result of a call of the program's client.
void SetCallResult(CallResultBase* handler, CallHandle handle);

// The program's client.
Client& CurrentClient();

} // namespace Platform::Steam
