#include "engine/graphics/MergeCmdPool.h"

#include "engine/core/Heap.h"
#include "engine/core/JobGroup.h"
#include "engine/core/JobSystem.h"
#include "engine/core/Log.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using GE::CommandBlockList;
using GE::CommandChunk;
using GE::MergeCmdPool;

constexpr uint64_t kChunk = MergeCmdPool::kChunkBytes;

std::vector<std::string> GraphicsLog() {
    LogChannel* channel = LogChannelRegistry::GetInstance()->Find("Graphics");
    return channel != nullptr ? channel->Queue().Messages() : std::vector<std::string>{};
}

void ClearGraphicsLog() {
    if (LogChannel* channel = LogChannelRegistry::GetInstance()->Find("Graphics")) {
        channel->Queue().Clear();
    }
}

class MergeCmdPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        heap = BlockHeap::Create({1, 0x800000, 0x1000});
        ASSERT_NE(heap, nullptr);
        ClearGraphicsLog();
    }
    void TearDown() override {
        pool.Terminate();
        BlockHeap::Destroy(heap);
        HeapFaults::FailNextAllocations(0);
    }

    // Appends a list holding blocks with the given keys; each block's start is a distinct marker.
    CommandBlockList* AddList(const std::vector<uint32_t>& keys) {
        CommandBlockList* list = pool.NewBlockList();
        EXPECT_NE(list, nullptr);
        for (uint32_t key : keys) {
            markers.push_back(std::make_unique<uint64_t>(kEndBlockHeader));
            list->entries[list->count++] = CommandBlockEntry{markers.back().get(), key};
        }
        return list;
    }

    BlockHeap* heap = nullptr;
    MergeCmdPool pool;
    std::vector<std::unique_ptr<uint64_t>> markers;
};

TEST_F(MergeCmdPoolTest, InitRejectsBadSizesAndMissingMemory) {
    EXPECT_EQ(pool.Init(0xFFFF, 3, heap), MergeCmdPool::kBadArgument);
    EXPECT_EQ(pool.Init(0x10000, 0, heap), MergeCmdPool::kBadArgument);
    EXPECT_EQ(pool.Init(0x10000, 3, nullptr), MergeCmdPool::kOutOfMemory);
    // 4 x 6 MB = 24 MB does not fit the default 8 MB heap.
    EXPECT_EQ(pool.Init(0x600000, 4, heap), MergeCmdPool::kOutOfMemory);
    EXPECT_EQ(heap->GetBytesInUse(), 0u);
}

TEST_F(MergeCmdPoolTest, InitTakesBufferCountRegionsOfWholeChunks) {
    BlockHeap* big = BlockHeap::Create({1, 0x2000000, 0x1000});
    ASSERT_NE(big, nullptr);
    {
        MergeCmdPool large;
        ASSERT_EQ(large.Init(0x600000, 4, big), MergeCmdPool::kOk);
        EXPECT_EQ(big->GetBytesInUse(), 0x1800000u);
        EXPECT_EQ(large.GetChunksPerFrame(), 96u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(large.GetMemory()) % kChunk, 0u);
        ASSERT_NE(large.GetJobGroup(), nullptr);
        EXPECT_STREQ(large.GetJobGroup()->GetName(), "Vantor::GE::MergeCmdPool");
        large.Terminate();
        EXPECT_EQ(big->GetBytesInUse(), 0u);
    }
    BlockHeap::Destroy(big);

    ASSERT_EQ(pool.Init(0x10001, 3, heap), MergeCmdPool::kOk);
    EXPECT_EQ(pool.GetChunksPerFrame(), 2u);
    EXPECT_EQ(pool.GetBufferCount(), 3u);
    EXPECT_EQ(heap->GetBytesInUse(), 6 * kChunk);
}

TEST_F(MergeCmdPoolTest, ThePublishedInstanceIsTheNewestPool) {
    EXPECT_EQ(MergeCmdPool::GetInstance(), &pool);
    {
        MergeCmdPool inner;
        EXPECT_EQ(MergeCmdPool::GetInstance(), &inner);
    }
    EXPECT_EQ(MergeCmdPool::GetInstance(), &pool);
}

