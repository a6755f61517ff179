#include "game/menu/missionedit/CreationMissionData.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr size_t kMissionCardIdxAt = 0;
constexpr size_t kMissionAccessoryAt = 32;
constexpr size_t kMissionCiTypeAt = 144;
constexpr size_t kMissionCiLevelAt = 151;
constexpr size_t kMissionCardPlaceAt = 160;
constexpr size_t kMissionCardPlaceSize = 16;
constexpr size_t kMissionUnitNameAt = 720;
constexpr size_t kMissionUnitNameSize = 60;
constexpr size_t kMissionLegendCharAt = 1150;
constexpr size_t kMissionPlayLimitCharAt = 1164;
constexpr size_t kMissionNameAt = 1178;
constexpr size_t kMissionNameSize = 96;
constexpr size_t kMissionCommentAt = 1274;
constexpr size_t kMissionCommentSize = 80;
constexpr size_t kMissionCodeAt = 1354;
constexpr size_t kMissionCodeSize = 28;
constexpr size_t kMissionFlagAt = 1388;
constexpr size_t kMissionAvatarAt = 1392;
constexpr size_t kMissionCustomTextAt = 1448;
constexpr size_t kMissionCustomDataAt = 2176;
constexpr size_t kMissionReserveAt = 4584;
constexpr int32_t kMissionReserveCount = 10;
// The default depth of every board position (bit pattern 0xC0A9978D).
constexpr float kMissionDefaultPlaceZ = -5.29975f;
// The int32 fields of a custom card data block that the equality test compares.
constexpr size_t kMissionComparedCardFields[] = {8,   12,  48,  52,  56,  72,  104, 108, 112, 116, 120, 124, 128,
                                                 144, 184, 188, 192, 196, 200, 204, 208, 212, 288, 292, 296, 300,
                                                 320, 336};

bool MissionSlotValid(int32_t slot) {
    return slot >= 0 && slot < CreationMissionData::kSlotCount;
}

bool MissionPairIndexValid(int32_t n) {
    return n == 0 || n == 1;
}

} // namespace

void CreationMissionData::Clear() {
    m_record.fill(0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        SetCardIdx(slot, -1);
        for (int32_t n = 0; n < kAccessoryCount; ++n) {
            SetAccessoryId(slot, n, -1);
        }
        SetCiType(slot, 1);
        SetCiLevel(slot, 1);
        const float place[4] = {static_cast<float>(slot + 1) * 1.5f - 6.0f, 0.0f, kMissionDefaultPlaceZ, 0.0f};
        for (int32_t round = 0; round < kRoundCount; ++round) {
            SetCardPlace(slot, round, place);
        }
    }
    SetLegendClearCharCardIdx(0, -1);
    SetLegendClearCharCardIdx(1, -1);
    SetRound(5);
    SetBgId(2);
    SetBgmStrategy(1);
    SetBgmBattle(1);
    SetRewardType(1);
    SetDataVersion(kLatestDataVersion);
    SetFlag(4, 1);
    ResetPlayLimits();
    ResetAvatarData();
    ResetCustomCard(-1);
}

void CreationMissionData::ExportRecord(uint8_t* out) const {
    std::memcpy(out, m_record.data(), kImageSize);
}

void CreationMissionData::ImportRecord(const uint8_t* in) {
    std::memcpy(m_record.data(), in, kImageSize);
}

bool CreationMissionData::IsEmpty(bool ignoreCode) const {
    const CreationMissionData cleared;
    return cleared.Equals(*this, ignoreCode, false);
}

