#pragma once
// The battle's six hint layouts, by name in their fixed order. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class BattleHintLayouts {
public:
    static constexpr int32_t kCount = 6;
    static constexpr std::array<const char*, kCount> kNames = {"Ana_LookUp", "Ana_LookUp", "Ana_LookUp",
                                                               "Ana_Osr",    "Ana_Osr_Taeta", "Ana_Osr_Muri"};

    // The layout name of an index, or "" outside 0-5.
    static std::string GetName(int32_t index) {
        return index >= 0 && index < kCount ? kNames[static_cast<size_t>(index)] : "";
    }
    // The layout animation of each hint (0 while not shown); not released here.
    std::array<uint64_t, kCount> anims{};
};

} // namespace Vantor::Velk
