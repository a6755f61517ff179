#include "game/data/CardDatabaseFormat.h"

namespace Vantor::Velk::CardData {

namespace {

constexpr int32_t kRecordSizes[kTableCount] = {344, 32, 32, 64, 56, 328, 904, 24, 144, 56, 296,
                                               56,  32, 64, 24, 80, 0,   40,  64, 16,  64, 20};

std::vector<uint16_t> GrowthFields() {
    std::vector<uint16_t> fields{0x08};
    for (uint16_t step = 0; step < 21; ++step) {
        const uint16_t base = static_cast<uint16_t>(0x40 + 40 * step);
        fields.insert(fields.end(), {static_cast<uint16_t>(base + 0x10), static_cast<uint16_t>(base + 0x18),
                                     static_cast<uint16_t>(base + 0x20)});
    }
    return fields;
}

std::vector<uint16_t> LevelGainFields() {
    std::vector<uint16_t> fields;
    for (uint16_t group = 0; group < 8; ++group) {
        for (uint16_t item = 0; item < 3; ++item) {
            fields.push_back(static_cast<uint16_t>(0x68 + 24 * group + 8 * item));
        }
    }
    return fields;
}

const std::vector<std::vector<uint16_t>>& AllStringFields() {
    static const std::vector<std::vector<uint16_t>> fields = {
        {0x00, 0x18, 0x20, 0x28, 0x40, 0x50,  0x58,  0x60,  0x88,  0x98,  0xa0,  0xa8, 0xb0,
         0xd8, 0xe0, 0xe8, 0xf0, 0xf8, 0x100, 0x108, 0x110, 0x118, 0x130, 0x138, 0x148},
        {0x00, 0x18},
        {0x00, 0x08},
        {0x00, 0x18, 0x20, 0x28, 0x38},
        {0x00, 0x10, 0x18, 0x20, 0x28, 0x30},
        {0x00},
        GrowthFields(),
        {0x08, 0x10},
        {0x60, 0x70},
        {0x08, 0x10, 0x20, 0x30},
        LevelGainFields(),
        {0x00},
        {0x00, 0x08},
        {0x10, 0x30, 0x38},
        {},
        {0x10, 0x30, 0x38, 0x40, 0x48},
        {},
        {0x08, 0x10, 0x18, 0x20},
        {0x10, 0x30, 0x38},
        {0x00},
        {0x00, 0x08, 0x18, 0x20, 0x28, 0x30},
        {},
    };
    return fields;
}

} // namespace

int32_t TableRecordSize(int32_t table) {
    return table >= 0 && table < kTableCount ? kRecordSizes[table] : 0;
}

const std::vector<uint16_t>& TableStringFields(int32_t table) {
    static const std::vector<uint16_t> none;
    return table >= 0 && table < kTableCount ? AllStringFields()[static_cast<size_t>(table)] : none;
}

} // namespace Vantor::Velk::CardData
