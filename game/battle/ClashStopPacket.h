#pragma once
// The clash gauge's stop packet (type 6, 40 bytes): its level bonus at 24, the stop value (float) at
// 28, the miracle flag at 32 and four unread bytes. A received stop value is held within 0..100 (not
// a number reads 0) and the miracle flag within 0/1.

#include "game/network/peer/Packet.h"

#include <cmath>
#include <cstdint>

namespace Vantor::Velk {

class ClashStopPacket : public Network::Packet {
public:
    static constexpr int32_t kType = 6;
    static constexpr uint32_t kSize = 40;

    ClashStopPacket() : Packet(kType, kSize) {}

    void Reset() override {
        SetBonus(0);
        SetStopValue(0.0f);
        SetMiracle(0);
    }
    int32_t GetBonus() const { return Read<int32_t>(24); }
    void SetBonus(int32_t bonus) { Write<int32_t>(24, bonus); }
    float GetStopValue() const {
        const float value = Read<float>(28);
        if (std::isnan(value) || value < 0.0f) {
            return 0.0f;
        }
        return value > 100.0f ? 100.0f : value;
    }
    void SetStopValue(float value) { Write<float>(28, value); }
    int32_t GetMiracle() const { return Read<int32_t>(32) != 0 ? 1 : 0; }
    void SetMiracle(int32_t miracle) { Write<int32_t>(32, miracle); }
};

} // namespace Vantor::Velk
