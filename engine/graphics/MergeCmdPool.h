#pragma once
// The command pool: packet memory of the last few frames, handed out in 64 KB chunks, and the
// block lists of all writers, sorted and merged into one key-ordered list once per frame with the
// sorts spread over the job workers.

#include "engine/core/Heap.h"
#include "engine/core/RecursiveLock.h"
#include "engine/graphics/CommandWriter.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Vantor {

class BlockHeap;
class JobGroup;
struct BlockHeapNode;

namespace GE {

// A record of one writer's blocks: up to 128 entries in a 2,048-byte array of the engine heap.
struct CommandBlockList {
    CommandBlockEntry* entries = nullptr;
    CommandBlockEntry* end = nullptr; // entries + capacity
    uint32_t count = 0;
    uint32_t sorted = 0; // set once the merge has sorted the entries
    CommandBlockList* previous = nullptr;
    CommandBlockList* next = nullptr;

    bool IsFull() const { return entries + count >= end; }
};

// A range of chunk memory: [start, end).
struct CommandChunk {
    uint64_t* start = nullptr;
    uint64_t* end = nullptr;
};

// One instance serves the device. NewBlockList and AllocateChunk may be called from any
// recording thread (they take the pool's lock); Init, Merge and Terminate run on the main thread
// while nobody records.
class MergeCmdPool : public HeapObject {
public:
    static constexpr uint64_t kChunkBytes = 0x10000;
    static constexpr uint64_t kChunkWords = kChunkBytes / 8;
    static constexpr uint32_t kEntriesPerList = 128;
    static constexpr const char* kJobGroupName = "Vantor::GE::MergeCmdPool";

    static constexpr int32_t kOk = 0;
    static constexpr int32_t kBadArgument = -3;
    static constexpr int32_t kOutOfMemory = -6;

    // Publishes the pool as the process-wide instance; the destructor terminates it and restores
    // the instance published before.
    MergeCmdPool();
    virtual ~MergeCmdPool();
    MergeCmdPool(const MergeCmdPool&) = delete;
    MergeCmdPool& operator=(const MergeCmdPool&) = delete;

    // The newest live pool, or null.
    static MergeCmdPool* GetInstance();

    // Takes bufferCount regions of commandSizePerFrame bytes (raised to whole chunks) from the
    // heap and finds or creates the job group. kOk; kBadArgument when commandSizePerFrame is below
    // 64 KB or bufferCount is 0; kOutOfMemory when the heap is null or cannot give the memory.
    // A pool that was initialised before is terminated first.
    int32_t Init(uint64_t commandSizePerFrame, uint64_t bufferCount, BlockHeap* heap);
    // As above with the process-wide block heap.
    int32_t Init(uint64_t commandSizePerFrame, uint64_t bufferCount);

    // A new empty block list appended to the pool's lists; null when its array cannot be had.
    CommandBlockList* NewBlockList();

    // Chunk memory for `words` words: ceil(words / 8192) chunks (at least one) of the current
    // frame's region. When the region cannot hold them, the chunks come from the engine heap
    // instead, the frame is marked dropped and a line is logged: the region of another frame is
    // never touched. False only when not even that memory can be had.
    bool AllocateChunk(CommandChunk* out, uint64_t words);

    // Sorts every list by key (stable; on the job workers when the job system runs), merges them
    // into one list in key order (earlier lists first on equal keys) and hands it to `output`.
    // Then frees the lists, starts the next frame's region and advances the frame index. Nothing
    // at all when there is no list. A dropped frame (overrun, or no memory for the merge) gives
    // an empty list: the references its packets hold are dropped through the release walk.
    void Merge(FixedCommandWriter& output);

    // Releases the job group (the job system must still exist), frees every list and the scratch memory, and gives the
    // region memory back to the heap.
    void Terminate();

    uint64_t GetBufferCount() const { return m_bufferCount; }
    uint64_t GetFrameIndex() const { return m_frameIndex; }
    uint64_t GetChunksPerFrame() const { return m_chunksPerFrame; }
    uint64_t GetChunksUsed() const { return m_chunksUsed; }
    uint8_t* GetMemory() const { return m_memory; }
    JobGroup* GetJobGroup() const { return m_group; }
    uint32_t GetBlockListCount() const;
    // True when the frame being recorded has overrun its region.
    bool IsFrameDropped() const;
    // Frames dropped by merges so far.
    uint64_t GetDroppedFrameCount() const { return m_droppedFrames; }
    // Raised each time a merge frees the block lists and takes the chunks back: a writer that holds a
    // list or chunk from before must start anew.
    uint64_t GetFrameSerial() const { return m_frameSerial.load(std::memory_order_acquire); }
    RecursiveLock& GetLock() { return m_lock; }

private:
    void SortLists();
    void FreeLists();
    void FreeScratch();
    void DropFrame(FixedCommandWriter& output, const char* reason);
    void EndFrame();

    RecursiveLock m_lock;
    JobGroup* m_group = nullptr;
    CommandBlockList* m_firstList = nullptr;
    CommandBlockList* m_lastList = nullptr;
    BlockHeap* m_heap = nullptr;
    BlockHeapNode* m_memoryNode = nullptr;
    uint8_t* m_memory = nullptr;
    uint64_t m_bufferCount = 0;
    uint64_t m_frameIndex = 0;
    uint64_t m_chunksPerFrame = 0;
    uint64_t m_chunksUsed = 0;

    // Chunks handed out beyond the region in the current frame (engine heap, owned).
    std::vector<void*> m_scratch;
    bool m_frameDropped = false;
    uint64_t m_droppedFrames = 0;
    std::atomic<uint64_t> m_frameSerial{0};

    MergeCmdPool* m_previousInstance = nullptr;
};

} // namespace GE
} // namespace Vantor
