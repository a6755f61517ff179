// Card record families, field areas, version steps, the migration driver and the conversion of a
// migrated card record into the version-1 licence and progress records.

#include "game/data/PlayerCardRecord.h"

#include "game/data/BitField.h"
#include "game/data/CardDataHolder.h"
#include "game/data/CardDatabase.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerRecordLayout.h"
#include "game/data/TritArray.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Vantor::Velk {

namespace {

using RecordLayout::Load;
using RecordLayout::Store;

constexpr uint32_t kCardFieldAreaAt = 12;
constexpr uint32_t kCardFieldAreaBits = 672;
constexpr uint32_t kCardClearStatesAt = 96;
constexpr uint32_t kCardClearStatesD = 600;
constexpr uint32_t kCardClearStatesE = 750;
constexpr uint8_t kCardMarker[4] = {'P', 'L', 'X', 'N'};

// A field table of the card record's field area: positions are running sums of the widths.
class CardFieldTable {
public:
    CardFieldTable(std::initializer_list<std::pair<uint32_t, uint8_t>> runs) {
        uint32_t position = 0;
        for (const auto& [count, width] : runs) {
            for (uint32_t i = 0; i < count; ++i) {
                m_positions.push_back(position);
                m_widths.push_back(width);
                position += width;
            }
        }
    }
    uint32_t Position(size_t n) const { return m_positions[n]; }
    uint8_t Width(size_t n) const { return m_widths[n]; }
    uint32_t Count() const { return static_cast<uint32_t>(m_positions.size()); }

