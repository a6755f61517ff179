#include "platform/steam/Matchmaking.h"

#include "platform/steam/Client.h"
#include "platform/steam/SteamHarness.h"
#include "platform/steam/User.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <map>
#include <mutex>

namespace Platform::Steam {

namespace {

struct Lobby {
    SteamId id = 0;
    SteamId owner = 0;
    std::vector<SteamId> members;
    int32_t limit = 0;
    bool joinable = true;
    LobbyType type = LobbyType::Public;
    std::vector<std::pair<std::string, std::string>> keys; // in order of first write
};

struct LobbyStore {
    std::mutex mutex;
    std::vector<Lobby> lobbies;
    uint32_t nextAccount = 1;
};

LobbyStore& Store() {
    static LobbyStore store;
    return store;
}

std::atomic<CallHandle> g_nextHandle{1};

CallHandle NextHandle() {
    return g_nextHandle.fetch_add(1);
}

// Chat accounts of the public universe, with the lobby instance flag.
constexpr uint32_t kChatAccountType = 8;
constexpr uint32_t kLobbyInstanceFlag = 0x40000;

Lobby* FindLocked(LobbyStore& store, SteamId id) {
    for (Lobby& lobby : store.lobbies) {
        if (lobby.id == id) {
            return &lobby;
        }
    }
    return nullptr;
}

const std::string* FindKey(const Lobby& lobby, const std::string& key) {
    for (const auto& entry : lobby.keys) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

SteamId UserOf(Client& client) {
    return MakeIndividualSteamId(client.GetAccountId());
}

// Tells every member of the lobby that it changed (callback 505). Called without the store lock.
void NotifyMembers(const std::vector<SteamId>& members, SteamId lobby, SteamId changed) {
    LobbyDataUpdate update;
    update.lobby = lobby;
    update.member = changed;
    update.success = 1;
    for (SteamId member : members) {
        if (Client* client = Harness::FindClient(member)) {
            client->QueueCallback(kLobbyDataUpdateCallback, update);
        }
    }
}

bool ParseInt(const std::string& text, int64_t* value) {
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, *value);
    return error == std::errc() && ptr == end && !text.empty();
}

} // namespace

void ResetLobbies() {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    store.lobbies.clear();
}

CallHandle Matchmaking::CreateLobby(LobbyType type, int32_t maxMembers) {
    const ClientConfig config = m_client.Config();
    const SteamId user = MakeIndividualSteamId(config.accountId);
    LobbyCreated result;
    result.result = config.createLobbyResult;
    if (result.result == kResultOk) {
        LobbyStore& store = Store();
        std::lock_guard<std::mutex> lock(store.mutex);
        Lobby lobby;
        lobby.id = MakeSteamId(store.nextAccount++, kLobbyInstanceFlag, kChatAccountType, Universe::kPublic);
        lobby.owner = user;
        lobby.members.push_back(user);
        lobby.limit = maxMembers;
        lobby.type = type;
        result.lobby = lobby.id;
        store.lobbies.push_back(std::move(lobby));
    }
    const CallHandle handle = NextHandle();
    m_client.Callbacks().QueueCallResult(handle, kLobbyCreatedCallback, &result, sizeof(result));
    return handle;
}

void Matchmaking::AddRequestLobbyListNumericalFilter(const std::string& key, int32_t value,
                                                     LobbyComparison comparison) {
    if (comparison == LobbyComparison::Equal) {
        m_filters.push_back({key, std::string(), value, true});
    }
}

void Matchmaking::AddRequestLobbyListStringFilter(const std::string& key, const std::string& value,
                                                  LobbyComparison comparison) {
    if (comparison == LobbyComparison::Equal) {
        m_filters.push_back({key, value, 0, false});
    }
}

CallHandle Matchmaking::RequestLobbyList() {
    std::vector<SteamId> found;
    {
        LobbyStore& store = Store();
        std::lock_guard<std::mutex> lock(store.mutex);
        for (const Lobby& lobby : store.lobbies) {
            if (!lobby.joinable || lobby.type != LobbyType::Public) {
                continue;
            }
            bool pass = true;
            for (const Filter& filter : m_filters) {
                const std::string* value = FindKey(lobby, filter.key);
                if (value == nullptr) {
                    pass = false;
                } else if (filter.numeric) {
                    int64_t number = 0;
                    pass = ParseInt(*value, &number) && number == filter.number;
                } else {
                    pass = *value == filter.text;
                }
                if (!pass) {
                    break;
                }
            }
            if (pass) {
                found.push_back(lobby.id);
            }
        }
    }
    m_filters.clear();
    m_lastList = found;
    LobbyMatchList result;
    result.lobbiesMatching = static_cast<uint32_t>(found.size());
    const CallHandle handle = NextHandle();
    m_client.Callbacks().QueueCallResult(handle, kLobbyMatchListCallback, &result, sizeof(result));
    return handle;
}

SteamId Matchmaking::GetLobbyByIndex(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_lastList.size()) {
        return 0;
    }
    return m_lastList[static_cast<size_t>(index)];
}

bool Matchmaking::RequestLobbyData(SteamId lobby) {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    return FindLocked(store, lobby) != nullptr;
}

