#pragma once
// The two frame command sets: while the main thread records into the current set, the rendering
// thread executes the previous one's merged block list. Main thread only, except that the
// rendering thread reads the executable list between flips.

#include "engine/core/Heap.h"
#include "engine/graphics/CommandWriter.h"

#include <cstdint>
#include <map>

namespace Vantor {

namespace GE {
class MergeCmdPool;
} // namespace GE

class FrameCommandSet : public HeapObject {
public:
    // Merges through the given pool (not owned), or through the pool instance at flip time when
    // null.
    explicit FrameCommandSet(GE::MergeCmdPool* pool = nullptr);
    virtual ~FrameCommandSet();
    FrameCommandSet(const FrameCommandSet&) = delete;
    FrameCommandSet& operator=(const FrameCommandSet&) = delete;

    // Empties both registries and frees both merged block lists.
    virtual void ClearAll();
    // Registers a writer (used, not owned) in the current set; equal keys keep insertion order.
    virtual void Register(CommandWriter* writer, uint64_t key);
    // Once per frame, after the rendering thread has finished the previous set: the sets change
    // places, the new current set is emptied, the pool merges the recorded blocks into the
    // previous set's list, and every writer registered there is reset, in key order.
    virtual void Flip();
    // The previous set's merged list: what the device executes.
    virtual FixedCommandWriter* GetExecutableList();
    virtual uint32_t GetRegisteredCount() const;
    // The n-th writer of the current set in key order; null when n is not below the count.
    virtual CommandWriter* GetRegistered(uint32_t n) const;
    // True when the writer is registered in the current set (under any key).
    bool IsRegistered(const CommandWriter* writer) const;

    int32_t GetCurrentIndex() const { return m_current; }
    int32_t GetPreviousIndex() const { return m_previous; }

private:
    struct FrameSet {
        std::multimap<uint64_t, CommandWriter*> registry;
        FixedCommandWriter merged;
    };

    GE::MergeCmdPool* m_pool;
    FrameSet m_sets[2];
    int32_t m_current = 0;
    int32_t m_previous = 1;
};

} // namespace Vantor
