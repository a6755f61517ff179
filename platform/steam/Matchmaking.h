#pragma once
// The matchmaking interface of a client ("SteamMatchMaking009"): lobbies of the universe. A lobby
// has an owner, its members in order of entry, text keys, a joinable flag and a member limit. The
// asynchronous calls (create, list, join) answer with a call handle whose one result the client's
// RunCallbacks delivers; members of a lobby hear of its changes through callback 505.

#include "platform/steam/Callbacks.h"
#include "platform/steam/SteamId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Steam {

class Client;

constexpr const char* kMatchmakingInterfaceVersion = "SteamMatchMaking009";

constexpr int32_t kLobbyEnterCallback = 504;
constexpr int32_t kLobbyDataUpdateCallback = 505;
constexpr int32_t kLobbyMatchListCallback = 510;
constexpr int32_t kLobbyCreatedCallback = 513;

// Result codes of a call.
constexpr int32_t kResultOk = 1;
constexpr int32_t kResultFail = 2;
constexpr int32_t kResultBanned = 15;

// Answers to a join.
constexpr uint32_t kEnterSuccess = 1;
constexpr uint32_t kEnterDoesntExist = 2;
constexpr uint32_t kEnterNotAllowed = 3;
constexpr uint32_t kEnterFull = 4;

enum class LobbyType : int32_t { Private = 0, FriendsOnly = 1, Public = 2, Invisible = 3 };
enum class LobbyComparison : int32_t { EqualToOrLessThan = -2, LessThan = -1, Equal = 0, GreaterThan = 1, EqualToOrGreaterThan = 2, NotEqual = 3 };

// Result 513.
struct LobbyCreated {
    int32_t result = 0;
    SteamId lobby = 0;
};
// Result 510.
struct LobbyMatchList {
    uint32_t lobbiesMatching = 0;
};
// Result 504.
struct LobbyEnter {
    SteamId lobby = 0;
    uint32_t chatPermissions = 0;
    bool locked = false;
    uint32_t response = 0;
};
// Callback 505: the lobby's keys (member == lobby) or a member changed.
struct LobbyDataUpdate {
    SteamId lobby = 0;
    SteamId member = 0;
    uint8_t success = 0;
};

class Matchmaking {
public:
    explicit Matchmaking(Client& client) : m_client(client) {}

    // Creates a lobby owned by the user, who is its first member. Result 513.
    CallHandle CreateLobby(LobbyType type, int32_t maxMembers);
    // Filters of the next list request (only Equal is applied; the others are ignored).
    void AddRequestLobbyListNumericalFilter(const std::string& key, int32_t value, LobbyComparison comparison);
    void AddRequestLobbyListStringFilter(const std::string& key, const std::string& value,
                                         LobbyComparison comparison);
    // Lists the joinable public lobbies that pass the filters, in order of creation; the filters are
    // then cleared. Result 510 with the count; GetLobbyByIndex reads the list.
    CallHandle RequestLobbyList();
    // A lobby of the last list; 0 outside it.
    SteamId GetLobbyByIndex(int32_t index) const;
    // True when the lobby exists (its keys are readable at once).
    bool RequestLobbyData(SteamId lobby);
    int32_t GetLobbyDataCount(SteamId lobby) const;
    // The value of a key; "" for a missing key or lobby.
    std::string GetLobbyData(SteamId lobby, const std::string& key) const;
    // Only the owner writes keys; false otherwise. Members hear of it through 505.
    bool SetLobbyData(SteamId lobby, const std::string& key, const std::string& value);
    bool SetLobbyJoinable(SteamId lobby, bool joinable);
    // Result 504: entered (the user is appended to the members), full, or not allowed.
    CallHandle JoinLobby(SteamId lobby);
    // The user leaves; an owner who leaves passes the lobby to the next member; an empty lobby
    // ends.
    void LeaveLobby(SteamId lobby);
    SteamId GetLobbyOwner(SteamId lobby) const;
    int32_t GetNumLobbyMembers(SteamId lobby) const;
    SteamId GetLobbyMemberByIndex(SteamId lobby, int32_t index) const;
    int32_t GetLobbyMemberLimit(SteamId lobby) const;

private:
    struct Filter {
        std::string key;
        std::string text;
        int32_t number = 0;
        bool numeric = false;
    };
    Client& m_client;
    std::vector<Filter> m_filters;
    std::vector<SteamId> m_lastList;
};

namespace Harness {

// A lobby as the universe holds it.
struct LobbyState {
    SteamId id = 0;
    SteamId owner = 0;
    std::vector<SteamId> members;
    int32_t limit = 0;
    bool joinable = true;
    std::vector<std::pair<std::string, std::string>> keys;
};

// Every lobby of the universe, in order of creation.
std::vector<LobbyState> Lobbies();

} // namespace Harness

// Ends every lobby (the universe's reset).
void ResetLobbies();

namespace Harness {

} // namespace Harness

} // namespace Platform::Steam