TEST_F(MergeCmdPoolTest, ChunksComeFromTheCurrentFramesRegion) {
    ASSERT_EQ(pool.Init(4 * kChunk, 2, heap), MergeCmdPool::kOk);
    uint8_t* memory = pool.GetMemory();
    CommandChunk chunk;
    ASSERT_TRUE(pool.AllocateChunk(&chunk, 0)); // at least one chunk
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.start), memory);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.end), memory + kChunk);
    ASSERT_TRUE(pool.AllocateChunk(&chunk, 8193)); // two chunks
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.start), memory + kChunk);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.end), memory + 3 * kChunk);
    EXPECT_EQ(pool.GetChunksUsed(), 3u);

    AddList({1});
    FixedCommandWriter output;
    pool.Merge(output);
    EXPECT_EQ(pool.GetFrameIndex(), 1u);
    EXPECT_EQ(pool.GetChunksUsed(), 0u);
    ASSERT_TRUE(pool.AllocateChunk(&chunk, 8192));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(chunk.start), memory + 4 * kChunk);

    AddList({1});
    pool.Merge(output);
    EXPECT_EQ(pool.GetFrameIndex(), 0u); // modulo the buffer count
}

TEST_F(MergeCmdPoolTest, MergeKeepsRecordingOrderForEqualKeysAndEarlierListsFirst) {
    ASSERT_EQ(pool.Init(kChunk, 3, heap), MergeCmdPool::kOk);
    CommandBlockList* first = AddList({5, 3, 5});
    const CommandBlockEntry a5 = first->entries[0], a3 = first->entries[1], a5b = first->entries[2];
    CommandBlockList* second = AddList({3, 5});
    const CommandBlockEntry b3 = second->entries[0], b5 = second->entries[1];

    FixedCommandWriter output;
    pool.Merge(output);
    ASSERT_EQ(output.BlockCount(), 5u);
    const CommandBlockEntry* merged = output.BlocksBegin();
    const CommandBlockEntry expected[5] = {a3, b3, a5, a5b, b5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(merged[i].start, expected[i].start) << i;
        EXPECT_EQ(merged[i].key, expected[i].key) << i;
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(merged) % 4096, 0u);
    EXPECT_EQ(pool.GetBlockListCount(), 0u);
    EXPECT_EQ(pool.GetFrameIndex(), 1u);
}

TEST_F(MergeCmdPoolTest, KeysCompareAsUnsigned) {
    ASSERT_EQ(pool.Init(kChunk, 3, heap), MergeCmdPool::kOk);
    AddList({0xC0000000, 0x40000000, 0xFFFFFFFF, 0});
    FixedCommandWriter output;
    pool.Merge(output);
    std::vector<uint32_t> keys;
    for (const CommandBlockEntry* e = output.BlocksBegin(); e != output.BlocksEnd(); ++e) {
        keys.push_back(e->key);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{0, 0x40000000, 0xC0000000, 0xFFFFFFFF}));
}

TEST_F(MergeCmdPoolTest, AFrameWithoutBlocksChangesNothing) {
    ASSERT_EQ(pool.Init(2 * kChunk, 3, heap), MergeCmdPool::kOk);
    CommandChunk chunk;
    ASSERT_TRUE(pool.AllocateChunk(&chunk, 1));
    FixedCommandWriter output;
    uint64_t word = 0;
    CommandBlockEntry outside[1] = {{&word, 9}};
    output.SetBuffers(nullptr, outside);
    output.BeginBlock(9);
    pool.Merge(output);
    EXPECT_EQ(pool.GetFrameIndex(), 0u);
    EXPECT_EQ(pool.GetChunksUsed(), 1u);
    EXPECT_EQ(output.BlockCount(), 1u); // the output is not touched either
}

TEST_F(MergeCmdPoolTest, ListsWithoutEntriesGiveAnEmptyOutputAndEndTheFrame) {
    ASSERT_EQ(pool.Init(kChunk, 2, heap), MergeCmdPool::kOk);
    AddList({});
    FixedCommandWriter output;
    pool.Merge(output);
    EXPECT_EQ(output.BlockCount(), 0u);
    EXPECT_EQ(pool.GetFrameIndex(), 1u);
}

// Runs jobs through the default path and notes the thread each one ran on.
class RecordingExecutor final : public JobExecutor {
public:
    void operator()(Job& job, JobContext& context) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            threads.insert(Platform::Os::GetCurrentThreadId());
            ++jobs;
        }
        job.Execute(context);
    }
    std::mutex mutex;
    std::set<uint32_t> threads;
    int jobs = 0;
};

// A deterministic stream of keys with many repeats.
std::vector<uint32_t> Keys(uint32_t& state, uint32_t count) {
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        keys.push_back((state >> 8) % 7 * 0x30000000u + (state >> 28));
    }
    return keys;
}

