#include "engine/graphics/FrameResources.h"

#include "engine/core/Heap.h"

#include <cstring>

namespace Vantor {

namespace {
constexpr uint64_t kBlockAlignment = 16;
} // namespace

FrameResources::~FrameResources() {
    Release();
}

int32_t FrameResources::Initialize() {
    m_count = 0;
    m_overflowed = false;
    if (m_words != nullptr) {
        return 0;
    }
    m_words = static_cast<uint64_t*>(Allocate(kInitialWords * sizeof(uint64_t), kBlockAlignment, 0, -1, 0));
    if (m_words == nullptr) {
        return -6;
    }
    m_capacity = kInitialWords;
    return 0;
}

void FrameResources::Release() {
    Free(m_words);
    m_words = nullptr;
    m_count = 0;
    m_capacity = 0;
}

bool FrameResources::Append(const uint64_t* words, size_t count) {
    if (m_words == nullptr) {
        m_overflowed = true;
        return false;
    }
    if (m_count + count > m_capacity) {
        size_t capacity = m_capacity;
        while (capacity < m_count + count) {
            capacity *= 2;
        }
        auto* grown = static_cast<uint64_t*>(Allocate(capacity * sizeof(uint64_t), kBlockAlignment, 0, -1, 0));
        if (grown == nullptr) {
            m_overflowed = true;
            return false;
        }
        std::memcpy(grown, m_words, m_count * sizeof(uint64_t));
        Free(m_words);
        m_words = grown;
        m_capacity = capacity;
    }
    std::memcpy(m_words + m_count, words, count * sizeof(uint64_t));
    m_count += count;
    return true;
}

} // namespace Vantor
