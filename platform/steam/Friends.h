#pragma once
// The friends interface of a client: the signed-in user's persona name, the friend list with the
// friends' persona names and rich presence, and the user's own rich presence. The friends a client
// has are set in its configuration (none by default).

#include "platform/steam/SteamId.h"

#include <cstdint>
#include <map>
#include <string>

namespace Platform::Steam {

class Client;

// Relationship flags of the friend-list calls.
constexpr int32_t kFriendFlagImmediate = 4;

class Friends {
public:
    explicit Friends(Client& client) : m_client(client) {}

    // The signed-in user's display name.
    std::string GetPersonaName() const;

    // Number of friends whose relationship has one of the flags.
    int32_t GetFriendCount(int32_t flags) const;
    // The id of friend index among those counted with the flags; an invalid (0) id outside the range.
    SteamId GetFriendByIndex(int32_t index, int32_t flags) const;
    // A friend's display name; "" for an id that is not a friend.
    std::string GetFriendPersonaName(SteamId friendId) const;
    // A friend's rich-presence value of the key; "" when the key (or the friend) is unknown.
    std::string GetFriendRichPresence(SteamId friendId, const std::string& key) const;

    // Records that the user played with another user (Client::PlayedWith).
    void SetPlayedWith(SteamId user);

    // Sets the user's own rich-presence value of the key (an empty value removes the key). False for an
    // empty key.
    bool SetRichPresence(const std::string& key, const std::string& value);
    // The user's own rich presence, as friends see it.
    std::map<std::string, std::string> GetOwnRichPresence() const;

private:
    Client& m_client;
};

} // namespace Platform::Steam