bool CreationMissionData::Equals(const CreationMissionData& other, bool ignoreCode, bool ignorePresentation) const {
    const auto same = [&](size_t at, size_t size) {
        return std::memcmp(m_record.data() + at, other.m_record.data() + at, size) == 0;
    };
    if (GetUltraClearId() != other.GetUltraClearId() || GetUltraClearParam() != other.GetUltraClearParam() ||
        GetLegendClearId() != other.GetLegendClearId() || !same(kMissionLegendCharAt, 4)) {
        return false;
    }
    if (GetRound() != other.GetRound() || GetBattleSystem() != other.GetBattleSystem()) {
        return false;
    }
    if (!ignorePresentation && (GetBgId() != other.GetBgId() || GetBgmStrategy() != other.GetBgmStrategy() ||
                                GetBgmBattle() != other.GetBgmBattle() || GetBgmLock() != other.GetBgmLock())) {
        return false;
    }
    if (GetPlayLimitCardNum() != other.GetPlayLimitCardNum() || !same(kMissionPlayLimitCharAt, 4) ||
        GetPlayLimitAccessory() != other.GetPlayLimitAccessory() ||
        GetPlayLimitEditCard() != other.GetPlayLimitEditCard() ||
        GetPlayLimitCardRareFlag() != other.GetPlayLimitCardRareFlag()) {
        return false;
    }
    if ((!ignorePresentation && GetMissionName() != other.GetMissionName()) ||
        GetMissionComment() != other.GetMissionComment() || (!ignoreCode && GetMissionCode() != other.GetMissionCode())) {
        return false;
    }
    if ((!ignorePresentation && GetRewardType() != other.GetRewardType()) ||
        GetDifficulty() != other.GetDifficulty() || !same(kMissionFlagAt, 4) ||
        !same(kMissionAvatarAt, kAvatarDataSize - 3)) {
        return false;
    }
    if (!same(kMissionReserveAt, kMissionReserveCount * 4)) {
        return false;
    }
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (GetCardIdx(slot) != other.GetCardIdx(slot) || GetCiType(slot) != other.GetCiType(slot) ||
            GetCiLevel(slot) != other.GetCiLevel(slot) || GetUnitName(slot) != other.GetUnitName(slot)) {
            return false;
        }
        for (int32_t n = 0; n < kAccessoryCount; ++n) {
            if (GetAccessoryId(slot, n) != other.GetAccessoryId(slot, n)) {
                return false;
            }
        }
        for (int32_t round = 0; round < kRoundCount; ++round) {
            float mine[4];
            float theirs[4];
            GetCardPlace(slot, round, mine);
            other.GetCardPlace(slot, round, theirs);
            if (!std::equal(mine, mine + 4, theirs)) {
                return false;
            }
        }
        for (size_t offset : kMissionComparedCardFields) {
            if (GetCustomCardValue(slot, offset) != other.GetCustomCardValue(slot, offset)) {
                return false;
            }
        }
        if (GetCustomCardTexts(slot) != other.GetCustomCardTexts(slot)) {
            return false;
        }
    }
    return true;
}

void CreationMissionData::CopyFrom(const CreationMissionData& other) {
    SetAvatarCardId(other.GetAvatarCardId());
    SetUltraClearId(other.GetUltraClearId());
    SetUltraClearParam(other.GetUltraClearParam());
    SetLegendClearId(other.GetLegendClearId());
    SetRound(other.GetRound());
    SetBgId(other.GetBgId());
    SetBattleSystem(other.GetBattleSystem());
    SetBgmStrategy(other.GetBgmStrategy());
    SetBgmBattle(other.GetBgmBattle());
    SetPlayLimitCardNum(other.GetPlayLimitCardNum());
    SetPlayLimitAccessory(other.GetPlayLimitAccessory());
    SetPlayLimitEditCard(other.GetPlayLimitEditCard());
    SetPlayLimitCardRareFlag(other.GetPlayLimitCardRareFlag());
    SetMissionCode(other.GetMissionCode());
    SetMissionName(other.GetMissionName());
    SetMissionComment(other.GetMissionComment());
    SetRewardType(other.GetRewardType());
    SetDifficulty(other.GetDifficulty());
    SetDataVersion(other.GetDataVersion());
    for (int32_t bit = 0; bit < 6; ++bit) {
        SetFlag(bit, other.GetFlag(bit));
    }
    uint8_t avatar[kAvatarDataSize];
    other.GetAvatarData(avatar);
    SetAvatarData(avatar);
    SetBgmLock(other.GetBgmLock());
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        SetCardIdx(slot, other.GetCardIdx(slot));
        for (int32_t n = 0; n < kAccessoryCount; ++n) {
            SetAccessoryId(slot, n, other.GetAccessoryId(slot, n));
        }
        SetCiType(slot, other.GetCiType(slot));
        SetCiLevel(slot, other.GetCiLevel(slot));
        for (int32_t round = 0; round < kRoundCount; ++round) {
            float place[4];
            other.GetCardPlace(slot, round, place);
            SetCardPlace(slot, round, place);
        }
        SetUnitName(slot, other.GetUnitName(slot));
        uint8_t card[kCustomCardDataSize];
        other.GetCustomCardData(slot, card);
        SetCustomCardData(slot, card);
        SetCustomCardTexts(slot, other.GetCustomCardTexts(slot));
    }
    for (int32_t n = 0; n < 2; ++n) {
        SetLegendClearCharCardIdx(n, other.GetLegendClearCharCardIdx(n));
        SetPlayLimitCharCardIdx(n, other.GetPlayLimitCharCardIdx(n));
    }
}

