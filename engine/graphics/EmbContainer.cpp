#include "engine/graphics/EmbContainer.h"

#include <cstring>

namespace Vantor {

namespace {

constexpr uint8_t kMagic[4] = {0x23, 0x45, 0x4D, 0x42}; // "#EMB"
constexpr size_t kCountOffset = 12;
constexpr size_t kTableOffset = 24;
constexpr size_t kNameTableOffset = 28;
constexpr size_t kHeaderSize = 32;
constexpr size_t kRowSize = 8;

uint32_t EmbContainerReadU32(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
           (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
}

bool Fail(std::string* error, const char* text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

} // namespace

bool EmbContainer::Parse(const uint8_t* data, size_t size, bool withNames, std::string* error, bool requireMagic) {
    m_entries.clear();
    if (data == nullptr || size < kHeaderSize) {
        return Fail(error, "container shorter than its header");
    }
    if (requireMagic && std::memcmp(data, kMagic, sizeof(kMagic)) != 0) {
        return Fail(error, "wrong magic");
    }
    const uint64_t count = EmbContainerReadU32(data + kCountOffset);
    const uint64_t table = EmbContainerReadU32(data + kTableOffset);
    if (table > size || count > (size - table) / kRowSize) {
        return Fail(error, "entry table outside the data");
    }
    uint64_t names = 0;
    if (withNames && count > 0) {
        names = EmbContainerReadU32(data + kNameTableOffset);
        if (names > size || count > (size - names) / 4) {
            return Fail(error, "name table outside the data");
        }
    }
    std::vector<Entry> entries(static_cast<size_t>(count));
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t row = table + i * kRowSize;
        const uint64_t offset = EmbContainerReadU32(data + row);
        const uint64_t length = EmbContainerReadU32(data + row + 4);
        if (offset != 0) {
            const uint64_t start = row + offset;
            if (start > size || length > size - start) {
                return Fail(error, "entry data outside the data");
            }
            entries[i].data = data + start;
            entries[i].size = static_cast<uint32_t>(length);
        }
        if (withNames) {
            const uint64_t nameOffset = EmbContainerReadU32(data + names + i * 4);
            if (nameOffset != 0 && nameOffset < size) {
                const char* text = reinterpret_cast<const char*>(data + nameOffset);
                const size_t limit = size - static_cast<size_t>(nameOffset);
                const void* end = std::memchr(text, 0, limit);
                if (end == nullptr) {
                    return Fail(error, "entry name not terminated");
                }
                entries[i].name.assign(text, static_cast<const char*>(end) - text);
            }
        }
    }
    m_entries = std::move(entries);
    return true;
}

const EmbContainer::Entry& EmbContainer::At(size_t index) const {
    static const Entry kAbsent{};
    return index < m_entries.size() ? m_entries[index] : kAbsent;
}

} // namespace Vantor