TEST_F(MergeCmdPoolTest, SortsOnTheJobWorkersStablyAndInRecordingOrder) {
    JobSystem jobs;
    JobSystemConfig config;
    config.workerCount = 3;
    ASSERT_EQ(jobs.Start(config), JobSystem::kOk);
    RecordingExecutor executor;
    jobs.SetJobExecutor(&executor);
    {
        MergeCmdPool local;
        ASSERT_EQ(local.Init(kChunk, 2, heap), MergeCmdPool::kOk);
        ASSERT_EQ(local.GetJobGroup(), jobs.FindByName("Vantor::GE::MergeCmdPool"));

        // Expected: every entry in (list, position) order, then stable-sorted by key.
        std::vector<CommandBlockEntry> all;
        uint32_t state = 12345;
        const uint32_t sizes[] = {128, 1, 77, 128, 0, 64, 2, 128};
        int sortable = 0;
        for (uint32_t size : sizes) {
            CommandBlockList* list = local.NewBlockList();
            ASSERT_NE(list, nullptr);
            for (uint32_t key : Keys(state, size)) {
                markers.push_back(std::make_unique<uint64_t>(kEndBlockHeader));
                list->entries[list->count++] = CommandBlockEntry{markers.back().get(), key};
                all.push_back(list->entries[list->count - 1]);
            }
            sortable += size > 1 ? 1 : 0;
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const CommandBlockEntry& a, const CommandBlockEntry& b) { return a.key < b.key; });

        const uint32_t mainThread = Platform::Os::GetCurrentThreadId();
        FixedCommandWriter output;
        local.Merge(output);
        ASSERT_EQ(output.BlockCount(), all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_EQ(output.BlocksBegin()[i].start, all[i].start) << i;
            ASSERT_EQ(output.BlocksBegin()[i].key, all[i].key) << i;
        }
        EXPECT_EQ(executor.jobs, sortable);
        EXPECT_FALSE(executor.threads.empty());
        EXPECT_EQ(executor.threads.count(mainThread), 0u);
        EXPECT_EQ(local.GetJobGroup()->GetJobCount(), 0u); // the sort jobs do not stay in the group
        local.Terminate();
    }
    jobs.SetJobExecutor(nullptr);
    jobs.Shutdown();
}

TEST_F(MergeCmdPoolTest, SortsOnTheCallingThreadWhenNoWorkerRuns) {
    // The process-wide job system is not started in this test program.
    ASSERT_EQ(pool.Init(kChunk, 2, heap), MergeCmdPool::kOk);
    AddList({9, 1, 5, 1});
    FixedCommandWriter output;
    pool.Merge(output);
    ASSERT_EQ(output.BlockCount(), 4u);
    EXPECT_EQ(output.BlocksBegin()[0].key, 1u);
    EXPECT_EQ(output.BlocksBegin()[1].key, 1u);
    EXPECT_EQ(output.BlocksBegin()[2].key, 5u);
    EXPECT_EQ(output.BlocksBegin()[3].key, 9u);
}

class ReleaseCounted final : public GpuObject {
public:
    ReleaseCounted() : GpuObject(GpuObjectKind::IndexBuffer) {}
};

