#include "engine/graphics/MergeCmdPool.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/JobGroup.h"
#include "engine/core/JobSystem.h"
#include "engine/core/Log.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/RenderCommand.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace Vantor::GE {

namespace {

constexpr const char* kLogChannel = "Graphics";
constexpr uint64_t kListBytes = MergeCmdPool::kEntriesPerList * sizeof(CommandBlockEntry);
constexpr uint64_t kMergedArrayAlignment = 4096;

// Stable top-down merge sort of entries [first, last) by key, unsigned; scratch holds as many.
void MergeSortEntries(CommandBlockEntry* entries, CommandBlockEntry* scratch, uint32_t count) {
    if (count < 2) {
        return;
    }
    const uint32_t half = count / 2;
    MergeSortEntries(entries, scratch, half);
    MergeSortEntries(entries + half, scratch + half, count - half);
    std::memcpy(static_cast<void*>(scratch), entries, sizeof(CommandBlockEntry) * count);
    uint32_t left = 0;
    uint32_t right = half;
    for (uint32_t out = 0; out < count; ++out) {
        if (right >= count || (left < half && scratch[left].key <= scratch[right].key)) {
            entries[out] = scratch[left++];
        } else {
            entries[out] = scratch[right++];
        }
    }
}

void SortList(CommandBlockList& list) {
    CommandBlockEntry scratch[MergeCmdPool::kEntriesPerList];
    MergeSortEntries(list.entries, scratch, list.count);
    list.sorted = 1;
}

// Sorts one list on a job worker.
class SortListJob final : public JobCallable {
public:
    void Run(Job& job, JobContext&) override { SortList(*static_cast<CommandBlockList*>(job.GetArgument())); }
};

} // namespace

MergeCmdPool::MergeCmdPool() {
    m_previousInstance = InstanceSlot<MergeCmdPool>::ReplaceInstance(this);
}

MergeCmdPool::~MergeCmdPool() {
    Terminate();
    InstanceSlot<MergeCmdPool>::RestoreInstance(this, m_previousInstance);
}

MergeCmdPool* MergeCmdPool::GetInstance() {
    return InstanceSlot<MergeCmdPool>::GetInstance();
}

int32_t MergeCmdPool::Init(uint64_t commandSizePerFrame, uint64_t bufferCount) {
    return Init(commandSizePerFrame, bufferCount, BlockHeap::GetInstance());
}

int32_t MergeCmdPool::Init(uint64_t commandSizePerFrame, uint64_t bufferCount, BlockHeap* heap) {
    if (commandSizePerFrame < kChunkBytes || bufferCount < 1) {
        return kBadArgument;
    }
    if (m_memoryNode != nullptr || m_firstList != nullptr) {
        Terminate();
    }
    const uint64_t chunksPerFrame = (commandSizePerFrame + kChunkBytes - 1) / kChunkBytes;
    if (heap == nullptr) {
        return kOutOfMemory;
    }
    BlockHeapNode* node = heap->Alloc(bufferCount * chunksPerFrame * kChunkBytes);
    if (node == nullptr) {
        return kOutOfMemory;
    }
    m_heap = heap;
    m_memoryNode = node;
    m_memory = node->alignedStart;
    m_bufferCount = bufferCount;
    m_chunksPerFrame = chunksPerFrame;
    m_frameIndex = 0;
    m_chunksUsed = 0;
    m_frameDropped = false;
    JobSystem* jobs = JobSystem::GetInstance();
    m_group = jobs != nullptr ? jobs->CreateGroup(kJobGroupName) : nullptr;
    return kOk;
}

CommandBlockList* MergeCmdPool::NewBlockList() {
    CommandBlockList* list = static_cast<CommandBlockList*>(Allocate(sizeof(CommandBlockList), 16, 0, -1, 0));
    if (list == nullptr) {
        return nullptr;
    }
    new (list) CommandBlockList();
    list->entries = static_cast<CommandBlockEntry*>(Allocate(kListBytes, 16, 0, -1, 0));
    if (list->entries == nullptr) {
        Free(list);
        return nullptr;
    }
    list->end = list->entries + kEntriesPerList;

    m_lock.Acquire();
    list->previous = m_lastList;
    if (m_lastList != nullptr) {
        m_lastList->next = list;
    } else {
        m_firstList = list;
    }
    m_lastList = list;
    m_lock.Release();
    return list;
}

bool MergeCmdPool::AllocateChunk(CommandChunk* out, uint64_t words) {
    uint64_t count = (words + kChunkWords - 1) / kChunkWords;
    if (count == 0) {
        count = 1;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_memory != nullptr && m_chunksUsed + count <= m_chunksPerFrame) {
        uint8_t* start = m_memory + (m_frameIndex * m_chunksPerFrame + m_chunksUsed) * kChunkBytes;
        m_chunksUsed += count;
        out->start = reinterpret_cast<uint64_t*>(start);
        out->end = reinterpret_cast<uint64_t*>(start + count * kChunkBytes);
        return true;
    }
    // The frame's region cannot hold the request: keep recording into scratch memory so nothing of
    // another frame is overwritten, and drop the frame at the merge.
    if (!m_frameDropped) {
        LogPrint(kLogChannel,
                   "command pool: a frame needs more than %llu chunks of 64 KB (Graphics/CommandSizePerFrame); "
                   "the frame is dropped",
                   static_cast<unsigned long long>(m_chunksPerFrame));
    }
    m_frameDropped = true;
    void* scratch = Allocate(count * kChunkBytes, kChunkBytes, 0, -1, 0);
    if (scratch == nullptr) {
        LogPrint(kLogChannel, "command pool: no memory for %llu scratch chunks",
                   static_cast<unsigned long long>(count));
        out->start = nullptr;
        out->end = nullptr;
        return false;
    }
    m_scratch.push_back(scratch);
    out->start = static_cast<uint64_t*>(scratch);
    out->end = reinterpret_cast<uint64_t*>(static_cast<uint8_t*>(scratch) + count * kChunkBytes);
    return true;
}

