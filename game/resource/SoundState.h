#pragma once
// A small sound state object: an id (initially -1) and a value (initially 100) that screens copy from
// the live play data. The game root keeps two. Plain data.

#include <cstdint>

namespace Vantor::Velk {

class SoundState {
public:
    static constexpr int32_t kNoId = -1;
    static constexpr int32_t kDefaultValue = 100;

    int32_t id = kNoId;
    int32_t value = kDefaultValue;
};

} // namespace Vantor::Velk