TEST_F(MergeCmdPoolTest, AFrameThatOverrunsItsRegionIsDroppedWithoutTouchingTheNextRegion) {
    GpuObjectManager manager;
    ASSERT_EQ(pool.Init(kChunk, 2, heap), MergeCmdPool::kOk); // one chunk per frame
    uint8_t* nextRegion = pool.GetMemory() + kChunk;
    std::memset(nextRegion, 0x5A, kChunk);

    auto* object = new ReleaseCounted();
    manager.Register(object);

    PooledCommandWriter writer(&pool);
    writer.BeginBlock(1);
    RenderPackets::WriteSetIndexBuffer(writer, object);
    ASSERT_EQ(object->GetRefCount(), 2);
    uint64_t* filler = writer.Allocate(8186, 8);
    filler[0] = EncodePacketHeader(PacketOpcode::Skip, 8186);
    // This packet does not fit the frame's only chunk: it lands in scratch memory.
    uint64_t* overflow = RenderPackets::WriteSetIndexBuffer(writer, object);
    ASSERT_NE(overflow, nullptr);
    EXPECT_EQ(object->GetRefCount(), 3);
    RenderPackets::WriteEndBlock(writer);
    writer.BeginBlock(2);
    RenderPackets::WriteSetVertexShader(writer, object);
    RenderPackets::WriteEndBlock(writer);

    EXPECT_TRUE(pool.IsFrameDropped());
    EXPECT_EQ(pool.GetChunksUsed(), 1u);
    EXPECT_FALSE(reinterpret_cast<uint8_t*>(overflow) >= pool.GetMemory() &&
                 reinterpret_cast<uint8_t*>(overflow) < pool.GetMemory() + 2 * kChunk);
    for (uint64_t i = 0; i < kChunk; ++i) {
        ASSERT_EQ(nextRegion[i], 0x5A) << "the next frame's region was written at byte " << i;
    }
    const std::vector<std::string> log = GraphicsLog();
    ASSERT_EQ(log.size(), 1u); // logged once per frame
    EXPECT_NE(log[0].find("frame is dropped"), std::string::npos);

    FixedCommandWriter output;
    pool.Merge(output);
    EXPECT_EQ(output.BlockCount(), 0u);  // nothing of the frame is executed
    EXPECT_EQ(object->GetRefCount(), 1); // every packet's reference went through the release walk
    EXPECT_EQ(pool.GetDroppedFrameCount(), 1u);
    EXPECT_FALSE(pool.IsFrameDropped());
    EXPECT_EQ(pool.GetFrameIndex(), 1u);
    EXPECT_EQ(pool.GetChunksUsed(), 0u);

    // The next frame records and merges normally.
    writer.Reset();
    uint64_t* start = writer.BeginBlock(3);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(start), nextRegion);
    RenderPackets::WriteEndBlock(writer);
    pool.Merge(output);
    EXPECT_EQ(output.BlockCount(), 1u);
    EXPECT_EQ(pool.GetDroppedFrameCount(), 1u);
    object->Release();
}

TEST_F(MergeCmdPoolTest, AFrameWhoseMergedListCannotBeAllocatedIsDropped) {
    GpuObjectManager manager;
    ASSERT_EQ(pool.Init(kChunk, 2, heap), MergeCmdPool::kOk);
    auto* object = new ReleaseCounted();
    manager.Register(object);
    PooledCommandWriter writer(&pool);
    writer.BeginBlock(1);
    RenderPackets::WriteSetPixelShader(writer, object);
    RenderPackets::WriteEndBlock(writer);
    ASSERT_EQ(object->GetRefCount(), 2);

    FixedCommandWriter output;
    HeapFaults::FailNextAllocations(1);
    pool.Merge(output);
    EXPECT_EQ(output.BlockCount(), 0u);
    EXPECT_EQ(object->GetRefCount(), 1);
    EXPECT_EQ(pool.GetDroppedFrameCount(), 1u);
    EXPECT_EQ(pool.GetFrameIndex(), 1u);
    EXPECT_FALSE(GraphicsLog().empty());
    object->Release();
}

// A writer that no frame set resets (a view drawn into outside the frame's registry) must not keep
// recording into the list and chunk that a merge freed and took back.
TEST_F(MergeCmdPoolTest, AWriterNobodyResetsStartsAnewAfterAMerge) {
    ASSERT_EQ(pool.Init(4 * kChunk, 2, heap), MergeCmdPool::kOk);
    PooledCommandWriter writer(&pool);
    const uint64_t serial = pool.GetFrameSerial();
    writer.BeginBlock(5);
    RenderPackets::WriteSetDepthTest(writer, 1);
    RenderPackets::WriteEndBlock(writer);
    const GE::CommandBlockList* firstList = writer.GetBlockList();
    ASSERT_NE(firstList, nullptr);
    FixedCommandWriter output;
    pool.Merge(output);
    EXPECT_EQ(output.BlockCount(), 1u);
    EXPECT_EQ(pool.GetFrameSerial(), serial + 1);
    EXPECT_EQ(pool.GetBlockListCount(), 0u);

    // No Reset: the next block takes a new list of the pool and a chunk of the next frame's region.
    uint64_t* start = writer.BeginBlock(6);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(pool.GetBlockListCount(), 1u);
    EXPECT_GE(reinterpret_cast<uint8_t*>(start), pool.GetMemory() + 4 * kChunk);
    RenderPackets::WriteSetDepthTest(writer, 0);
    RenderPackets::WriteEndBlock(writer);
    pool.Merge(output);
    const auto blocks = TestSupport::DecodeBlocks(output.BlocksBegin(), output.BlocksEnd());
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].key, 6u);
    EXPECT_TRUE(blocks[0].packets[0].Is(PacketOpcode::SetDepthTest));
}