uint32_t MergeCmdPool::GetBlockListCount() const {
    uint32_t count = 0;
    for (const CommandBlockList* list = m_firstList; list != nullptr; list = list->next) {
        ++count;
    }
    return count;
}

bool MergeCmdPool::IsFrameDropped() const {
    auto& lock = const_cast<RecursiveLock&>(m_lock);
    lock.Acquire();
    const bool dropped = m_frameDropped;
    lock.Release();
    return dropped;
}

void MergeCmdPool::SortLists() {
    std::vector<Job*> jobs;
    if (m_group != nullptr) {
        for (CommandBlockList* list = m_firstList; list != nullptr; list = list->next) {
            if (list->count > 1) {
                std::unique_ptr<JobCallable> callable(new SortListJob());
                if (Job* job = m_group->AddJob(std::move(callable), list)) {
                    jobs.push_back(job);
                }
            }
        }
        if (!jobs.empty()) {
            m_group->Run();
            for (Job* job : jobs) {
                m_group->RemoveJob(job);
            }
            m_group->PurgeRemoved();
        }
    }
    // Whatever no worker sorted (no job system, a stopped one, no memory for a job) is sorted here.
    for (CommandBlockList* list = m_firstList; list != nullptr; list = list->next) {
        if (list->count > 1 && list->sorted == 0) {
            SortList(*list);
        }
    }
}

void MergeCmdPool::FreeLists() {
    CommandBlockList* list = m_firstList;
    while (list != nullptr) {
        CommandBlockList* next = list->next;
        Free(list->entries);
        Free(list);
        list = next;
    }
    m_firstList = nullptr;
    m_lastList = nullptr;
}

void MergeCmdPool::FreeScratch() {
    for (void* chunk : m_scratch) {
        Free(chunk);
    }
    m_scratch.clear();
}

void MergeCmdPool::EndFrame() {
    FreeLists();
    FreeScratch();
    m_frameDropped = false;
    m_chunksUsed = 0;
    m_frameSerial.fetch_add(1, std::memory_order_release);
    if (m_bufferCount != 0) {
        m_frameIndex = (m_frameIndex + 1) % m_bufferCount;
    }
}

void MergeCmdPool::DropFrame(FixedCommandWriter& output, const char* reason) {
    for (CommandBlockList* list = m_firstList; list != nullptr; list = list->next) {
        ReleaseBlockListObjects(list->entries, list->entries + list->count);
    }
    output.FreeBlockArray();
    output.Reset();
    ++m_droppedFrames;
    LogPrint(kLogChannel, "command pool: frame dropped (%s)", reason);
    EndFrame();
}

void MergeCmdPool::Merge(FixedCommandWriter& output) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);

    if (m_firstList == nullptr) {
        if (m_frameDropped) {
            // Chunks were overrun without any block: nothing to release, only the scratch to free.
            FreeScratch();
            m_frameDropped = false;
            m_chunksUsed = 0;
            m_frameSerial.fetch_add(1, std::memory_order_release);
        }
        return;
    }
    if (m_frameDropped) {
        DropFrame(output, "command memory overrun");
        return;
    }

    uint64_t total = 0;
    for (const CommandBlockList* list = m_firstList; list != nullptr; list = list->next) {
        total += list->count;
    }
    if (total > 0) {
        auto* array = static_cast<CommandBlockEntry*>(
            Allocate(total * sizeof(CommandBlockEntry), kMergedArrayAlignment, 0, -1, 0));
        if (array == nullptr) {
            DropFrame(output, "no memory for the merged block list");
            return;
        }
        output.AdoptBlockArray(array);
    }
    output.Reset();

    SortLists();

    // Merge the last two lists until one is left; the earlier list wins ties.
    while (m_firstList != m_lastList) {
        CommandBlockList* later = m_lastList;
        CommandBlockList* earlier = later->previous;
        const uint64_t combined = uint64_t{earlier->count} + later->count;
        auto* merged = static_cast<CommandBlockEntry*>(Allocate(combined * sizeof(CommandBlockEntry), 16, 0, -1, 0));
        if (merged == nullptr && combined != 0) {
            DropFrame(output, "no memory to merge the block lists");
            return;
        }
        uint32_t a = 0;
        uint32_t b = 0;
        for (uint64_t out = 0; out < combined; ++out) {
            if (b >= later->count || (a < earlier->count && earlier->entries[a].key <= later->entries[b].key)) {
                merged[out] = earlier->entries[a++];
            } else {
                merged[out] = later->entries[b++];
            }
        }
        Free(earlier->entries);
        Free(later->entries);
        earlier->entries = merged;
        earlier->count = static_cast<uint32_t>(combined);
        earlier->end = merged + combined;
        earlier->next = nullptr;
        m_lastList = earlier;
        Free(later);
    }

    output.AppendBlocks(m_firstList->entries, m_firstList->count);
    EndFrame();
}

void MergeCmdPool::Terminate() {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    if (m_group != nullptr) {
        m_group->Release();
        m_group = nullptr;
    }
    FreeLists();
    FreeScratch();
    if (m_heap != nullptr && m_memoryNode != nullptr) {
        m_heap->Free(m_memoryNode);
    }
    m_heap = nullptr;
    m_memoryNode = nullptr;
    m_memory = nullptr;
    m_chunksUsed = 0;
    m_frameIndex = 0;
    m_frameDropped = false;
}

} // namespace Vantor::GE
