#include "game/data/SaveBlock.h"

namespace Vantor::Velk {

std::string SaveImage::GetText(size_t offset, size_t size) const {
    if (offset > m_bytes.size() || size > m_bytes.size() - offset) {
        return {};
    }
    const auto* begin = reinterpret_cast<const char*>(m_bytes.data() + offset);
    size_t length = 0;
    while (length < size && begin[length] != '\0') {
        ++length;
    }
    return std::string(begin, length);
}

void SaveImage::SetText(size_t offset, size_t size, std::string_view text) {
    if (size == 0 || offset > m_bytes.size() || size > m_bytes.size() - offset) {
        return;
    }
    std::memset(m_bytes.data() + offset, 0, size);
    const size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(m_bytes.data() + offset, text.data(), count);
}

int32_t ReadSaveWord(const uint8_t* bytes, size_t size, size_t offset) {
    int32_t value = 0;
    if (bytes != nullptr && offset <= size && sizeof(value) <= size - offset) {
        std::memcpy(&value, bytes + offset, sizeof(value));
    }
    return value;
}

} // namespace Vantor::Velk
