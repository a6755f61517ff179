// The four layout conversions of the card record: A to B, B to C, C to D and D to E. Each normalises its
// copy of the old image with the old family's routine, zeroes the image, writes the carried values at
// their new places and writes the new family's marker.

#include "game/data/PlayerCardRecord.h"

#include "game/data/PlayerRecordLayout.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Vantor::Velk {

namespace {

using RecordLayout::Load;
using RecordLayout::Store;

// A normalised copy of the old image to read from, and the zeroed image to write.
std::vector<uint8_t> BeginConversion(uint8_t* image, const uint8_t* old, PlayerCardRecord::Family from) {
    std::vector<uint8_t> copy(old, old + PlayerCardRecord::kSize);
    PlayerCardRecord::Normalize(from, copy.data());
    std::memset(image, 0, PlayerCardRecord::kSize);
    std::memcpy(image, copy.data(), 12);
    return copy;
}

void Copy16(uint8_t* image, uint32_t to, const std::vector<uint8_t>& old, uint32_t from) {
    Store<uint16_t>(image, to, Load<uint16_t>(old.data(), from));
}

void Copy32(uint8_t* image, uint32_t to, const std::vector<uint8_t>& old, uint32_t from) {
    Store<uint32_t>(image, to, Load<uint32_t>(old.data(), from));
}

uint32_t Bit(uint32_t value, uint32_t bit) {
    return value >> bit & 1;
}

// Fields 41..43 (and 53..55) of a packed date: year - 12 (0 below 12), month, day.
void WriteDate(uint8_t* image, size_t first, uint16_t date) {
    const uint32_t year = date & 127u;
    PlayerCardRecord::WriteFieldD(image, first, year < 12 ? 0 : year - 12);
    PlayerCardRecord::WriteFieldD(image, first + 1, date >> 7 & 15u);
    PlayerCardRecord::WriteFieldD(image, first + 2, date >> 11 & 31u);
}

// The rank of family D: a value below its class's cap keeps at most 9, else 10.
uint32_t RankD(uint8_t value, uint8_t rankClass) {
    static constexpr uint8_t kCaps[8] = {15, 10, 25, 25, 25, 0, 0, 0};
    const uint8_t cap = rankClass < 8 ? kCaps[rankClass] : 0;
    return value < cap ? std::min<uint32_t>(value, 9) : 10;
}

// A field read as a signed 8-bit value, 0 when negative.
uint32_t NonNegative8(uint32_t value) {
    return static_cast<int8_t>(value) < 0 ? 0 : static_cast<uint8_t>(value);
}

uint32_t SignExtend8(uint32_t value) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(value)));
}

} // namespace

void PlayerCardRecord::ConvertAToB(uint8_t* image, const uint8_t* old) {
    const std::vector<uint8_t> a = BeginConversion(image, old, Family::A);
    image[12] = Load<uint32_t>(a.data(), 12) != 0 ? 1 : 0;
    image[13] = a[672];
    Copy32(image, 14, a, 16);
    image[18] = a[20];
    image[19] = static_cast<uint8_t>(a[21] << 4 | a[22]);
    Copy16(image, 20, a, 24);
    image[22] = a[26];
    image[23] = a[28];
    Copy16(image, 24, a, 30);
    image[26] = a[682];
    image[27] = a[681];
    image[28] = a[686];
    Copy16(image, 29, a, 674);
    Copy16(image, 31, a, 676);
    Copy16(image, 33, a, 678);
    Copy16(image, 35, a, 684);
    image[37] = a[673];
    image[39] = a[680];
    for (uint32_t k = 0; k < 128; ++k) {
        const uint8_t* entry = a.data() + 32 + 3 * k;
        const uint32_t value = entry[0] == 4 ? entry[1] * 25u : entry[1] * 25u + entry[2] / 4u;
        image[40 + k] = static_cast<uint8_t>(value);
    }
    WriteMarker(Family::B, image);
}

