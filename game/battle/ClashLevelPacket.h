#pragma once
// The clash gauge's start packet (type 5, 32 bytes): its level bonus at 24 and its start level at 28.
// A received level is held within 0..5.

#include "game/network/peer/Packet.h"

#include <algorithm>
#include <cstdint>

namespace Vantor::Velk {

class ClashLevelPacket : public Network::Packet {
public:
    static constexpr int32_t kType = 5;
    static constexpr uint32_t kSize = 32;
    static constexpr int32_t kMaxLevel = 5;

    ClashLevelPacket() : Packet(kType, kSize) {}

    void Reset() override {
        SetBonus(0);
        SetLevel(0);
    }
    int32_t GetBonus() const { return Read<int32_t>(24); }
    void SetBonus(int32_t bonus) { Write<int32_t>(24, bonus); }
    int32_t GetLevel() const { return std::clamp(Read<int32_t>(28), 0, kMaxLevel); }
    void SetLevel(int32_t level) { Write<int32_t>(28, level); }
};

} // namespace Vantor::Velk
