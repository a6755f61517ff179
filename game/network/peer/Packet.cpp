#include "game/network/peer/Packet.h"

#include "game/network/NetworkManager.h"
#include "game/network/peer/PacketBattleSource.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <limits>

namespace Vantor::Network {

Packet::Packet(int32_t typeId, uint32_t size) : m_bytes(std::max(size, kPacketHeaderSize), 0) {
    Write<int32_t>(20, typeId);
    const NetworkManager* manager = NetworkManager::GetInstance();
    SetSender(manager != nullptr ? manager->GetLocalUserId() : 0);
}

void Packet::Fill(size_t offset, size_t count, uint8_t value) {
    if (offset < m_bytes.size()) {
        std::fill_n(m_bytes.begin() + static_cast<ptrdiff_t>(offset), std::min(count, m_bytes.size() - offset), value);
    }
}

void Packet::CopyFrom(const uint8_t* bytes) {
    std::memcpy(m_bytes.data() + 8, bytes + 8, m_bytes.size() - 8);
}

namespace {

// One default: a value of a width (1, 2, 4 or 8 bytes) at an offset.
struct FieldDefault {
    uint16_t offset;
    uint8_t width;
    int64_t value;
};

struct TypeDefaults {
    int32_t type;
    std::vector<FieldDefault> fields;
};

int64_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

const std::vector<TypeDefaults>& DefaultTable() {
    static const std::vector<TypeDefaults> table = {
        {8, {{24, 4, 1}}},
        {40, {{24, 4, 1}}},
        {11, {{24, 1, 1}, {32, 1, 255}}},
        {13, {{24, 1, 1}, {32, 1, 255}}},
        {15, {{24, 1, 1}, {32, 1, 255}}},
        {23, {{24, 1, 1}, {32, 1, 255}}},
        {12, {{24, 1, 1}, {32, 1, 255}, {40, 1, 255}}},
        {17, {{24, 1, 1}, {32, 1, 1}, {33, 1, 1}, {34, 1, 1}}},
        {18, {{24, 1, 1}, {32, 1, 255}, {40, 1, 255}, {44, 4, 9}, {48, 1, 1}, {49, 1, 1}, {50, 1, 1}}},
        {19, {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}, {41, 1, 1}, {44, 4, FloatBits(100.0f)}}},
        {20, {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}, {41, 1, 100}}},
        {21, {{24, 4, 1000}, {32, 4, 2000}}},
        {22, {{24, 1, 2}, {32, 1, 255}}},
        {24, {{26, 1, 200}, {27, 1, 0}, {28, 1, 1}, {29, 1, 1}}},
        {25, {{24, 2, 300}, {26, 1, 1}, {27, 2, 0xFFFF}, {29, 1, 255}, {30, 2, 50}, {32, 2, 50}, {34, 2, 50}}},
        {27, {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}}},
        {28, {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}, {41, 1, 1}}},
        {29, {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}, {41, 1, 30}}},
        {30, {{24, 1, 1}, {32, 1, 255}, {40, 1, 2}, {41, 1, 10}, {42, 1, 1}}},
        {31,
         {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}, {41, 1, 1}, {42, 1, 1}, {44, 2, 1000}, {48, 8, -1}, {56, 8, -1},
          {64, 8, -1}}},
        {32,
         {{24, 1, 1}, {32, 1, 255}, {40, 1, 1}, {44, 4, FloatBits(1.0f)}, {48, 1, 1}, {52, 4, FloatBits(1.0f)},
          {56, 1, 1}, {57, 1, 1}}},
        {33, {{24, 1, 2}}},
        {34, {{24, 1, 2}, {32, 1, 2}}},
        {35, {{24, 1, 2}, {32, 1, 255}, {40, 1, 255}, {44, 4, 5}, {48, 1, 1}, {49, 1, 2}}},
        {36,
         {{24, 1, 1}, {32, 1, 255}, {40, 1, 255}, {41, 1, 10}, {72, 1, 1}, {74, 1, 180}, {75, 1, 0}, {76, 1, 1},
          {77, 1, 2}}},
        {37, {{24, 1, 1}, {32, 1, 255}, {40, 1, 2}, {41, 1, 0}, {42, 1, 0}, {43, 1, 255}, {44, 1, 255}, {45, 2, 0}}},
        {49, {{24, 4, 0}}},
        {50, {{24, 4, 0}}},
        {51, {{24, 8, 0}, {32, 4, 0}}},
    };
    return table;
}

