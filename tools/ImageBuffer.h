#pragma once
// A growing little-endian byte image for the writers of the model, material-set and animation
// formats: records are reserved zero-filled at an alignment and filled in place by offset.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace Velk::Tools {

class ImageBuffer {
public:
    // Appends `size` zero bytes at the next multiple of `alignment`; returns their offset.
    uint32_t Reserve(size_t size, size_t alignment = 16) {
        m_bytes.resize((m_bytes.size() + alignment - 1) / alignment * alignment);
        const auto at = static_cast<uint32_t>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + size);
        return at;
    }
    template <class T> void Put(uint32_t at, T value) { std::memcpy(m_bytes.data() + at, &value, sizeof(T)); }
    void PutBytes(uint32_t at, const void* data, size_t size) {
        if (size != 0) {
            std::memcpy(m_bytes.data() + at, data, size);
        }
    }
    // Copies at most `limit - 1` characters of the text to `at` (the rest stays zero).
    void PutName(uint32_t at, const std::string_view text, size_t limit) {
        PutBytes(at, text.data(), text.size() < limit ? text.size() : limit - 1);
    }
    // Pads to a multiple of 16 bytes and hands the bytes over.
    std::vector<uint8_t> Finish() {
        m_bytes.resize((m_bytes.size() + 15) & ~size_t{15});
        return std::move(m_bytes);
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

} // namespace Velk::Tools
