#pragma once
// The content of one user-made mission: the enemy team of seven card slots, the clear conditions,
// stage and music, the play limits, name, comment and server code, reward type, difficulty and the
// maker's avatar. Everything lives in one plain 4,624-byte little-endian record, which is what the
// mission save block stores (ExportRecord / ImportRecord) and what copying a mission copies.
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Vantor::Velk {

class CreationMissionData {
public:
    static constexpr size_t kImageSize = 4624;
    static constexpr int32_t kSlotCount = 7;
    static constexpr int32_t kRoundCount = 5;
    static constexpr int32_t kAccessoryCount = 4;
    static constexpr size_t kAvatarDataSize = 56;
    static constexpr int32_t kCustomCardTextCount = 26;
    static constexpr size_t kCustomCardTextSize = 104;
    static constexpr size_t kCustomCardDataSize = 344;
    static constexpr int32_t kLatestDataVersion = 1001;
    using Image = std::array<uint8_t, kImageSize>;

    CreationMissionData() { CreationMissionData::Clear(); }
    virtual ~CreationMissionData() = default;
    CreationMissionData(const CreationMissionData&) = default;
    CreationMissionData& operator=(const CreationMissionData&) = default;

    // Sets every field to its default: empty slots with their default board positions, five rounds,
    // stage 2, music 1, reward type 1, version 1001, flag bit 4, no play limits, empty texts, no
    // avatar and no custom cards.
    virtual void Clear();
    // Copies the whole record out to / in from a kImageSize buffer.
    void ExportRecord(uint8_t* out) const;
    void ImportRecord(const uint8_t* in);
    // True when the mission equals a freshly cleared one.
    bool IsEmpty(bool ignoreCode) const;
    // Field-by-field comparison; ignoreCode skips the server code, ignorePresentation the stage, music,
    // name and reward type. The maker's avatar card id and the data version are never compared.
    bool Equals(const CreationMissionData& other, bool ignoreCode, bool ignorePresentation) const;
    // Copies every field of other except the reserved values.
    void CopyFrom(const CreationMissionData& other);

    // Texts (zero-terminated in the record; setters store what fits and cut the rest).
    std::string GetMissionName() const;
    void SetMissionName(const std::string& text);
    void ClearMissionName();
    std::string GetMissionComment() const;
    void SetMissionComment(const std::string& text);
    void ClearMissionComment();
    void ClearMissionCode();
    void SetMissionCode(const std::string& text);
    std::string GetMissionCode() const;
    // Slot 0..6; other slots read empty and set nothing.
    std::string GetUnitName(int32_t slot) const;
    void SetUnitName(int32_t slot, const std::string& text);
    void ClearUnitNames();

    // Play limits.
    bool HasPlayLimit() const;
    void ResetPlayLimits();
    bool HasCardNumLimit() const;
    void SetCardNumLimit(int32_t value) { SetPlayLimitCardNum(value); }
    int32_t GetCardNumLimit() const { return GetPlayLimitCardNum(); }
    // index 0 or 1: that entry is set; any other index: either entry is set.
    bool HasCharLimit(int32_t index) const;
    void SetCharLimits(int32_t first, int32_t second);
    // Signed reader; -1 outside 0..1.
    int32_t GetCharLimit(int32_t index) const;
    int32_t GetAccessoryLimit() const { return GetPlayLimitAccessory(); }
    void SetAccessoryLimit(int32_t value) { SetPlayLimitAccessory(value); }
    int32_t GetEditCardLimit() const { return GetPlayLimitEditCard(); }
    void SetEditCardLimit(int32_t value) { SetPlayLimitEditCard(value); }
    bool HasRareLimit() const { return GetPlayLimitCardRareFlag() > 0; }
    void SetRareLimit(int32_t value) { SetPlayLimitCardRareFlag(value); }
    int32_t GetRareLimit() const { return GetPlayLimitCardRareFlag(); }

    // Avatar and custom cards.
    void ResetAvatarData();
    void SetAvatarData(const uint8_t* block);
    void GetAvatarData(uint8_t* out) const;
    // Resets the custom card text and data blocks of the slot, or of every slot when slot is negative.
    void ResetCustomCard(int32_t slot);
    bool IsSupportedVersion() const { return GetDataVersion() <= kLatestDataVersion; }

    // Field accessors. Out-of-range indexes read the documented value (-1 for card and accessory
    // indexes, 0 otherwise) and set nothing. Unsigned fields read zero-extended.
    int32_t GetCardIdx(int32_t slot) const;
    void SetCardIdx(int32_t slot, int32_t value);
    int32_t GetAvatarCardId() const { return Get<int32_t>(kAvatarCardIdAt); }
    void SetAvatarCardId(int32_t value) { Put<int32_t>(kAvatarCardIdAt, value); }
    int32_t GetAccessoryId(int32_t slot, int32_t n) const;
    void SetAccessoryId(int32_t slot, int32_t n, int32_t value);
    int32_t GetCiType(int32_t slot) const;
    void SetCiType(int32_t slot, int32_t value);
    int32_t GetCiLevel(int32_t slot) const;
    void SetCiLevel(int32_t slot, int32_t value);
    // Four floats (x, y, z, w) through the caller's buffer.
    void GetCardPlace(int32_t slot, int32_t round, float* out) const;
    void SetCardPlace(int32_t slot, int32_t round, const float* place);
    int32_t GetUltraClearId() const { return Get<uint8_t>(kUltraClearIdAt); }
    void SetUltraClearId(int32_t value) { Put<uint8_t>(kUltraClearIdAt, static_cast<uint8_t>(value)); }
    int32_t GetUltraClearParam() const { return Get<int32_t>(kUltraClearParamAt); }
    void SetUltraClearParam(int32_t value) { Put<int32_t>(kUltraClearParamAt, value); }
    int32_t GetLegendClearId() const { return Get<uint8_t>(kLegendClearIdAt); }
    void SetLegendClearId(int32_t value) { Put<uint8_t>(kLegendClearIdAt, static_cast<uint8_t>(value)); }
    int32_t GetLegendClearCharCardIdx(int32_t n) const;
    void SetLegendClearCharCardIdx(int32_t n, int32_t value);
    int32_t GetRound() const { return Get<uint8_t>(kRoundAt); }
    void SetRound(int32_t value) { Put<uint8_t>(kRoundAt, static_cast<uint8_t>(value)); }
    int32_t GetBgId() const { return Get<uint8_t>(kBgIdAt); }
    void SetBgId(int32_t value) { Put<uint8_t>(kBgIdAt, static_cast<uint8_t>(value)); }
    int32_t GetBattleSystem() const { return Get<uint8_t>(kBattleSystemAt); }
    void SetBattleSystem(int32_t value) { Put<uint8_t>(kBattleSystemAt, static_cast<uint8_t>(value)); }
    int32_t GetBgmStrategy() const { return Get<uint16_t>(kBgmStrategyAt); }
    void SetBgmStrategy(int32_t value) { Put<uint16_t>(kBgmStrategyAt, static_cast<uint16_t>(value)); }
    int32_t GetBgmBattle() const { return Get<uint16_t>(kBgmBattleAt); }
    void SetBgmBattle(int32_t value) { Put<uint16_t>(kBgmBattleAt, static_cast<uint16_t>(value)); }
    int32_t GetBgmLock() const { return Get<uint8_t>(kBgmLockAt); }
    void SetBgmLock(int32_t value) { Put<uint8_t>(kBgmLockAt, static_cast<uint8_t>(value)); }
    int32_t GetPlayLimitCardNum() const { return Get<uint8_t>(kPlayLimitCardNumAt); }
    void SetPlayLimitCardNum(int32_t value) { Put<uint8_t>(kPlayLimitCardNumAt, static_cast<uint8_t>(value)); }
    int32_t GetPlayLimitCharCardIdx(int32_t n) const;
    void SetPlayLimitCharCardIdx(int32_t n, int32_t value);
    int32_t GetPlayLimitAccessory() const { return Get<int32_t>(kPlayLimitAccessoryAt); }
    void SetPlayLimitAccessory(int32_t value) { Put<int32_t>(kPlayLimitAccessoryAt, value); }
    int32_t GetPlayLimitEditCard() const { return Get<int32_t>(kPlayLimitEditCardAt); }
    void SetPlayLimitEditCard(int32_t value) { Put<int32_t>(kPlayLimitEditCardAt, value); }
    int32_t GetPlayLimitCardRareFlag() const { return Get<uint16_t>(kPlayLimitRareFlagAt); }
    void SetPlayLimitCardRareFlag(int32_t value) {
        Put<uint16_t>(kPlayLimitRareFlagAt, static_cast<uint16_t>(value));
    }
    int32_t GetRewardType() const { return Get<uint8_t>(kRewardTypeAt); }
    void SetRewardType(int32_t value) { Put<uint8_t>(kRewardTypeAt, static_cast<uint8_t>(value)); }
    int32_t GetDifficulty() const { return Get<uint8_t>(kDifficultyAt); }
    void SetDifficulty(int32_t value) { Put<uint8_t>(kDifficultyAt, static_cast<uint8_t>(value)); }
    int32_t GetDataVersion() const { return Get<int32_t>(kDataVersionAt); }
    void SetDataVersion(int32_t value) { Put<int32_t>(kDataVersionAt, value); }
    // Flag bits 0..5 (0 or 1; setting non-zero sets the bit). Bit 3 marks a published mission.
    int32_t GetFlag(int32_t bit) const;
    void SetFlag(int32_t bit, int32_t value);
    int32_t GetFlag0() const { return GetFlag(0); }
    void SetFlag0(int32_t value) { SetFlag(0, value); }
    int32_t GetFlag1() const { return GetFlag(1); }
    void SetFlag1(int32_t value) { SetFlag(1, value); }
    int32_t GetFlag2() const { return GetFlag(2); }
    void SetFlag2(int32_t value) { SetFlag(2, value); }
    int32_t GetFlag3() const { return GetFlag(3); }
    void SetFlag3(int32_t value) { SetFlag(3, value); }
    int32_t GetFlag4() const { return GetFlag(4); }
    void SetFlag4(int32_t value) { SetFlag(4, value); }
    int32_t GetFlag5() const { return GetFlag(5); }
    void SetFlag5(int32_t value) { SetFlag(5, value); }
    // The slot's 344-byte custom card data (copied out and in); slot 0..6.
    void GetCustomCardData(int32_t slot, uint8_t* out) const;
    void SetCustomCardData(int32_t slot, const uint8_t* block);
    // The slot's 26 custom card text entries (all 0 outside 0..6).
    using CustomCardTexts = std::array<int32_t, kCustomCardTextCount>;
    CustomCardTexts GetCustomCardTexts(int32_t slot) const;
    void SetCustomCardTexts(int32_t slot, const CustomCardTexts& entries);
    // One int32 of the slot's custom card data block at a byte offset (a multiple of 4 below 344); 0
    // outside the block.
    int32_t GetCustomCardValue(int32_t slot, size_t offset) const;
    void SetCustomCardValue(int32_t slot, size_t offset, int32_t value);

private:
    static constexpr size_t kAvatarCardIdAt = 28;
    static constexpr size_t kUltraClearIdAt = 1140;
    static constexpr size_t kUltraClearParamAt = 1144;
    static constexpr size_t kLegendClearIdAt = 1148;
    static constexpr size_t kRoundAt = 1154;
    static constexpr size_t kBgIdAt = 1155;
    static constexpr size_t kBattleSystemAt = 1156;
    static constexpr size_t kBgmStrategyAt = 1158;
    static constexpr size_t kBgmBattleAt = 1160;
    static constexpr size_t kBgmLockAt = 1162;
    static constexpr size_t kPlayLimitCardNumAt = 1163;
    static constexpr size_t kPlayLimitAccessoryAt = 1168;
    static constexpr size_t kPlayLimitEditCardAt = 1172;
    static constexpr size_t kPlayLimitRareFlagAt = 1176;
    static constexpr size_t kRewardTypeAt = 1382;
    static constexpr size_t kDifficultyAt = 1383;
    static constexpr size_t kDataVersionAt = 1384;

    template <typename T>
    T Get(size_t at) const {
        T value;
        std::memcpy(&value, m_record.data() + at, sizeof(T));
        return value;
    }
    template <typename T>
    void Put(size_t at, T value) {
        std::memcpy(m_record.data() + at, &value, sizeof(T));
    }
    std::string GetText(size_t at, size_t size) const;
    void SetText(size_t at, size_t size, const std::string& text);

    Image m_record{};
};

} // namespace Vantor::Velk