TEST_F(MergeCmdPoolTest, TerminateGivesTheMemoryBackAndFreesTheLists) {
    ASSERT_EQ(pool.Init(2 * kChunk, 2, heap), MergeCmdPool::kOk);
    AddList({1, 2});
    EXPECT_EQ(heap->GetBytesInUse(), 4 * kChunk);
    pool.Terminate();
    EXPECT_EQ(heap->GetBytesInUse(), 0u);
    EXPECT_EQ(pool.GetBlockListCount(), 0u);
    EXPECT_EQ(pool.GetMemory(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Frame command sets

class FrameCommandSetTest : public MergeCmdPoolTest {};

TEST_F(FrameCommandSetTest, RegisteredWritersAreListedByKeyInInsertionOrder) {
    FrameCommandSet sets(&pool);
    PooledCommandWriter a(&pool), b(&pool), c(&pool), d(&pool);
    sets.Register(&a, 5);
    sets.Register(&b, 0);
    sets.Register(&c, 0);
    sets.Register(&d, 3);
    ASSERT_EQ(sets.GetRegisteredCount(), 4u);
    EXPECT_EQ(sets.GetRegistered(0), &b);
    EXPECT_EQ(sets.GetRegistered(1), &c);
    EXPECT_EQ(sets.GetRegistered(2), &d);
    EXPECT_EQ(sets.GetRegistered(3), &a);
    EXPECT_EQ(sets.GetRegistered(4), nullptr);
    PooledCommandWriter other(&pool);
    EXPECT_TRUE(sets.IsRegistered(&d));
    EXPECT_FALSE(sets.IsRegistered(&other));
    // Only the set being recorded counts.
    sets.Flip();
    EXPECT_FALSE(sets.IsRegistered(&d));
}

TEST_F(FrameCommandSetTest, FlipMergesTheFrameResetsItsWritersAndStartsAnEmptySet) {
    ASSERT_EQ(pool.Init(4 * kChunk, 2, heap), MergeCmdPool::kOk);
    FrameCommandSet sets(&pool);
    PooledCommandWriter main(&pool);
    PooledCommandWriter view(&pool);
    sets.Register(&main, 0);
    sets.Register(&view, 0);

    // The main writer records key 0x80000000 then 0; the view writer 0x40000000.
    main.BeginBlock(0x80000000);
    RenderPackets::WriteSetViewTargets(main, 0);
    RenderPackets::WriteEndBlock(main);
    main.BeginBlock(0);
    RenderPackets::WriteClear(main, 0x3F, 0, 0, 0, 1, 1, 0);
    RenderPackets::WriteEndBlock(main);
    view.BeginBlock(0x40000000);
    RenderPackets::WriteSetDepthTest(view, 1);
    RenderPackets::WriteEndBlock(view);

    EXPECT_EQ(sets.GetCurrentIndex(), 0);
    sets.Flip();
    EXPECT_EQ(sets.GetCurrentIndex(), 1);
    EXPECT_EQ(sets.GetPreviousIndex(), 0);
    EXPECT_EQ(sets.GetRegisteredCount(), 0u);
    EXPECT_EQ(main.GetCursor(), nullptr);
    EXPECT_EQ(view.GetBlockList(), nullptr);

    FixedCommandWriter* list = sets.GetExecutableList();
    const auto blocks = TestSupport::DecodeBlocks(list->BlocksBegin(), list->BlocksEnd());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].key, 0u);
    EXPECT_TRUE(blocks[0].packets[0].Is(PacketOpcode::Clear));
    EXPECT_EQ(blocks[1].key, 0x40000000u);
    EXPECT_TRUE(blocks[1].packets[0].Is(PacketOpcode::SetDepthTest));
    EXPECT_EQ(blocks[2].key, 0x80000000u);
    EXPECT_EQ(blocks[2].packets[0].words, (std::vector<uint64_t>{0x00070002, 0}));
    EXPECT_TRUE(blocks[2].packets[1].Is(PacketOpcode::EndBlock));

    // The next frame: the other set records, the executed list stays until the next flip.
    sets.Register(&main, 0);
    main.BeginBlock(7);
    RenderPackets::WriteEndBlock(main);
    EXPECT_EQ(sets.GetExecutableList()->BlockCount(), 3u);
    sets.Flip();
    EXPECT_EQ(sets.GetExecutableList()->BlockCount(), 1u);
    EXPECT_EQ(sets.GetExecutableList()->BlocksBegin()->key, 7u);

    sets.ClearAll();
    EXPECT_EQ(sets.GetRegisteredCount(), 0u);
    EXPECT_EQ(sets.GetExecutableList()->BlockCount(), 0u);
}

} // namespace
} // namespace Vantor
