#include "platform/steam/Friends.h"

#include "platform/steam/Client.h"

#include <vector>

namespace Platform::Steam {

namespace {

const FriendConfig* FindFriendConfig(const ClientConfig& config, SteamId id) {
    for (const FriendConfig& entry : config.friends) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<const FriendConfig*> FriendsWithFlags(const ClientConfig& config, int32_t flags) {
    std::vector<const FriendConfig*> list;
    for (const FriendConfig& entry : config.friends) {
        if ((entry.relationshipFlags & flags) != 0) {
            list.push_back(&entry);
        }
    }
    return list;
}

} // namespace

std::string Friends::GetPersonaName() const {
    return m_client.Config().personaName;
}

int32_t Friends::GetFriendCount(int32_t flags) const {
    const ClientConfig config = m_client.Config();
    return static_cast<int32_t>(FriendsWithFlags(config, flags).size());
}

SteamId Friends::GetFriendByIndex(int32_t index, int32_t flags) const {
    const ClientConfig config = m_client.Config();
    const std::vector<const FriendConfig*> list = FriendsWithFlags(config, flags);
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return SteamId{};
    }
    return list[static_cast<size_t>(index)]->id;
}

std::string Friends::GetFriendPersonaName(SteamId friendId) const {
    const ClientConfig config = m_client.Config();
    const FriendConfig* entry = FindFriendConfig(config, friendId);
    return entry != nullptr ? entry->personaName : std::string();
}

std::string Friends::GetFriendRichPresence(SteamId friendId, const std::string& key) const {
    const ClientConfig config = m_client.Config();
    const FriendConfig* entry = FindFriendConfig(config, friendId);
    if (entry == nullptr) {
        return {};
    }
    auto found = entry->richPresence.find(key);
    return found != entry->richPresence.end() ? found->second : std::string();
}

void Friends::SetPlayedWith(SteamId user) {
    std::lock_guard<std::mutex> guard(m_client.m_mutex);
    m_client.m_playedWith.push_back(user);
}

bool Friends::SetRichPresence(const std::string& key, const std::string& value) {
    if (key.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> guard(m_client.m_mutex);
    if (value.empty()) {
        m_client.m_richPresence.erase(key);
    } else {
        m_client.m_richPresence[key] = value;
    }
    return true;
}

std::map<std::string, std::string> Friends::GetOwnRichPresence() const {
    std::lock_guard<std::mutex> guard(m_client.m_mutex);
    return m_client.m_richPresence;
}

} // namespace Platform::Steam
