#pragma once
// Shared helpers of the particle engine: the assert line printer and the intrusive lists that link
// every pooled object (effects, runtimes, instances, fields, placements, texture states, draw nodes).

#include <cstdint>
#include <cstring>

namespace Vantor::Kestra {

// Log channel of every particle-engine diagnostic.
inline constexpr const char* kPtclAssertChannel = "Ptcl Assert";

// Source names printed with the assert lines.
namespace PtclSource {
inline constexpr const char* kEngine = "sdk/src/Kestra/EmParticleEngine";
inline constexpr const char* kFactory = "sdk/src/Kestra/EmPtclFactory";
inline constexpr const char* kTexture = "sdk/src/Kestra/EmPtclTexture";
inline constexpr const char* kParticle = "sdk/src/Kestra/EmParticle";
inline constexpr const char* kMotionUtil = "sdk/src/Kestra/EmPtclMotionUtil";
inline constexpr const char* kField = "sdk/src/Kestra/EmPtclField";
inline constexpr const char* kRuntime = "sdk/src/Kestra/EmPtclRuntime";
inline constexpr const char* kNull = "sdk/src/Kestra/EmPtclNull";
inline constexpr const char* kEmitter = "sdk/src/Kestra/EmPtclEmitter";
inline constexpr const char* kUtil = "sdk/src/Kestra/EmPtclUtil";
inline constexpr const char* kImage = "sdk/src/Kestra/EmpImage";
} // namespace PtclSource

// Prints "File(<source>) : <line>" on the "Ptcl Assert" channel. Thread-safe; never stops the caller.
void PtclAssert(const char* source, int line);

// Link of an object in one intrusive list. An object is in at most one list at a time.
struct EmPtclLink {
    EmPtclLink* next = nullptr;
    EmPtclLink* prev = nullptr;
};

// Intrusive doubly linked list with a sentinel and a count. Insertion at the tail, walks from the
// head. Not thread-safe; its owner serialises use. Not copyable (the sentinel links to itself).
class EmPtclList {
public:
    EmPtclList() { Clear(); }
    EmPtclList(const EmPtclList&) = delete;
    EmPtclList& operator=(const EmPtclList&) = delete;

    // Forgets every element (their links are left as they are).
    void Clear() {
        m_head.next = &m_head;
        m_head.prev = &m_head;
        m_count = 0;
    }
    void Append(EmPtclLink* link);
    // Inserts the link before `before` (which is an element or End()).
    void InsertBefore(EmPtclLink* before, EmPtclLink* link);
    // Unlinks the element; an empty list or the sentinel prints the util asserts and does nothing.
    void Unlink(EmPtclLink* link);
    // Unlinks the element and returns the one after it.
    EmPtclLink* UnlinkAndNext(EmPtclLink* link);
    // Exchanges the places of two elements of this list.
    void Swap(EmPtclLink* a, EmPtclLink* b);

    EmPtclLink* First() const { return m_head.next; }
    const EmPtclLink* End() const { return &m_head; }
    EmPtclLink* End() { return &m_head; }
    bool IsEnd(const EmPtclLink* link) const { return link == &m_head; }
    bool IsEmpty() const { return m_count == 0; }
    uint32_t Count() const { return m_count; }
    bool Contains(const EmPtclLink* link) const;

private:
    EmPtclLink m_head;
    uint32_t m_count = 0;
};

// Reads a little-endian value of type T at an address without alignment requirements.
template <typename T> inline T ReadEmp(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
}
template <typename T> inline void WriteEmp(uint8_t* at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

} // namespace Vantor::Kestra