    uint32_t Read(const uint8_t* image, size_t n) const {
        uint32_t value = 0;
        for (uint32_t i = 0; i < m_widths[n]; ++i) {
            const uint32_t bit = m_positions[n] + i;
            if (bit < kCardFieldAreaBits && (image[kCardFieldAreaAt + bit / 8] >> (bit % 8) & 1) != 0) {
                value |= 1u << i;
            }
        }
        return value;
    }
    void Write(uint8_t* image, size_t n, uint32_t value) const {
        for (uint32_t i = 0; i < m_widths[n]; ++i) {
            const uint32_t bit = m_positions[n] + i;
            if (bit >= kCardFieldAreaBits) {
                return;
            }
            uint8_t& byte = image[kCardFieldAreaAt + bit / 8];
            const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
            byte = static_cast<uint8_t>((value >> i & 1) != 0 ? byte | mask : byte & ~mask);
        }
    }

private:
    std::vector<uint32_t> m_positions;
    std::vector<uint8_t> m_widths;
};

const CardFieldTable& CardRecordFieldsV21() {
    static const CardFieldTable table{
        {1, 6}, {1, 1},  {5, 7}, {1, 2}, {1, 4},  {3, 8}, {1, 7}, {1, 14}, {1, 7},  {1, 6}, {5, 1},  {3, 14},
        {1, 16}, {2, 1}, {8, 7}, {1, 10}, {1, 4}, {1, 8}, {2, 1}, {1, 4},  {1, 3},  {1, 4}, {1, 5},  {1, 4},
        {5, 1}, {3, 5},  {1, 3}, {1, 4}, {1, 5},  {1, 6}, {2, 3}, {2, 1},  {1, 9},  {1, 3}, {4, 1},  {1, 2},
        {1, 7}, {1, 1},  {1, 19}, {1, 10}, {1, 5}, {1, 4}, {1, 2}, {1, 20}, {5, 1}, {1, 32}, {1, 4}, {2, 1}};
    return table;
}

const CardFieldTable& CardRecordFieldsV27() {
    static const CardFieldTable table{
        {1, 6},  {1, 1},  {5, 7},  {1, 2},  {1, 4},  {3, 8},  {1, 7}, {1, 14}, {1, 7}, {1, 6},  {5, 1},
        {3, 14}, {1, 16}, {2, 1},  {7, 7},  {1, 10}, {1, 4},  {1, 8}, {2, 1},  {1, 4}, {1, 3},  {1, 4},
        {1, 5},  {1, 4},  {5, 1},  {3, 5},  {1, 3},  {1, 4},  {1, 5}, {1, 6},  {2, 3}, {2, 1},  {1, 9},
        {1, 3},  {4, 1},  {1, 2},  {1, 7},  {1, 1},  {1, 19}, {1, 10}, {1, 5}, {1, 4}, {1, 2},  {1, 20},
        {5, 1},  {1, 32}, {1, 4},  {1, 1},  {2, 8},  {1, 3},  {1, 4}, {1, 5},  {2, 3}, {1, 5},  {1, 20},
        {1, 1},  {1, 5},  {1, 1},  {1, 2},  {1, 5},  {2, 32}, {1, 1}, {2, 2},  {2, 1}, {1, 7},  {1, 1},
        {1, 20}, {1, 32}, {1, 4},  {2, 1}};
    return table;
}

struct Swap {
    uint32_t offset;
    uint8_t bytes; // 2 or 4
};

struct FamilyLayout {
    uint32_t marker;
    std::vector<Swap> swaps;
};

void AddRepeated(std::vector<Swap>& swaps, uint32_t first, uint32_t step, uint32_t count, uint8_t bytes) {
    for (uint32_t k = 0; k < count; ++k) {
        swaps.push_back({first + step * k, bytes});
    }
}

const FamilyLayout& LayoutOf(PlayerCardRecord::Family family) {
    static const FamilyLayout layouts[5] = {
        [] {
            FamilyLayout a{687, {{4, 4}, {10, 2}, {12, 4}, {28, 2}, {30, 2}, {674, 2}, {676, 2}, {678, 2}, {682, 2}, {684, 2}}};
            return a;
        }(),
        [] {
            FamilyLayout b{401, {{4, 4}, {10, 2}, {24, 2}, {29, 2}, {31, 2}, {33, 2}, {35, 2}}};
            AddRepeated(b.swaps, 346, 6, 7, 2);
            b.swaps.insert(b.swaps.end(), {{387, 2}, {394, 2}, {397, 4}});
            return b;
        }(),
        [] {
            FamilyLayout c{571, {{4, 4}, {10, 2}, {24, 2}, {29, 2}, {31, 2}, {33, 2}, {35, 2}, {37, 2}, {347, 2}, {353, 2}}};
            AddRepeated(c.swaps, 359, 9, 10, 2);
            AddRepeated(c.swaps, 361, 9, 10, 2);
            AddRepeated(c.swaps, 448, 10, 8, 4);
            c.swaps.insert(c.swaps.end(), {{564, 2}, {567, 2}, {569, 2}});
            return c;
        }(),
        [] {
            FamilyLayout d{648, {{4, 4}, {10, 2}}};
            AddRepeated(d.swaps, 12, 4, 21, 4);
            d.swaps.push_back({228, 4});
            AddRepeated(d.swaps, 482, 10, 8, 4);
            AddRepeated(d.swaps, 564, 8, 9, 2);
            AddRepeated(d.swaps, 566, 8, 9, 2);
            d.swaps.insert(d.swaps.end(), {{641, 2}, {643, 2}});
            return d;
        }(),
        [] {
            FamilyLayout e{698, {{4, 4}, {10, 2}}};
            AddRepeated(e.swaps, 12, 4, 21, 4);
            e.swaps.push_back({278, 4});
            AddRepeated(e.swaps, 534, 8, 10, 2);
            AddRepeated(e.swaps, 536, 8, 10, 2);
            e.swaps.push_back({618, 4});
            return e;
        }(),
    };
    return layouts[static_cast<int32_t>(family)];
}

// Field numbers of the grouped flags; an index outside a group reads false and writes nothing.
constexpr size_t kFlagGroup1[4] = {16, 17, 18, 19};
constexpr size_t kFlagGroup2D[4] = {20, 78, 79, 80};
constexpr size_t kFlagGroup2E[5] = {20, 77, 78, 79, 110};
constexpr size_t kBonusFlagsD[9] = {45, 46, 47, 48, 49, 63, 64, 65, 66};
constexpr size_t kBonusFlagsE[9] = {44, 45, 46, 47, 48, 62, 63, 64, 65};
// The highest rank of family E; every class has the same limit.
constexpr int32_t kRankLimitE = 10;

template <size_t N>
bool IsInGroup(const size_t (&)[N], int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < N;
}

// Clears clear-state indices 585..599.
void ClearLateStates(uint8_t* image, void (*clear)(uint8_t*, uint32_t)) {
    for (uint32_t n = 585; n <= 599; ++n) {
        clear(image, n);
    }
}

// The decimal value of a text of digits; the first other character gives 0.
uint32_t ParseDigits(const std::string& text) {
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return value;
}

void StepAddLevelGains(uint8_t* image) {
    const int32_t level = Load<uint16_t>(image, 28);
    const int32_t race = static_cast<int8_t>(image[22]);
    const CardDatabase* database = CardDatabase::GetInstance();
    for (int32_t i = level; i >= 1; --i) {
        const int32_t gains[3] = {database != nullptr ? database->GetLevelGain1(race, i, 0) : 0,
                                  database != nullptr ? database->GetLevelGain2(race, i, 0) : 0,
                                  database != nullptr ? database->GetLevelGain3(race, i, 0) : 0};
        for (uint32_t k = 0; k < 3; ++k) {
            const uint32_t at = 674 + 2 * k;
            Store<uint16_t>(image, at, static_cast<uint16_t>(Load<uint16_t>(image, at) + gains[k]));
        }
    }
    Store<uint32_t>(image, 680, 0);
}

} // namespace

