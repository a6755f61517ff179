#pragma once
// The online save block "save_online_data" (1,144 bytes, bit 0x80): the records of the online screens,
// 40 timed entries and six 64-bit values. Main thread only.

#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

class SaveOnlineData : public ImageSaveBlock<SaveOnlineData, 1144> {
public:
    static constexpr uint32_t kBit = 0x80;
    static constexpr const char* kName = "save_online_data";
    static constexpr size_t kRecordA = 8;
    static constexpr size_t kRecordB = 232;
    static constexpr size_t kRecordText = 60; // inside record A, 160 bytes
    static constexpr size_t kRecordTextSize = 160;
    static constexpr size_t kRecordFlags = 220; // inside record A
    static constexpr size_t kTimedEntries = 456;
    static constexpr size_t kTimedEntryCount = 40;
    static constexpr size_t kTimedEntrySize = 16;
    static constexpr size_t kTailValues = 1096;

    SaveOnlineData() { Reset(); }
    const char* GetName() const override { return kName; }
    uint32_t GetBit() const override { return kBit; }
    void Reset() override;

    // Takes the first free timed entry (one whose a or b is negative) for {a, b, the local time}. False
    // when a or b is negative or every entry is in use.
    bool AddTimedEntry(int32_t a, int32_t b);
    // When record A's text is empty and bit 0 of its flags is clear: the text := the message labelled
    // "ONLINE_MSG_00043" of message file 16 (at most 159 bytes), and bit 0 is set.
    void FillDefaultText();

    // Record A's flags word (bit 0: the default text was filled; bits 1-5: the online modes played).
    uint32_t GetFlagWord() const { return m_image.Get<uint32_t>(kRecordA + kRecordFlags); }
    void SetFlagWord(uint32_t flags) { m_image.Set<uint32_t>(kRecordA + kRecordFlags, flags); }
    // The online battle flow's result value stored with the flags, and the three counts the titles read
    // (0..2); a count outside answers 0 and is not written.
    static constexpr size_t kStoredValue = 16;
    static constexpr size_t kTitleCounts = 20;
    static constexpr int32_t kTitleCountCount = 3;
    int32_t GetStoredValue() const { return m_image.Get<int32_t>(kStoredValue); }
    void SetStoredValue(int32_t value) { m_image.Set<int32_t>(kStoredValue, value); }
    int32_t GetTitleCount(int32_t index) const;
    void SetTitleCount(int32_t index, int32_t value);
};

} // namespace Vantor::Velk
