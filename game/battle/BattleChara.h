#pragma once
// The battle character of a unit, as far as the battle context reads it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class BattleChara {
public:
    // Special character kinds: 12 the giant character, 13 the wish wyrm.
    static constexpr int32_t kSpecialGiant = 12;
    static constexpr int32_t kSpecialWishWyrm = 13;

    int32_t specialKind = 0;
};

} // namespace Vantor::Velk
