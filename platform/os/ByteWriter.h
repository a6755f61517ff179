#pragma once
// Builds a little-endian byte image field by field: tests use it to spell out the exact bytes of a
// file format next to the comments that explain them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Os {

class ByteWriter {
public:
    ByteWriter& Text(const std::string& text) {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteWriter& U8(uint8_t value) { return Put(value, 1); }
    ByteWriter& U16(uint16_t value) { return Put(value, 2); }
    ByteWriter& U32(uint32_t value) { return Put(value, 4); }
    ByteWriter& U64(uint64_t value) { return Put(value, 8); }
    // Pads with zero bytes up to `size` bytes in all.
    ByteWriter& ZerosTo(size_t size) {
        m_bytes.resize(size, 0);
        return *this;
    }
    std::vector<uint8_t> Bytes() const { return m_bytes; }

private:
    ByteWriter& Put(uint64_t value, int count) {
        for (int i = 0; i < count; ++i) {
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

} // namespace Platform::Os
