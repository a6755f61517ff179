#include "platform/steam/Steam.h"

#include "platform/steam/SteamHarness.h"

#include "platform/steam/AddOns.h"
#include "platform/steam/Matchmaking.h"
#include "platform/steam/Video.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Steam {

namespace {

struct ClientUniverse {
    std::mutex mutex;
    std::unique_ptr<Client> defaultClient;
    std::vector<std::unique_ptr<Client>> others;
    Client* current = nullptr;
};

ClientUniverse& GetUniverse() {
    static ClientUniverse universe;
    return universe;
}

// The default client, made on first use; the universe's lock is held.
Client& DefaultClientLocked(ClientUniverse& u) {
    if (!u.defaultClient) {
        u.defaultClient = std::make_unique<Client>(ClientConfigFromEnvironment());
    }
    return *u.defaultClient;
}

} // namespace

Client& CurrentClient() {
    ClientUniverse& u = GetUniverse();
    std::lock_guard<std::mutex> lock(u.mutex);
    return u.current != nullptr ? *u.current : DefaultClientLocked(u);
}

bool Init() {
    return CurrentClient().Init();
}

void Shutdown() {
    CurrentClient().Shutdown();
}

void RunCallbacks() {
    CurrentClient().RunCallbacks();
}

bool IsInitialized() {
    return CurrentClient().IsInitialized();
}

User* GetUser() {
    return CurrentClient().GetUser();
}

Controller* GetController() {
    return CurrentClient().GetController();
}

Utils* GetUtils() {
    return CurrentClient().GetUtils();
}

Friends* GetFriends() {
    return CurrentClient().GetFriends();
}

Matchmaking* GetMatchmaking() {
    return CurrentClient().GetMatchmaking();
}

Networking* GetNetworking() {
    return CurrentClient().GetNetworking();
}

void RegisterCallback(CallbackBase* handler, int32_t callbackId) {
    CurrentClient().Callbacks().Register(handler, callbackId);
}

void UnregisterCallback(CallbackBase* handler) {
    CurrentClient().Callbacks().Unregister(handler);
}

void SetCallResult(CallResultBase* handler, CallHandle handle) {
    CurrentClient().Callbacks().SetCallResult(handler, handle);
}

namespace Harness {

void Reset() {
    ClientUniverse& u = GetUniverse();
    std::lock_guard<std::mutex> lock(u.mutex);
    u.current = nullptr;
    u.others.clear();
    u.defaultClient = std::make_unique<Client>(ClientConfigFromEnvironment());
    // The user's add-ons and broadcast state start afresh with the universe.
    ResetAddOns();
    ResetVideo();
    ResetLobbies();
}

Client& DefaultClient() {
    ClientUniverse& u = GetUniverse();
    std::lock_guard<std::mutex> lock(u.mutex);
    return DefaultClientLocked(u);
}

Client& AddClient(const ClientConfig& config) {
    ClientUniverse& u = GetUniverse();
    std::lock_guard<std::mutex> lock(u.mutex);
    u.others.push_back(std::make_unique<Client>(config));
    return *u.others.back();
}

void SetCurrentClient(Client* client) {
    ClientUniverse& u = GetUniverse();
    std::lock_guard<std::mutex> lock(u.mutex);
    u.current = client;
}

Client* FindClient(SteamId user) {
    ClientUniverse& u = GetUniverse();
    std::lock_guard<std::mutex> lock(u.mutex);
    Client& first = DefaultClientLocked(u);
    if (MakeIndividualSteamId(first.GetAccountId()) == user) {
        return &first;
    }
    for (const std::unique_ptr<Client>& client : u.others) {
        if (MakeIndividualSteamId(client->GetAccountId()) == user) {
            return client.get();
        }
    }
    return nullptr;
}

} // namespace Harness

} // namespace Platform::Steam
