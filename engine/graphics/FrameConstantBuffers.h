#pragma once
// Per-frame resources of the Direct3D 11 device and its command context: the double set of
// constant buffers with their retire lists, the double-buffered state caches of the command
// context, the reset of the context's state shadow, and the bit size of texture formats.
//
// Threads: owned by the device and used on the thread that executes frames.

#include "engine/core/DisplaySettings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace Platform::Gpu {
class Buffer;
class Device;
class Object;
} // namespace Platform::Gpu

namespace Vantor {

// Two frame records of 18 constant buffers each: 8 of the vertex group, 8 of the pixel group and
// two of 64 bytes, with the reference last bound of each and a list of objects to release when the
// record is current again.
class FrameConstantBuffers {
public:
    static constexpr int32_t kGroupSize = 8;
    static constexpr int32_t kBufferCount = 2 * kGroupSize + 2;
    static constexpr uint32_t kSmallBufferBytes = 64;

    struct FrameRecord {
        Platform::Gpu::Buffer* buffers[kBufferCount] = {}; // one reference each; null for size 0
        Platform::Gpu::Buffer* shadows[kBufferCount] = {}; // the reference last bound (not counted)
        std::vector<Platform::Gpu::Object*> retired;       // one reference each
    };

    FrameConstantBuffers() = default;
    ~FrameConstantBuffers() { Release(); }
    FrameConstantBuffers(const FrameConstantBuffers&) = delete;
    FrameConstantBuffers& operator=(const FrameConstantBuffers&) = delete;

    // Creates both records' buffers: entry i of the table (its size, in 16-byte registers) gives
    // the vertex group's buffer i for i = 0..7 and the pixel group's buffer i - 8 for i = 8..15; a
    // size of 0 creates nothing. Each buffer is dynamic, CPU-writable, with no initial data. A
    // failed creation leaves that reference null and is logged. Then the current record's retire
    // list is released and the current index is 0. Returns the number of buffers created.
    int32_t Create(Platform::Gpu::Device* device, const ConstantBufferLayout sizes[2 * kGroupSize]);
    // Both records: shadows cleared, buffers and retire lists released.
    void Release();
    // Releases and empties the current record's retire list.
    void ReleaseRetired();
    // Queues an object (its reference passes to the record) for release when the current record is
    // current again; null is ignored.
    void Retire(Platform::Gpu::Object* object);
    // Makes the other record current.
    void Switch() { m_current ^= 1; }

    int32_t GetCurrentIndex() const { return m_current; }
    FrameRecord& GetRecord(int32_t index) { return m_records[index & 1]; }
    const FrameRecord& GetRecord(int32_t index) const { return m_records[index & 1]; }
    FrameRecord& GetCurrent() { return m_records[m_current]; }
    // Non-null buffers over both records.
    int32_t CountBuffers() const;

private:
    FrameRecord m_records[2];
    int32_t m_current = 0;
};

// One state cache of the command context: a hash map from a state description's key to the state
// object made for it.
using FrameStateCache = std::unordered_map<uint64_t, uint64_t>;

struct FrameCachePair {
    FrameStateCache front;
    FrameStateCache back;
    int32_t resetMark = 0;
    int32_t active = 0;
};

// The four cache pairs of a command context: the front cache collects what the frame uses, the
// back one what the previous frame used.
class FrameCachePairs {
public:
    static constexpr int32_t kPairCount = 4;
    static constexpr size_t kResetBuckets = 8;

    // For every active pair: the front cache emptied and reset to 8 buckets, the pair marked.
    void ResetFront();
    // For every active pair: front and back exchanged, the mark cleared.
    void Swap();

    FrameCachePair& Get(int32_t index) { return m_pairs[static_cast<uint32_t>(index) % kPairCount]; }

private:
    FrameCachePair m_pairs[kPairCount];
};

// The device's record of the state it last gave the context, in three parts: the state part (the
// applied state new settings are compared against), a table of slot markers and the rest. A reset
// fills the state part with a byte no real state uses, so that the first setting of every state
// after it reaches the device; the table gets 0xFF and the rest zeros. Either of the last two may be
// empty (the device's own shadows have only a state part).
inline constexpr uint8_t kStateShadowUnsetByte = 0xAB;
inline constexpr uint8_t kStateShadowTableByte = 0xFF;
void ResetStateShadow(std::span<uint8_t> state, std::span<uint8_t> table = {}, std::span<uint8_t> rest = {});

// The bytes of a state record, for ResetStateShadow.
template <class T> std::span<uint8_t> StateShadowBytes(T& record) {
    return {static_cast<uint8_t*>(static_cast<void*>(&record)), sizeof(T)};
}

// Bits per pixel of a DXGI format number; 0 for 0 and for numbers from 100 on.
uint32_t FormatBitsPerPixel(uint32_t format);

} // namespace Vantor
