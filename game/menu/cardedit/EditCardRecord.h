#pragma once
// One edited card of the card editor: its name, invested points, part choices and image layers.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// The part block of an edited card: a copy of its blank card, then the player's choices.
struct EditCardParts {
    int32_t blankId = -1;
    std::string rarity;
    int32_t param = 0;
    int32_t battleType = -2;
    int32_t ciDefault = 0;
    int32_t enableAbility2 = 0;
    int32_t characterId = -1;
    int32_t attackStyle = 0;
    std::array<int32_t, 3> battleParams{100, 100, 100};
    int32_t ciValue = 0;
    int32_t specialMoveId = -1;
    int32_t specialMoveValue = 4;
    int32_t abilityId = -1;
    int32_t ability2Id = -1;
    int32_t specialAbilityId = -1;
    int32_t unitAbilityId = -1;
    std::array<std::string, 4> partnerNames;
    std::array<int32_t, 4> partnerLevels{-1, -1, -1, -1};
};

// One image layer of an edited card.
struct CardLayer {
    int32_t order = 1;
    int32_t kind = 0;
    int32_t partId = -1;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct EditCardRecord {
    int32_t id = -1;
    std::string name; // UTF-8
    int32_t points = 0;
    EditCardParts parts;
    std::vector<CardLayer> layers;
};

} // namespace Vantor::Velk
