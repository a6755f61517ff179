#pragma once
// Line types of a timeline and the base of the typed key records. Records live on the engine heap
// (16-byte aligned) and are shared between the keys that hold them and the callers that asked for
// them. Main thread only, like the timeline data that holds them.

#include "engine/core/Heap.h"

#include <cstdint>
#include <memory>
#include <new>

namespace Vantor::Velk {

// A line's type: 0..24 name the kinds below (also the record slot of a key); 26 is none.
using TimelineLineType = int32_t;

namespace LineType {
constexpr TimelineLineType Camera = 0;
constexpr TimelineLineType ManualCamera = 1;
constexpr TimelineLineType CameraOption = 2;
constexpr TimelineLineType Light = 3;
constexpr TimelineLineType Animation = 4;
constexpr TimelineLineType Lod = 5;
constexpr TimelineLineType Null = 6;
constexpr TimelineLineType Bg = 7;
constexpr TimelineLineType Effect = 8;
constexpr TimelineLineType Sprite = 9;
constexpr TimelineLineType Movie = 10;
constexpr TimelineLineType TransformTarget = 11;
constexpr TimelineLineType Sound = 12;
constexpr TimelineLineType SoundTable = 13;
constexpr TimelineLineType SystemFont = 14;
constexpr TimelineLineType FadeInOut = 15;
constexpr TimelineLineType Timeline = 16;
constexpr TimelineLineType Priority = 17;
constexpr TimelineLineType Speed = 18;
constexpr TimelineLineType LineSpeed = 19;
constexpr TimelineLineType Flag = 20;
constexpr TimelineLineType Group = 21;
constexpr TimelineLineType PostEffect = 22;
constexpr TimelineLineType FadeTarget = 23;
constexpr TimelineLineType BlackOut = 24;
constexpr TimelineLineType None = 26;
// Number of record slots of a key (types 0..24).
constexpr int32_t kSlotCount = 25;

constexpr bool IsSlot(int32_t type) {
    return type >= 0 && type < kSlotCount;
}
} // namespace LineType

// Base of every key record. The constructor sets the type to none; each record class's
// constructor then sets its own type number. Copied member by member.
class KeyInfo : public HeapObject {
public:
    KeyInfo() = default;
    KeyInfo(const KeyInfo&) = default;
    KeyInfo& operator=(const KeyInfo&) = default;
    virtual ~KeyInfo() = default;

    int32_t type = LineType::None;
};

// Engine-heap allocator for the one block that holds a shared record and its counts; throws
// std::bad_alloc when the heap is exhausted.
template <class T> struct KeyRecordAllocator {
    using value_type = T;
    KeyRecordAllocator() = default;
    template <class U> KeyRecordAllocator(const KeyRecordAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) {
        void* block = count <= SIZE_MAX / sizeof(T) ? Vantor::AllocateDefault(count * sizeof(T)) : nullptr;
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t) noexcept { Vantor::Free(block); }
    template <class U> bool operator==(const KeyRecordAllocator<U>&) const noexcept { return true; }
};

// A default-constructed record of class Record on the engine heap, made with its shared counts in
// one block; empty when the heap is exhausted.
template <class Record> std::shared_ptr<Record> MakeKeyRecord() {
    try {
        return std::allocate_shared<Record>(KeyRecordAllocator<Record>());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The record classes known to this build, by type: a default record on the engine heap (empty
// when the type has no record class here or the heap is exhausted), and the member-wise
// assignment of one record to another of its class.
std::shared_ptr<KeyInfo> MakeDefaultKeyInfo(int32_t type);
// Copies every field of source into target. False (and nothing copied) when source's type has no
// record class here or either record is not of that class.
bool AssignKeyInfo(KeyInfo& target, const KeyInfo& source);
// True when the type has a record class in this build.
bool HasKeyInfoClass(int32_t type);

} // namespace Vantor::Velk