void PlayerCardRecord::ConvertBToC(uint8_t* image, const uint8_t* old) {
    const std::vector<uint8_t> b = BeginConversion(image, old, Family::B);
    image[12] = static_cast<uint8_t>(b[12] & ~0x0C);
    image[13] = b[13];
    Copy32(image, 14, b, 14);
    image[18] = b[18];
    image[19] = b[19];
    Copy16(image, 20, b, 20);
    image[22] = b[22];
    image[23] = b[23];
    Copy16(image, 24, b, 24);
    image[26] = b[26];
    image[27] = b[27];
    image[28] = b[28];
    Store<uint16_t>(image, 29, static_cast<uint16_t>(Load<uint32_t>(b.data(), 397)));
    Copy16(image, 31, b, 29);
    Copy16(image, 33, b, 31);
    Copy16(image, 35, b, 33);
    Copy16(image, 37, b, 35);
    image[39] = b[37];
    image[40] = b[38];
    image[41] = b[39];
    std::memcpy(image + 42, b.data() + 40, 200);
    Copy32(image, 342, b, 340);
    image[346] = b[344];
    Copy16(image, 347, b, 387);
    image[349] = b[389];
    image[350] = b[391];
    image[351] = b[392];
    image[352] = b[393];
    Copy16(image, 353, b, 394);
    image[355] = b[396];
    image[356] = b[390];
    for (uint32_t k = 0; k < 7; ++k) {
        image[358 + 9 * k] = b[345 + 6 * k];
        Copy16(image, 361 + 9 * k, b, 346 + 6 * k);
        Copy16(image, 363 + 9 * k, b, 348 + 6 * k);
        image[365 + 9 * k] = b[350 + 6 * k];
    }
    WriteMarker(Family::C, image);
}

void PlayerCardRecord::ConvertCToD(uint8_t* image, const uint8_t* old) {
    const std::vector<uint8_t> c = BeginConversion(image, old, Family::C);
    Store<uint32_t>(image, 228, Load<uint16_t>(c.data(), 564));
    std::memcpy(image + 232, c.data() + 42, 200);
    std::memcpy(image + 482, c.data() + 448, 80);
    image[562] = c[356];
    for (uint32_t k = 0; k < 9; ++k) {
        image[563 + 8 * k] = c[358 + 9 * k];
        Copy16(image, 564 + 8 * k, c, 359 + 9 * k);
        Copy16(image, 566 + 8 * k, c, 361 + 9 * k);
        image[568 + 8 * k] = c[363 + 9 * k];
        image[569 + 8 * k] = c[364 + 9 * k];
        image[570 + 8 * k] = c[365 + 9 * k];
    }
    image[635] = c[41];
    image[636] = c[351];
    image[637] = c[355];

    const uint8_t b12 = c[12];
    const auto set = [image](size_t n, uint32_t value) { WriteFieldD(image, n, value); };
    set(0, c[13]);
    set(1, Bit(b12, 0));
    for (uint32_t i = 0; i < 5; ++i) {
        set(2 + i, c[14 + i]);
    }
    set(7, c[19] >> 4);
    set(8, c[19] & 15u);
    set(9, SignExtend8(c[20]));
    set(10, SignExtend8(c[21]));
    set(11, SignExtend8(c[22]));
    set(12, c[23]);
    set(13, Load<uint16_t>(c.data(), 24));
    set(14, c[26]);
    set(15, c[27]);
    for (uint32_t i = 0; i < 4; ++i) {
        set(16 + i, Bit(c[28], i));
    }
    set(20, Bit(c[29], 0));
    for (uint32_t i = 0; i < 4; ++i) {
        set(21 + i, Load<uint16_t>(c.data(), 31 + 2 * i));
    }
    set(25, (b12 & 6u) != 0 ? 1 : 0);
    set(26, Bit(b12, 2));
    set(27, c[566]);
    set(28, c[39] & 0x7Fu);
    set(29, c[40] & 0x7Fu);
    for (uint32_t i = 0; i < 5; ++i) {
        set(30 + i, c[342 + i]);
    }
    set(35, std::min<uint32_t>(Load<uint16_t>(c.data(), 347), 800));
    set(36, c[349]);
    set(37, c[350]);
    set(38, Bit(b12, 4));
    set(39, Bit(b12, 5));
    for (uint32_t i = 0; i < 4; ++i) {
        SetField40BitD(image, 1u << i, Bit(c[352], i) != 0);
    }
    WriteDate(image, 41, Load<uint16_t>(c.data(), 353));
    set(44, c[447]);
    for (uint32_t i = 0; i < 5; ++i) {
        set(45 + i, Bit(c[544], i));
    }
    set(50, RankD(c[545], c[546]));
    set(51, c[546]);
    set(52, c[547]);
    WriteDate(image, 53, Load<uint16_t>(c.data(), 567));
    const uint16_t w = Load<uint16_t>(c.data(), 569);
    set(56, w & 0x3Fu);
    set(57, w >> 6 & 7u);
    set(58, w >> 9 & 7u);
    set(59, Bit(w, 12));
    set(60, Bit(w, 13));
    WriteMarker(Family::D, image);
}

