#pragma once
// The parameters of an online session that the menus fill before connecting, with their defaults.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::System::SteamNetwork {

struct SessionParams {
    int32_t menuValue = 1;
    // 0 host a lobby, 1 search and let the player choose, 2 quick join.
    int32_t role = 2;
    int32_t gameMode = 0;
    uint16_t maxMembers = 2;
    uint16_t reserved0 = 0;
    int32_t teamGameMode = 0;
    uint16_t teamMaxMembers = 6;
    uint16_t extraValue = 0;
    int32_t friendMatch = 0;
    int32_t keepJoinable = 0;
    int32_t teamFlag = 0;
    int32_t teamJoined = 0;
    int32_t useRating = 0;
    int32_t rating = 0;
    int32_t teamRating = 0;
    std::array<int32_t, 6> sessionValues{0, -1, -1, -1, -1, -1};
    int32_t reserved1 = -1;
    std::array<int32_t, 6> attributeValue{-1, -1, -1, -1, -1, -1};
    std::array<int32_t, 6> attributeExact{-1, -1, -1, -1, -1, -1};
    std::array<int32_t, 6> attributeMinimum{-1, -1, -1, -1, -1, -1};
    std::array<int32_t, 6> attributeEnd{-1, -1, -1, -1, -1, -1};
    std::array<std::array<int32_t, 10>, 6> allowedValues{};
    std::array<int32_t, 6> allowedCount{};
    std::string keyword;
};

// The lobby settings: the session parameters as the lobbies read them, and the local user's name.
struct LobbySettings {
    int32_t gameMode = 0;
    int32_t teamGameMode = 0;
    int32_t maxMembers = 2;
    int32_t teamMaxMembers = 6;
    int32_t extraValue = 0;
    int32_t friendMatch = 0;
    int32_t keepJoinable = 0;
    int32_t useRating = 0;
    std::array<int32_t, 6> attributeValue{};
    std::array<int32_t, 6> attributeExact{};
    std::array<int32_t, 6> attributeMinimum{};
    std::array<int32_t, 6> attributeEnd{};
    std::array<std::array<int32_t, 10>, 6> allowedValues{};
    std::array<int32_t, 6> allowedCount{};
    int32_t rating = 0;
    int32_t teamRating = 0;
    std::string keyword;
    // At most 256 bytes.
    std::string localName;
    std::array<int32_t, 6> sessionValues{};

    // Converts the parameters (the local name is kept).
    void Assign(const SessionParams& params);
    // The local name, cut to 256 bytes.
    void SetLocalName(const std::string& name);
};

} // namespace Vantor::System::SteamNetwork
