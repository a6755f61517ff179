#pragma once
// Bounds-checked reads of a file image held in memory: every read names an offset and a length and
// fails, writing nothing, when they reach past the image's size. Used by the readers of model and
// skeleton images. A plain view; any thread.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor {

class ImageBytes {
public:
    ImageBytes(const uint8_t* data, uint64_t size) : m_data(data), m_size(data != nullptr ? size : 0) {}

    const uint8_t* Data() const { return m_data; }
    uint64_t Size() const { return m_size; }
    // True when [offset, offset + bytes) lies inside the image.
    bool Fits(uint64_t offset, uint64_t bytes) const { return offset <= m_size && bytes <= m_size - offset; }
    // True when count records of `stride` bytes from offset lie inside the image (no overflow).
    bool FitsArray(uint64_t offset, uint64_t count, uint64_t stride) const {
        return stride == 0 || count == 0 || (count <= (m_size / stride) && Fits(offset, count * stride));
    }
    template <class T> bool Read(uint64_t offset, T* out) const {
        if (!Fits(offset, sizeof(T))) {
            return false;
        }
        std::memcpy(out, m_data + offset, sizeof(T));
        return true;
    }
    template <class T> bool ReadArray(uint64_t offset, uint64_t count, std::vector<T>* out) const {
        if (!FitsArray(offset, count, sizeof(T))) {
            return false;
        }
        out->resize(count);
        if (count != 0) {
            std::memcpy(out->data(), m_data + offset, count * sizeof(T));
        }
        return true;
    }
    // The NUL-terminated text at offset, or null when it does not end inside the image.
    const char* Text(uint64_t offset) const {
        if (offset >= m_size || std::memchr(m_data + offset, 0, static_cast<size_t>(m_size - offset)) == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<const char*>(m_data + offset);
    }
    bool ReadText(uint64_t offset, std::string* out) const {
        const char* text = Text(offset);
        if (text == nullptr) {
            return false;
        }
        out->assign(text);
        return true;
    }

private:
    const uint8_t* m_data;
    uint64_t m_size;
};

} // namespace Vantor