// --- Families ----------------------------------------------------------------------------------------------------

PlayerCardRecord::Family PlayerCardRecord::FamilyOf(uint8_t version) {
    if (version <= 6) {
        return Family::A;
    }
    if (version <= 16) {
        return Family::B;
    }
    if (version <= 20) {
        return Family::C;
    }
    return version <= 26 ? Family::D : Family::E;
}

int32_t PlayerCardRecord::Normalize(Family family, uint8_t* image) {
    const FamilyLayout& layout = LayoutOf(family);
    if (std::memcmp(image + layout.marker, kCardMarker, sizeof(kCardMarker)) == 0) {
        return 0;
    }
    for (const Swap& swap : layout.swaps) {
        std::reverse(image + swap.offset, image + swap.offset + swap.bytes);
    }
    std::memcpy(image + layout.marker, kCardMarker, sizeof(kCardMarker));
    return 1;
}

void PlayerCardRecord::WriteMarker(Family family, uint8_t* image) {
    std::memcpy(image + LayoutOf(family).marker, kCardMarker, sizeof(kCardMarker));
}

// --- Field areas ----------------------------------------------------------------------------------------------------

uint32_t PlayerCardRecord::ReadFieldD(const uint8_t* image, size_t n) {
    return CardRecordFieldsV21().Read(image, n);
}

void PlayerCardRecord::WriteFieldD(uint8_t* image, size_t n, uint32_t value) {
    CardRecordFieldsV21().Write(image, n, value);
}

uint32_t PlayerCardRecord::ReadFieldE(const uint8_t* image, size_t n) {
    return CardRecordFieldsV27().Read(image, n);
}

void PlayerCardRecord::WriteFieldE(uint8_t* image, size_t n, uint32_t value) {
    CardRecordFieldsV27().Write(image, n, value);
}

uint32_t PlayerCardRecord::FieldPositionD(size_t n) {
    return CardRecordFieldsV21().Position(n);
}

uint32_t PlayerCardRecord::FieldPositionE(size_t n) {
    return CardRecordFieldsV27().Position(n);
}

uint32_t PlayerCardRecord::FieldCountD() {
    return CardRecordFieldsV21().Count();
}

uint32_t PlayerCardRecord::FieldCountE() {
    return CardRecordFieldsV27().Count();
}

void PlayerCardRecord::ClearStateD(uint8_t* image, uint32_t n) {
    if (n < kCardClearStatesD) {
        TritArray::Set(image + kCardClearStatesAt, n, 0);
    }
}

void PlayerCardRecord::ClearStateE(uint8_t* image, uint32_t n) {
    if (n < kCardClearStatesE) {
        TritArray::Set(image + kCardClearStatesAt, n, 0);
    }
}

