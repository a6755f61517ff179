#pragma once
// The hero avatar data of the play, as far as the menu flow goes: the result mark that the battle
// bonus raises before the mission play or my-data result screens, which read it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct HeroAvatarData {
    int32_t resultMark = 0;
    static HeroAvatarData& GetInstance();
};

} // namespace Vantor::Velk