std::string CreationMissionData::GetText(size_t at, size_t size) const {
    const char* text = reinterpret_cast<const char*>(m_record.data() + at);
    return std::string(text, strnlen(text, size));
}

void CreationMissionData::SetText(size_t at, size_t size, const std::string& text) {
    const size_t length = std::min(text.size(), size - 1);
    std::memset(m_record.data() + at, 0, size);
    std::memcpy(m_record.data() + at, text.data(), length);
}

std::string CreationMissionData::GetMissionName() const {
    return GetText(kMissionNameAt, kMissionNameSize);
}
void CreationMissionData::SetMissionName(const std::string& text) {
    SetText(kMissionNameAt, kMissionNameSize, text);
}
void CreationMissionData::ClearMissionName() {
    std::memset(m_record.data() + kMissionNameAt, 0, kMissionNameSize);
}
std::string CreationMissionData::GetMissionComment() const {
    return GetText(kMissionCommentAt, kMissionCommentSize);
}
void CreationMissionData::SetMissionComment(const std::string& text) {
    SetText(kMissionCommentAt, kMissionCommentSize, text);
}
void CreationMissionData::ClearMissionComment() {
    std::memset(m_record.data() + kMissionCommentAt, 0, kMissionCommentSize);
}
void CreationMissionData::ClearMissionCode() {
    std::memset(m_record.data() + kMissionCodeAt, 0, kMissionCodeSize);
}
void CreationMissionData::SetMissionCode(const std::string& text) {
    SetText(kMissionCodeAt, kMissionCodeSize, text);
}
std::string CreationMissionData::GetMissionCode() const {
    return GetText(kMissionCodeAt, kMissionCodeSize);
}
std::string CreationMissionData::GetUnitName(int32_t slot) const {
    if (!MissionSlotValid(slot)) {
        return {};
    }
    return GetText(kMissionUnitNameAt + static_cast<size_t>(slot) * kMissionUnitNameSize, kMissionUnitNameSize);
}
void CreationMissionData::SetUnitName(int32_t slot, const std::string& text) {
    if (MissionSlotValid(slot)) {
        SetText(kMissionUnitNameAt + static_cast<size_t>(slot) * kMissionUnitNameSize, kMissionUnitNameSize, text);
    }
}
void CreationMissionData::ClearUnitNames() {
    std::memset(m_record.data() + kMissionUnitNameAt, 0, kMissionUnitNameSize * kSlotCount);
}

bool CreationMissionData::HasPlayLimit() const {
    return HasCardNumLimit() || HasCharLimit(-1) || GetPlayLimitAccessory() != 0 || GetPlayLimitEditCard() != 0 ||
           HasRareLimit();
}

void CreationMissionData::ResetPlayLimits() {
    SetPlayLimitCardNum(0);
    SetCharLimits(-1, -1);
    SetPlayLimitAccessory(0);
    SetPlayLimitEditCard(0);
    SetPlayLimitCardRareFlag(0);
}

bool CreationMissionData::HasCardNumLimit() const {
    return static_cast<int8_t>(Get<uint8_t>(kPlayLimitCardNumAt)) > 0;
}

bool CreationMissionData::HasCharLimit(int32_t index) const {
    if (MissionPairIndexValid(index)) {
        return GetCharLimit(index) != -1;
    }
    return GetCharLimit(0) != -1 || GetCharLimit(1) != -1;
}

void CreationMissionData::SetCharLimits(int32_t first, int32_t second) {
    SetPlayLimitCharCardIdx(0, first);
    SetPlayLimitCharCardIdx(1, second);
}

