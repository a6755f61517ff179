#include "game/data/CardDataHolder.h"

#include "engine/core/Log.h"

#include <cstring>

namespace Vantor::Velk {

void CardDataHolder::Load(const uint8_t* source, uint32_t length) {
    m_loaded = 0;
    m_migrated = 0;
    m_idText.clear();
    m_secondIdText.clear();
    if (source == nullptr || length < kSize) {
        LogPrint("PlayerRecord", "card data of %u bytes refused: %u needed", length, kSize);
        return;
    }
    std::memcpy(m_data.data(), source, kSize);
    m_loaded = 1;

    const uint8_t* number = Record() + 4;
    const uint32_t cardNumber = static_cast<uint32_t>(number[0]) << 24 | static_cast<uint32_t>(number[1]) << 16 |
                                static_cast<uint32_t>(number[2]) << 8 | number[3];
    uint32_t second;
    std::memcpy(&second, m_data.data() + kSecondNumberAt, sizeof(second));
    m_idText = std::to_string(cardNumber != 0 ? cardNumber : second);
    m_secondIdText = std::to_string(second);
}

} // namespace Vantor::Velk