void WriteField(Packet& packet, const FieldDefault& field) {
    switch (field.width) {
    case 1:
        packet.Write<uint8_t>(field.offset, static_cast<uint8_t>(field.value));
        break;
    case 2:
        packet.Write<uint16_t>(field.offset, static_cast<uint16_t>(field.value));
        break;
    case 4:
        packet.Write<uint32_t>(field.offset, static_cast<uint32_t>(field.value));
        break;
    default:
        packet.Write<int64_t>(field.offset, field.value);
        break;
    }
}

// Type 26: the power total of team 1's units that hold a card part with cards (each of its five
// values counted from 0 up) and 100 per such unit.
void ResetTeamPowerPacket(Packet& packet) {
    packet.Write<uint8_t>(24, 1);
    int64_t total = 0;
    int32_t units = 0;
    if (const PacketBattleSource* source = PacketBattleSource::GetInstance()) {
        for (int32_t slot = 0; slot < PacketBattleSource::kTeamSlots; ++slot) {
            PacketUnitView unit;
            if (!source->ReadUnit(1, slot, unit) || !unit.present || !unit.hasCardPart || unit.cardCount <= 0) {
                continue;
            }
            for (const int32_t value : unit.cardValues) {
                total += value > 0 ? value : 0;
            }
            ++units;
        }
    }
    // Eight units of five 32-bit values can pass the field's range: the total stops at its top.
    const int64_t top = std::numeric_limits<int32_t>::max();
    packet.Write<int32_t>(28, static_cast<int32_t>(total < top ? total : top));
    packet.Write<int32_t>(32, units * 100);
    packet.Write<uint8_t>(40, 1);
}

} // namespace

void ResetBattlePacketDefaults(Packet& packet) {
    const int32_t type = packet.GetTypeId();
    const PacketBattleSource* source = PacketBattleSource::GetInstance();
    switch (type) {
    case 2:
        packet.Write<int32_t>(24, source != nullptr ? source->GetBattleValue() : 1);
        return;
    case 14:
        packet.Write<uint8_t>(24, source != nullptr && source->QueryBattle() ? 4 : 3);
        return;
    case 26:
        ResetTeamPowerPacket(packet);
        return;
    default:
        break;
    }
    for (const TypeDefaults& entry : DefaultTable()) {
        if (entry.type == type) {
            for (const FieldDefault& field : entry.fields) {
                WriteField(packet, field);
            }
            return;
        }
    }
}

uint32_t ConstructedPacketSize(int32_t type) {
    switch (type) {
    case 1:
        return 136;
    case 3:
        return 108;
    case 36:
        return 80;
    case 38:
        return 144;
    case 41:
        return 496;
    case 57:
        return 64;
    default:
        return 0;
    }
}

Packet ConstructPacket(int32_t type) {
    Packet packet(type, ConstructedPacketSize(type));
    switch (type) {
    case 1: {
        for (size_t offset = 24; offset < 56; offset += 4) {
            packet.Write<int32_t>(offset, -1);
        }
        const uint64_t milliseconds = Platform::Os::GetSystemTimeAsFileTime() / 10000u;
        packet.Write<uint32_t>(60, static_cast<uint32_t>(milliseconds % 0xFFFFFFFFu));
        packet.Write<float>(84, 1.0f);
        break;
    }
    case 3:
        packet.Fill(92, 16, 255);
        break;
    case 36:
        packet.Write<uint8_t>(40, 255);
        packet.Fill(42, 30, 255);
        break;
    case 38:
        packet.Write<uint8_t>(36, 1);
        break;
    case 41:
        WriteRuleBlockDefaults(packet.Data() + 24);
        packet.Write<int64_t>(472, -1);
        packet.Write<int64_t>(480, -1);
        packet.Write<int32_t>(488, -1);
        break;
    case 57:
        for (size_t offset = 28; offset < 60; offset += 8) {
            packet.Write<int64_t>(offset, -1);
        }
        break;
    default:
        break;
    }
    return packet;
}

void WriteRuleBlockDefaults(uint8_t* block) {
    std::memset(block, 0, kRuleBlockSize);
    const int64_t minusOne64 = -1;
    const int32_t minusOne32 = -1;
    const uint32_t flag = 0x01000000u;
    std::memcpy(block + 40, &minusOne64, 8);
    std::memcpy(block + 48, &minusOne32, 4);
    std::memcpy(block + 144, &flag, 4);
    std::memcpy(block + 400, &minusOne32, 4);
}

} // namespace Vantor::Network