int32_t Matchmaking::GetLobbyDataCount(SteamId lobby) const {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Lobby* found = FindLocked(store, lobby);
    return found != nullptr ? static_cast<int32_t>(found->keys.size()) : 0;
}

std::string Matchmaking::GetLobbyData(SteamId lobby, const std::string& key) const {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Lobby* found = FindLocked(store, lobby);
    const std::string* value = found != nullptr ? FindKey(*found, key) : nullptr;
    return value != nullptr ? *value : std::string();
}

bool Matchmaking::SetLobbyData(SteamId lobby, const std::string& key, const std::string& value) {
    const SteamId user = UserOf(m_client);
    std::vector<SteamId> members;
    {
        LobbyStore& store = Store();
        std::lock_guard<std::mutex> lock(store.mutex);
        Lobby* found = FindLocked(store, lobby);
        if (found == nullptr || found->owner != user || key.empty()) {
            return false;
        }
        auto it = std::find_if(found->keys.begin(), found->keys.end(),
                               [&](const auto& entry) { return entry.first == key; });
        if (it != found->keys.end()) {
            it->second = value;
        } else {
            found->keys.emplace_back(key, value);
        }
        members = found->members;
    }
    NotifyMembers(members, lobby, lobby);
    return true;
}

bool Matchmaking::SetLobbyJoinable(SteamId lobby, bool joinable) {
    const SteamId user = UserOf(m_client);
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    Lobby* found = FindLocked(store, lobby);
    if (found == nullptr || found->owner != user) {
        return false;
    }
    found->joinable = joinable;
    return true;
}

CallHandle Matchmaking::JoinLobby(SteamId lobby) {
    const ClientConfig config = m_client.Config();
    const SteamId user = MakeIndividualSteamId(config.accountId);
    LobbyEnter result;
    result.lobby = lobby;
    std::vector<SteamId> members;
    {
        LobbyStore& store = Store();
        std::lock_guard<std::mutex> lock(store.mutex);
        Lobby* found = FindLocked(store, lobby);
        if (config.joinLobbyResponse != 0) {
            result.response = config.joinLobbyResponse;
        } else if (found == nullptr) {
            result.response = kEnterDoesntExist;
        } else if (std::find(found->members.begin(), found->members.end(), user) != found->members.end()) {
            result.response = kEnterSuccess;
        } else if (static_cast<int32_t>(found->members.size()) >= found->limit) {
            result.response = kEnterFull;
        } else if (!found->joinable) {
            result.response = kEnterNotAllowed;
        } else {
            found->members.push_back(user);
            members = found->members;
            result.response = kEnterSuccess;
        }
    }
    if (!members.empty()) {
        NotifyMembers(members, lobby, user);
    }
    const CallHandle handle = NextHandle();
    m_client.Callbacks().QueueCallResult(handle, kLobbyEnterCallback, &result, sizeof(result));
    return handle;
}

void Matchmaking::LeaveLobby(SteamId lobby) {
    const SteamId user = UserOf(m_client);
    std::vector<SteamId> members;
    {
        LobbyStore& store = Store();
        std::lock_guard<std::mutex> lock(store.mutex);
        Lobby* found = FindLocked(store, lobby);
        if (found == nullptr) {
            return;
        }
        auto it = std::find(found->members.begin(), found->members.end(), user);
        if (it == found->members.end()) {
            return;
        }
        found->members.erase(it);
        if (found->members.empty()) {
            store.lobbies.erase(store.lobbies.begin() + (found - store.lobbies.data()));
            return;
        }
        if (found->owner == user) {
            found->owner = found->members.front();
        }
        members = found->members;
    }
    NotifyMembers(members, lobby, user);
}

SteamId Matchmaking::GetLobbyOwner(SteamId lobby) const {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Lobby* found = FindLocked(store, lobby);
    return found != nullptr ? found->owner : 0;
}

int32_t Matchmaking::GetNumLobbyMembers(SteamId lobby) const {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Lobby* found = FindLocked(store, lobby);
    return found != nullptr ? static_cast<int32_t>(found->members.size()) : 0;
}

SteamId Matchmaking::GetLobbyMemberByIndex(SteamId lobby, int32_t index) const {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Lobby* found = FindLocked(store, lobby);
    if (found == nullptr || index < 0 || static_cast<size_t>(index) >= found->members.size()) {
        return 0;
    }
    return found->members[static_cast<size_t>(index)];
}

int32_t Matchmaking::GetLobbyMemberLimit(SteamId lobby) const {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    const Lobby* found = FindLocked(store, lobby);
    return found != nullptr ? found->limit : 0;
}

namespace Harness {

std::vector<LobbyState> Lobbies() {
    LobbyStore& store = Store();
    std::lock_guard<std::mutex> lock(store.mutex);
    std::vector<LobbyState> list;
    for (const Lobby& lobby : store.lobbies) {
        list.push_back({lobby.id, lobby.owner, lobby.members, lobby.limit, lobby.joinable, lobby.keys});
    }
    return list;
}

} // namespace Harness

} // namespace Platform::Steam