uint8_t PlayerCardRecord::GetClearStateE(const uint8_t* image, uint32_t n) {
    return TritArray::Get(image + kCardClearStatesAt, n);
}

bool PlayerCardRecord::GetFlagGroup1D(const uint8_t* image, int32_t index) {
    return IsInGroup(kFlagGroup1, index) && ReadFieldD(image, kFlagGroup1[index]) != 0;
}

bool PlayerCardRecord::GetFlagGroup2D(const uint8_t* image, int32_t index) {
    return IsInGroup(kFlagGroup2D, index) && ReadFieldD(image, kFlagGroup2D[index]) != 0;
}

int32_t PlayerCardRecord::GetStageD(const uint8_t* image) {
    if (ReadFieldD(image, 26) != 0) {
        return 2;
    }
    return ReadFieldD(image, 25) != 0 ? 1 : 0;
}

bool PlayerCardRecord::GetBonusFlagD(const uint8_t* image, int32_t index) {
    return IsInGroup(kBonusFlagsD, index) && ReadFieldD(image, kBonusFlagsD[index]) != 0;
}

void PlayerCardRecord::SetBonusFlagD(uint8_t* image, int32_t index, uint32_t value) {
    if (IsInGroup(kBonusFlagsD, index)) {
        WriteFieldD(image, kBonusFlagsD[index], value);
    }
}

void PlayerCardRecord::SetField40BitD(uint8_t* image, uint32_t mask, bool flag) {
    const uint32_t bits = ReadFieldD(image, 40);
    WriteFieldD(image, 40, flag ? bits | mask : bits & ~mask);
}

void PlayerCardRecord::ClearStep24FieldsD(uint8_t* image) {
    for (const size_t n : {72, 73, 74, 75, 76, 81, 82, 77, 83}) {
        WriteFieldD(image, n, 0);
    }
}

bool PlayerCardRecord::GetFlagGroup1E(const uint8_t* image, int32_t index) {
    return IsInGroup(kFlagGroup1, index) && ReadFieldE(image, kFlagGroup1[index]) != 0;
}

void PlayerCardRecord::SetFlagGroup1E(uint8_t* image, int32_t index, uint32_t value) {
    if (IsInGroup(kFlagGroup1, index)) {
        WriteFieldE(image, kFlagGroup1[index], value);
    }
}

bool PlayerCardRecord::GetFlagGroup2E(const uint8_t* image, int32_t index) {
    return IsInGroup(kFlagGroup2E, index) && ReadFieldE(image, kFlagGroup2E[index]) != 0;
}

void PlayerCardRecord::SetFlagGroup2E(uint8_t* image, int32_t index, uint32_t value) {
    if (IsInGroup(kFlagGroup2E, index)) {
        WriteFieldE(image, kFlagGroup2E[index], value);
    }
}

int32_t PlayerCardRecord::GetStageE(const uint8_t* image) {
    if (ReadFieldE(image, 103) != 0) {
        return 3;
    }
    if (ReadFieldE(image, 26) != 0) {
        return 2;
    }
    return ReadFieldE(image, 25) != 0 ? 1 : 0;
}

void PlayerCardRecord::SetStageE(uint8_t* image, int32_t stage) {
    WriteFieldE(image, 25, stage >= 1 ? 1 : 0);
    WriteFieldE(image, 26, stage >= 2 ? 1 : 0);
    WriteFieldE(image, 103, stage >= 3 ? 1 : 0);
}

void PlayerCardRecord::SetBonusFlagE(uint8_t* image, int32_t index, uint32_t value) {
    if (IsInGroup(kBonusFlagsE, index)) {
        WriteFieldE(image, kBonusFlagsE[index], value);
    }
}

void PlayerCardRecord::SetRankE(uint8_t* image, int32_t rank) {
    WriteFieldE(image, 49, static_cast<uint32_t>(std::clamp(rank, 0, kRankLimitE)));
}

// --- Version steps -----------------------------------------------------------------------------------------------------

