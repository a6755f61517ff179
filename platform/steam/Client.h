#pragma once
// One client of the in-process platform universe: the stand-in for a running platform client and
// the program's connection to it. Each client has its own configuration, interfaces and callback
// queue; its callbacks are delivered only by its own RunCallbacks.

#include "platform/steam/Callbacks.h"
#include "platform/steam/SteamId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Platform::Steam {

class Controller;
class Friends;
class Matchmaking;
class Networking;
class User;
class Utils;

// A friend of the signed-in user, as the friends interface reports it.
struct FriendConfig {
    SteamId id = 0;
    std::string personaName;
    int32_t relationshipFlags = 4; // immediate friend
    std::map<std::string, std::string> richPresence;
};

// What a client is like: who is signed in and how its calls behave.
struct ClientConfig {
    AccountId accountId = 1;
    std::string personaName;
    std::vector<FriendConfig> friends;
    bool loggedOn = true;
    std::string uiLanguage = "english";
    bool initFails = false;
    bool controllerInitFails = false;
    // Harness: the result code of every lobby creation (1 succeeds; 15 is a refusal), the answer to
    // every join (0: the lobby's own answer; 4: full), and whether peer-to-peer sends fail.
    int32_t createLobbyResult = 1;
    uint32_t joinLobbyResponse = 0;
    bool p2pSendFails = false;
};

// The configuration the environment asks for: VANTOR_STEAM_ACCOUNT (account id, decimal, default
// 1), VANTOR_STEAM_OFFLINE (not logged on), VANTOR_STEAM_LANGUAGE (default "english"),
// VANTOR_STEAM_FAIL_INIT and VANTOR_STEAM_FAIL_CONTROLLER (the call fails). A switch is on when
// its variable is set to anything but "" or "0"; an empty variable counts as unset. An account id
// that is not a decimal number of at most 32 bits is reported on the error output and the default
// is kept.
ClientConfig ClientConfigFromEnvironment();

// Counts of the calls a client received.
struct ClientCounters {
    uint32_t initCalls = 0;
    uint32_t shutdownCalls = 0;
    uint32_t runCallbacksCalls = 0;
    uint32_t controllerInitCalls = 0;
    uint32_t controllerShutdownCalls = 0;
    uint32_t callbacksDelivered = 0; // handler calls made by RunCallbacks
};

// Thread-safe, except that callbacks are registered, unregistered and run on one thread.
class Client {
public:
    explicit Client(const ClientConfig& config);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Connects to the platform. False (and not initialised) when the configuration says the start
    // fails; true when it was already initialised.
    bool Init();
    // Disconnects: the controller is shut down, pending callbacks are dropped. Harmless when not
    // initialised.
    void Shutdown();
    bool IsInitialized() const;

    // Delivers this client's pending callbacks (CallbackDispatcher::Run). Nothing happens while
    // not initialised; the callbacks then stay queued.
    void RunCallbacks();

    // The interfaces; null while not initialised.
    User* GetUser();
    Controller* GetController();
    Utils* GetUtils();
    Friends* GetFriends();
    Matchmaking* GetMatchmaking();
    Networking* GetNetworking();

    CallbackDispatcher& Callbacks() { return m_callbacks; }

    // Queues a callback for this client (any thread).
    void QueueCallback(int32_t callbackId, const void* payload, uint32_t size);
    template <class Payload> void QueueCallback(int32_t callbackId, const Payload& payload) {
        QueueCallback(callbackId, &payload, static_cast<uint32_t>(sizeof(Payload)));
    }

    ClientConfig Config() const;
    // Single fields of the configuration, without copying it.
    AccountId GetAccountId() const;
    bool IsLoggedOnConfigured() const;
    bool SendsFail() const;
    // Changes the configuration; it takes effect at once (an account change changes the user id).
    void Configure(const ClientConfig& config);
    ClientCounters Counters() const;
    // The users SetPlayedWith named, in call order.
    std::vector<SteamId> PlayedWith() const;

private:
    friend class Controller;
    friend class Friends;
    friend class Networking;

    mutable std::mutex m_mutex;
    ClientConfig m_config;
    ClientCounters m_counters;
    bool m_initialized = false;
    CallbackDispatcher m_callbacks;
    std::unique_ptr<User> m_user;
    std::unique_ptr<Controller> m_controller;
    std::unique_ptr<Utils> m_utils;
    std::unique_ptr<Friends> m_friends;
    std::unique_ptr<Matchmaking> m_matchmaking;
    std::unique_ptr<Networking> m_networking;
    std::vector<SteamId> m_playedWith;
    std::map<std::string, std::string> m_richPresence; // the user's own
};

} // namespace Platform::Steam
