#pragma once
// The 800 bytes of card data that the card reader hands the player session: a 32-byte header (its
// 32-bit value at byte 24 is the card's second number), the 704-byte card record at byte 32 and 64 bytes
// carried along; with the decimal id texts of the card number and of the second number, and the loaded
// and migrated flags. Main thread only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk {

class CardDataHolder {
public:
    static constexpr uint32_t kSize = 800;
    static constexpr uint32_t kRecordAt = 32;
    static constexpr uint32_t kRecordSize = 704;
    static constexpr uint32_t kSecondNumberAt = 24;

    // Clears the flags and id texts, then stores the first 800 bytes of source and the id texts: the card
    // number (card record bytes 4..7, big-endian; the second number when that is 0) and the second
    // number in decimal. A source of fewer than 800 bytes is refused with a log line and leaves the
    // holder unloaded.
    void Load(const uint8_t* source, uint32_t length);

    // Clears the flags and empties the id texts (the bytes stay).
    void Clear() {
        m_loaded = 0;
        m_migrated = 0;
        m_idText.clear();
        m_secondIdText.clear();
    }

    bool IsLoaded() const { return m_loaded != 0; }
    bool IsMigrated() const { return m_migrated != 0; }
    void SetMigrated() { m_migrated = 1; }
    const std::string& IdText() const { return m_idText; }
    const std::string& SecondIdText() const { return m_secondIdText; }
    // The 704-byte card record.
    uint8_t* Record() { return m_data.data() + kRecordAt; }
    const uint8_t* Record() const { return m_data.data() + kRecordAt; }
    const std::array<uint8_t, kSize>& Data() const { return m_data; }

private:
    std::array<uint8_t, kSize> m_data{};
    std::string m_idText;
    std::string m_secondIdText;
    uint8_t m_loaded = 0;
    uint8_t m_migrated = 0;
};

} // namespace Vantor::Velk