void PlayerCardRecord::Step(uint8_t* image, const std::string& idText) {
    const uint8_t version = image[1];
    std::vector<uint8_t> old(image, image + kSize);
    switch (version) {
    case 0:
        StepAddLevelGains(image);
        break;
    case 1:
        Store<uint16_t>(image, 684, 0);
        break;
    case 4:
        image[686] = 0;
        break;
    case 6:
        std::fill(old.begin() + 691, old.end(), 0);
        ConvertAToB(image, old.data());
        break;
    case 8:
        image[391] = 0;
        break;
    case 10:
        image[12] = static_cast<uint8_t>(image[12] & ~0x30);
        Store<uint16_t>(image, 392, 0);
        break;
    case 12:
        Store<uint16_t>(image, 394, 0);
        image[396] = 0;
        break;
    case 14:
        image[397] = static_cast<uint8_t>(image[397] & ~1);
        break;
    case 16:
        ConvertBToC(image, old.data());
        if (image[9] == 0) {
            Store<uint32_t>(image, 4, ParseDigits(idText));
        }
        image[545] = 0;
        image[544] = static_cast<uint8_t>(image[544] & ~0x1F);
        Store<uint16_t>(image, 546, 0);
        image[447] = 0;
        std::memset(image + 448, 0, 80);
        std::memset(image + 548, 0, 16);
        Store<uint16_t>(image, 564, 0);
        break;
    case 18:
        Store<uint16_t>(image, 564, 0);
        image[12] = static_cast<uint8_t>(image[12] & ~0x04);
        image[566] = 0;
        Store<uint32_t>(image, 567, 0);
        break;
    case 20:
        ConvertCToD(image, old.data());
        Store<uint32_t>(image, 228, 0);
        break;
    case 22:
        Store<uint32_t>(image, 228, 0);
        WriteFieldD(image, 35, std::min<uint32_t>(ReadFieldD(image, 35), 800));
        break;
    case 24:
        Store<uint32_t>(image, 228, 0);
        ClearLateStates(image, &ClearStateD);
        Store<uint64_t>(image, 640, 0);
        ClearStep24FieldsD(image);
        break;
    case 26:
        ConvertDToE(image, old.data());
        Store<uint32_t>(image, 278, 0);
        ClearLateStates(image, &ClearStateE);
        break;
    case 28:
    case 30:
        Store<uint32_t>(image, 278, 0);
        ClearLateStates(image, &ClearStateE);
        break;
    case 32:
        Store<uint32_t>(image, 278, 0);
        ClearLateStates(image, &ClearStateE);
        WriteFieldE(image, 43, 0);
        std::memset(image + 618, 0, 80);
        Store<uint32_t>(image, 618, 200);
        image[375] = 0;
        break;
    default:
        break;
    }
    image[1] = static_cast<uint8_t>(version + 1);
}

// --- Migration driver -----------------------------------------------------------------------------------------------

bool PlayerCardRecord::Migrate(CardDataHolder& holder) {
    uint8_t* image = holder.Record();
    if (!holder.IsLoaded() || image[8] != 0) {
        return false;
    }
    Normalize(FamilyOf(image[1]), image);
    while (image[1] < kLatestVersion) {
        Step(image, holder.IdText());
    }
    holder.SetMigrated();
    return true;
}

bool PlayerCardRecord::IsBlank(const CardDataHolder& holder) {
    if (!holder.IsLoaded()) {
        return true;
    }
    if (!holder.IsMigrated()) {
        return false;
    }
    if (holder.IdText().empty() || holder.IdText() == "0") {
        return true;
    }
    return ReadFieldE(holder.Record(), 2) == 0;
}

// --- Conversion to the version-1 image ----------------------------------------------------------------------------------

