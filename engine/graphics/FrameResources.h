#pragma once
// The application's per-frame command pool: the render command words the application records
// during a frame (the default-scene clear), handed to the device's frame command context.
// Recorded on the main thread only.

#include <cstddef>
#include <cstdint>

namespace Vantor {

class FrameResources {
public:
    // Words of the first block; the pool grows by doubling.
    static constexpr size_t kInitialWords = 8192; // 64 KB

    FrameResources() = default;
    ~FrameResources();
    FrameResources(const FrameResources&) = delete;
    FrameResources& operator=(const FrameResources&) = delete;

    // Allocates the first block on the engine heap. 0, or -6 when memory runs out. Calling it
    // again keeps the block and empties it.
    int32_t Initialize();
    // Frees the block; the pool records nothing until it is initialised again.
    void Release();
    bool IsInitialized() const { return m_words != nullptr; }

    // Appends words. False (nothing appended, the overflow flag set) when the pool has no block
    // or cannot grow.
    bool Append(const uint64_t* words, size_t count);
    // Forgets the recorded words (the block stays).
    void Clear() { m_count = 0; }

    const uint64_t* Words() const { return m_words; }
    size_t WordCount() const { return m_count; }
    // True when a command was dropped since the last Initialize.
    bool HasOverflowed() const { return m_overflowed; }

private:
    uint64_t* m_words = nullptr; // engine heap, owned
    size_t m_count = 0;
    size_t m_capacity = 0;
    bool m_overflowed = false;
};

} // namespace Vantor
