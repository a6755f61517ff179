#pragma once
// The story party: the avatars that joined the player during the story, and the two companion slots.
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

// A character that travels with the player in story mode.
struct StoryAvatar {
    int8_t id = 1;
    int8_t level = 1;
    int32_t exp = 0;
    int8_t looks = 0;
    int8_t spare = 0;
    int16_t hp = 0;
    int16_t power = 0;
    int16_t guard = 0;
    std::string variantCode;
    std::string transformedVariantCode;
    std::string technique;
    std::vector<std::string> decks;
    int32_t deckIndex = 0;
    std::vector<std::string> techniques;
    std::array<std::string, 4> abilityNames;
    int32_t joined = 0;

    // Recomputes level, sums and lists from the avatar's level table; does nothing while the story data
    // holds no level table for the avatar.
    void Rebuild();
};

struct StoryParty {
    std::map<int32_t, StoryAvatar> avatars;
    std::array<int32_t, 3> slots{0, -1, -1}; // member 0 is the player; 1 and 2 hold avatar ids, -1 empty
    uint8_t routeForced = 0;
    std::array<int32_t, 3> forcedSlots{-1, -1, -1};

    void Reset();
    StoryAvatar* FindAvatar(int32_t id);
};

} // namespace Vantor::Velk