void PlayerCardRecord::ConvertDToE(uint8_t* image, const uint8_t* old) {
    const std::vector<uint8_t> d = BeginConversion(image, old, Family::D);
    Copy32(image, 278, d, 228);
    std::memcpy(image + 282, d.data() + 232, 250);
    image[532] = d[562];
    for (uint32_t k = 0; k < 9; ++k) {
        std::memcpy(image + 533 + 8 * k, d.data() + 563 + 8 * k, 8);
    }
    image[605] = d[640];
    Copy16(image, 606, d, 641);
    Copy16(image, 608, d, 643);
    image[610] = d[645];
    image[611] = d[646];
    image[612] = d[647];
    image[613] = d[635];
    image[614] = d[636];
    image[615] = d[637];
    std::memcpy(image + 618, d.data() + 482, 80);

    const uint8_t* from = d.data();
    const auto get = [from](size_t n) { return ReadFieldD(from, n); };
    const auto flag = [&get](size_t n) { return get(n) != 0 ? 1u : 0u; };
    const auto set = [image](size_t n, uint32_t value) { WriteFieldE(image, n, value); };
    set(0, std::min<uint32_t>(get(0), 63));
    set(1, flag(1));
    for (size_t n = 2; n <= 8; ++n) {
        set(n, get(n));
    }
    for (size_t n = 9; n <= 11; ++n) {
        set(n, SignExtend8(get(n)));
    }
    set(12, get(12));
    set(13, get(13) & 0xFFFFu);
    set(14, get(14));
    set(15, get(15));
    for (int32_t i = 0; i < 4; ++i) {
        SetFlagGroup1E(image, i, GetFlagGroup1D(from, i) ? 1 : 0);
        SetFlagGroup2E(image, i, GetFlagGroup2D(from, i) ? 1 : 0);
    }
    for (size_t n = 21; n <= 24; ++n) {
        set(n, get(n) & 0xFFFFu);
    }
    SetStageE(image, GetStageD(from));
    set(27, get(27));
    set(28, get(28) & 0x7Fu);
    for (size_t i = 0; i < 5; ++i) {
        set(29 + i, get(30 + i));
    }
    set(34, std::min<uint32_t>(get(35), 800));
    set(35, get(36));
    set(36, get(37));
    set(37, flag(38));
    set(38, flag(39));
    set(39, get(40) & 15u);
    set(40, NonNegative8(get(41)));
    set(41, get(42));
    set(42, get(43));
    set(43, get(44));
    for (int32_t i = 0; i < 9; ++i) {
        SetBonusFlagE(image, i, GetBonusFlagD(from, i) ? 1 : 0);
    }
    set(50, get(51));
    SetRankE(image, static_cast<int32_t>(get(50)));
    set(51, get(52));
    set(52, NonNegative8(get(53)));
    set(53, get(54));
    set(54, get(55));
    set(55, std::min<uint32_t>(get(56), 63));
    set(56, std::min<uint32_t>(get(57), 7));
    set(57, get(58));
    set(58, flag(59));
    set(59, flag(60));
    set(60, get(61) & 0x1FFu);
    set(61, get(62));
    set(66, get(67));
    set(67, get(68));
    set(68, flag(69));
    set(69, get(70) & 0xFFFFu);
    set(70, get(71) & 0xFFFFu);
    set(71, std::min<uint32_t>(get(72), 31));
    set(72, std::min<uint32_t>(get(73), 10));
    set(73, std::min<uint32_t>(get(74), 2));
    set(74, std::min<uint32_t>(get(75), 999999));
    set(75, flag(76));
    set(76, flag(77));
    set(80, get(81));
    set(81, std::min<uint32_t>(get(82), 15));
    set(82, get(83) == 1 ? 1 : 0);
    WriteMarker(Family::E, image);
}

} // namespace Vantor::Velk