int32_t CreationMissionData::GetCharLimit(int32_t index) const {
    if (!MissionPairIndexValid(index)) {
        return -1;
    }
    return Get<int16_t>(kMissionPlayLimitCharAt + static_cast<size_t>(index) * 2);
}

void CreationMissionData::ResetAvatarData() {
    SetAvatarCardId(-1);
    std::memset(m_record.data() + kMissionAvatarAt, 0, kAvatarDataSize);
    Put<int32_t>(kMissionAvatarAt, -1);
}

void CreationMissionData::SetAvatarData(const uint8_t* block) {
    std::memcpy(m_record.data() + kMissionAvatarAt, block, kAvatarDataSize);
}

void CreationMissionData::GetAvatarData(uint8_t* out) const {
    std::memcpy(out, m_record.data() + kMissionAvatarAt, kAvatarDataSize);
}

void CreationMissionData::ResetCustomCard(int32_t slot) {
    const int32_t first = slot < 0 ? 0 : slot;
    const int32_t last = slot < 0 ? kSlotCount - 1 : slot;
    if (first >= kSlotCount) {
        return;
    }
    for (int32_t s = first; s <= last; ++s) {
        const size_t texts = kMissionCustomTextAt + static_cast<size_t>(s) * kCustomCardTextSize;
        std::memset(m_record.data() + texts, 0xFF, kCustomCardTextSize);
        // Numbers become 0 and text references the empty text (a null reference).
        std::memset(m_record.data() + kMissionCustomDataAt + static_cast<size_t>(s) * kCustomCardDataSize, 0,
                    kCustomCardDataSize);
    }
}