void PlayerCardRecord::ConvertToArcadeData(uint8_t* image, const uint8_t* card) {
    PlayerRecord::ResetVersion1Image(image);
    uint8_t* license = image;
    uint8_t* progress = image + PlayerRecord::kV1LicenseSize;
    std::memcpy(license + 8, card + 4, 4);

    const uint32_t word = (ReadFieldE(card, 7) & 3) | (ReadFieldE(card, 8) & 0xF) << 2 |
                          (ReadFieldE(card, 12) & 0x7F) << 6 | static_cast<uint32_t>(GetStageE(card)) << 13;
    Store<uint32_t>(license, 12, word);
    Store<uint32_t>(license, 68, ReadFieldE(card, 80));

    const FieldTable& licenseFields = LicenseFieldsV1();
    uint8_t* licenseBlock = license + RecordLayout::kLicenseV1BlockAt;
    const uint32_t licenseLength = RecordLayout::kLicenseSmallBlockSize;
    for (size_t i = 0; i < 5; ++i) {
        WriteTableField(licenseFields, licenseBlock, licenseLength, i, ReadFieldE(card, 2 + i));
    }
    WriteTableField(licenseFields, licenseBlock, licenseLength, 5, ReadFieldE(card, 0));
    WriteTableField(licenseFields, licenseBlock, licenseLength, 10, std::max(ReadFieldE(card, 14), ReadFieldE(card, 12)));
    Store<uint32_t>(license, 12 + 8 * static_cast<uint32_t>(PlayerRecord::CurrentSlot()), word);
    if (ReadFieldE(card, 70) != 0) {
        WriteTableField(licenseFields, licenseBlock, licenseLength, 27, 1);
        WriteTableField(licenseFields, licenseBlock, licenseLength, 28, ReadFieldE(card, 69));
    }
    WriteTableField(licenseFields, licenseBlock, licenseLength, 26, std::min<uint32_t>(card[631], 99));

    uint32_t filled = 0;
    for (uint32_t pair = 0; pair < 9; ++pair) {
        const uint8_t* record = card + 534 + 8 * pair;
        for (uint32_t which = 0; which < 2; ++which) {
            const uint16_t id = Load<uint16_t>(record, 2 * which);
            if (id == 0 || filled >= RecordLayout::kEntryCount) {
                continue;
            }
            const uint32_t packed = (which == 0 ? 1u : 0u) | static_cast<uint32_t>(record[4] & 0x3FF) << 2 |
                                    static_cast<uint32_t>(record[5] & 0x3FF) << 12 |
                                    static_cast<uint32_t>(record[6] & 0x3FF) << 22;
            uint8_t* entry = license + RecordLayout::kEntriesAt + RecordLayout::kEntrySize * filled;
            Store<uint32_t>(entry, 0, packed);
            Store<uint16_t>(entry, 4, id);
            ++filled;
        }
    }

    const FieldTable& progressFields = ProgressFieldsV1();
    uint8_t* progressBlock = progress + 593;
    const uint32_t progressLength = 432;
    const auto setProgress = [&](size_t n, uint32_t value) {
        WriteTableField(progressFields, progressBlock, progressLength, n, value);
    };
    setProgress(0, ReadFieldE(card, 28) & 0x7F);
    for (size_t i = 0; i < 3; ++i) {
        setProgress(1 + i, ReadFieldE(card, 9 + i));
    }
    setProgress(4, ReadFieldE(card, 13));
    setProgress(5, ReadFieldE(card, 14));
    setProgress(6, ReadFieldE(card, 15));
    for (int32_t i = 0; i < 4; ++i) {
        setProgress(7 + static_cast<size_t>(i), GetFlagGroup1E(card, i) ? 1 : 0);
    }
    for (int32_t i = 0; i < 5; ++i) {
        setProgress(11 + static_cast<size_t>(i), GetFlagGroup2E(card, i) ? 1 : 0);
    }
    for (size_t i = 0; i < 4; ++i) {
        setProgress(17 + i, ReadFieldE(card, 21 + i));
    }
    setProgress(21, ReadFieldE(card, 27));
    setProgress(22, ReadFieldE(card, 104));
    for (size_t i = 0; i < 250; ++i) {
        setProgress(33 + i, card[282 + i]);
    }
    progress[592] = static_cast<uint8_t>(std::min<uint32_t>(card[613], RecordLayout::kCounterLimit));
    setProgress(396, std::min<uint32_t>(ReadFieldE(card, 70), 63));
}

} // namespace Vantor::Velk