int32_t CreationMissionData::GetCardIdx(int32_t slot) const {
    return MissionSlotValid(slot) ? Get<int32_t>(kMissionCardIdxAt + static_cast<size_t>(slot) * 4) : -1;
}
void CreationMissionData::SetCardIdx(int32_t slot, int32_t value) {
    if (MissionSlotValid(slot)) {
        Put<int32_t>(kMissionCardIdxAt + static_cast<size_t>(slot) * 4, value);
    }
}
int32_t CreationMissionData::GetAccessoryId(int32_t slot, int32_t n) const {
    if (!MissionSlotValid(slot) || n < 0 || n >= kAccessoryCount) {
        return -1;
    }
    return Get<int32_t>(kMissionAccessoryAt + static_cast<size_t>(slot * kAccessoryCount + n) * 4);
}
void CreationMissionData::SetAccessoryId(int32_t slot, int32_t n, int32_t value) {
    if (MissionSlotValid(slot) && n >= 0 && n < kAccessoryCount) {
        Put<int32_t>(kMissionAccessoryAt + static_cast<size_t>(slot * kAccessoryCount + n) * 4, value);
    }
}
int32_t CreationMissionData::GetCiType(int32_t slot) const {
    return MissionSlotValid(slot) ? Get<uint8_t>(kMissionCiTypeAt + static_cast<size_t>(slot)) : 0;
}
void CreationMissionData::SetCiType(int32_t slot, int32_t value) {
    if (MissionSlotValid(slot)) {
        Put<uint8_t>(kMissionCiTypeAt + static_cast<size_t>(slot), static_cast<uint8_t>(value));
    }
}
int32_t CreationMissionData::GetCiLevel(int32_t slot) const {
    return MissionSlotValid(slot) ? Get<uint8_t>(kMissionCiLevelAt + static_cast<size_t>(slot)) : 0;
}
void CreationMissionData::SetCiLevel(int32_t slot, int32_t value) {
    if (MissionSlotValid(slot)) {
        Put<uint8_t>(kMissionCiLevelAt + static_cast<size_t>(slot), static_cast<uint8_t>(value));
    }
}
void CreationMissionData::GetCardPlace(int32_t slot, int32_t round, float* out) const {
    if (!MissionSlotValid(slot) || round < 0 || round >= kRoundCount) {
        std::fill(out, out + 4, 0.0f);
        return;
    }
    std::memcpy(out, m_record.data() + kMissionCardPlaceAt +
                         static_cast<size_t>(slot * kRoundCount + round) * kMissionCardPlaceSize,
                kMissionCardPlaceSize);
}
void CreationMissionData::SetCardPlace(int32_t slot, int32_t round, const float* place) {
    if (MissionSlotValid(slot) && round >= 0 && round < kRoundCount) {
        std::memcpy(m_record.data() + kMissionCardPlaceAt +
                        static_cast<size_t>(slot * kRoundCount + round) * kMissionCardPlaceSize,
                    place, kMissionCardPlaceSize);
    }
}
int32_t CreationMissionData::GetLegendClearCharCardIdx(int32_t n) const {
    return MissionPairIndexValid(n) ? Get<uint16_t>(kMissionLegendCharAt + static_cast<size_t>(n) * 2) : 0;
}
void CreationMissionData::SetLegendClearCharCardIdx(int32_t n, int32_t value) {
    if (MissionPairIndexValid(n)) {
        Put<int16_t>(kMissionLegendCharAt + static_cast<size_t>(n) * 2, static_cast<int16_t>(value));
    }
}
int32_t CreationMissionData::GetPlayLimitCharCardIdx(int32_t n) const {
    return MissionPairIndexValid(n) ? Get<uint16_t>(kMissionPlayLimitCharAt + static_cast<size_t>(n) * 2) : 0;
}
void CreationMissionData::SetPlayLimitCharCardIdx(int32_t n, int32_t value) {
    if (MissionPairIndexValid(n)) {
        Put<int16_t>(kMissionPlayLimitCharAt + static_cast<size_t>(n) * 2, static_cast<int16_t>(value));
    }
}
int32_t CreationMissionData::GetFlag(int32_t bit) const {
    if (bit < 0 || bit > 5) {
        return 0;
    }
    return static_cast<int32_t>((Get<uint32_t>(kMissionFlagAt) >> bit) & 1u);
}
void CreationMissionData::SetFlag(int32_t bit, int32_t value) {
    if (bit < 0 || bit > 5) {
        return;
    }
    uint32_t flag = Get<uint32_t>(kMissionFlagAt);
    flag = value != 0 ? (flag | (1u << bit)) : (flag & ~(1u << bit));
    Put<uint32_t>(kMissionFlagAt, flag);
}
void CreationMissionData::GetCustomCardData(int32_t slot, uint8_t* out) const {
    if (MissionSlotValid(slot)) {
        std::memcpy(out, m_record.data() + kMissionCustomDataAt + static_cast<size_t>(slot) * kCustomCardDataSize,
                    kCustomCardDataSize);
    }
}
void CreationMissionData::SetCustomCardData(int32_t slot, const uint8_t* block) {
    if (MissionSlotValid(slot)) {
        std::memcpy(m_record.data() + kMissionCustomDataAt + static_cast<size_t>(slot) * kCustomCardDataSize, block,
                    kCustomCardDataSize);
    }
}
CreationMissionData::CustomCardTexts CreationMissionData::GetCustomCardTexts(int32_t slot) const {
    CustomCardTexts entries{};
    if (MissionSlotValid(slot)) {
        std::memcpy(entries.data(), m_record.data() + kMissionCustomTextAt + static_cast<size_t>(slot) * kCustomCardTextSize,
                    kCustomCardTextSize);
    }
    return entries;
}
void CreationMissionData::SetCustomCardTexts(int32_t slot, const CustomCardTexts& entries) {
    if (MissionSlotValid(slot)) {
        std::memcpy(m_record.data() + kMissionCustomTextAt + static_cast<size_t>(slot) * kCustomCardTextSize,
                    entries.data(), kCustomCardTextSize);
    }
}
int32_t CreationMissionData::GetCustomCardValue(int32_t slot, size_t offset) const {
    if (!MissionSlotValid(slot) || offset % 4 != 0 || offset >= kCustomCardDataSize) {
        return 0;
    }
    return Get<int32_t>(kMissionCustomDataAt + static_cast<size_t>(slot) * kCustomCardDataSize + offset);
}
void CreationMissionData::SetCustomCardValue(int32_t slot, size_t offset, int32_t value) {
    if (MissionSlotValid(slot) && offset % 4 == 0 && offset < kCustomCardDataSize) {
        Put<int32_t>(kMissionCustomDataAt + static_cast<size_t>(slot) * kCustomCardDataSize + offset, value);
    }
}

} // namespace Vantor::Velk
