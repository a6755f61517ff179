#include "engine/graphics/CommandWriter.h"

#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor {
namespace {

using GE::MergeCmdPool;

uint64_t Address(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

class PooledWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        heap = BlockHeap::Create({1, 0x100000, 64});
        ASSERT_NE(heap, nullptr);
        ASSERT_EQ(pool.Init(4 * MergeCmdPool::kChunkBytes, 2, heap), MergeCmdPool::kOk);
        chunk0 = reinterpret_cast<uint64_t*>(pool.GetMemory());
    }
    void TearDown() override {
        pool.Terminate();
        BlockHeap::Destroy(heap);
    }

    uint64_t* Chunk(uint64_t index) const { return chunk0 + index * MergeCmdPool::kChunkWords; }

    BlockHeap* heap = nullptr;
    MergeCmdPool pool;
    uint64_t* chunk0 = nullptr;
};

TEST_F(PooledWriterTest, TheFirstBlockOpensTheFirstChunkAndCommandsStartThere) {
    PooledCommandWriter writer(&pool);
    uint64_t* mark = writer.BeginBlock(0x42);
    EXPECT_EQ(mark, Chunk(0));
    EXPECT_EQ(pool.GetChunksUsed(), 1u);
    ASSERT_NE(writer.GetBlockList(), nullptr);
    EXPECT_EQ(writer.GetBlockList()->count, 1u);
    EXPECT_EQ(writer.GetBlockList()->entries[0].start, mark);
    EXPECT_EQ(writer.GetBlockList()->entries[0].key, 0x42u);
    EXPECT_EQ(writer.GetLimit(), Chunk(1) - 2);

    EXPECT_EQ(writer.Allocate(3, 8), mark);
    EXPECT_EQ(writer.Base()->commandWords, 5u);
    EXPECT_EQ(writer.Base()->blockCount, 1u);
    EXPECT_EQ(writer.GetCursor(), mark + 3);
}

TEST_F(PooledWriterTest, AlignmentPadsWithASkipPacket) {
    PooledCommandWriter writer(&pool);
    uint64_t* start = writer.BeginBlock(0);
    writer.Allocate(1, 8); // the cursor is now 8 bytes past a 16-byte boundary
    uint64_t* aligned = writer.Allocate(2, 16);
    EXPECT_EQ(aligned, start + 2);
    EXPECT_EQ(start[1], 0x00000001u);             // a Skip of one word
    EXPECT_EQ(writer.Allocate(2, 16), start + 4); // already aligned: no padding
    EXPECT_EQ(writer.Base()->commandWords, 3u + 4u + 4u);
}

TEST_F(PooledWriterTest, InlineDataSitsInsideASkipPacket) {
    PooledCommandWriter writer(&pool);
    uint64_t* start = writer.BeginBlock(0);
    void* data = writer.AllocateAligned(100, 8);
    EXPECT_EQ(data, start + 1);
    EXPECT_EQ(start[0], 14u); // header + 13 data words, no padding
    EXPECT_EQ(writer.GetCursor(), start + 14);
    EXPECT_EQ(writer.Base()->commandWords, 2u);
    EXPECT_EQ(writer.Base()->dataWords, 13u);

    // Aligned to 16 from a cursor 8 bytes past a boundary: the header reaches the boundary.
    writer.Allocate(1, 8)[0] = EncodePacketHeader(PacketOpcode::Skip, 1); // cursor at start + 15
    uint64_t* header = writer.GetCursor();
    void* aligned = writer.AllocateAligned(64, 16);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 16, 0u);
    EXPECT_EQ(aligned, header + 1);
    EXPECT_EQ(*header, 8u + 1u);
    // From a boundary: header, one padding word, data.
    header = writer.GetCursor();
    aligned = writer.AllocateAligned(8, 16);
    EXPECT_EQ(aligned, header + 2);
    EXPECT_EQ(*header, 1u + 1u + 1u);

    writer.Allocate(1, 8)[0] = kEndBlockHeader;
    // A reader of commands skips the data whole.
    EXPECT_EQ(TestSupport::BlockOpcodes(start), (std::vector<uint32_t>{0x00, 0x00, 0x00, 0x00, 0x01}));
}

TEST_F(PooledWriterTest, APacketThatDoesNotFitContinuesInTheNextChunkBehindALink) {
    PooledCommandWriter writer(&pool);
    uint64_t* start = writer.BeginBlock(7);
    uint64_t* filler = writer.Allocate(8189, 8);
    filler[0] = EncodePacketHeader(PacketOpcode::Skip, 8189);
    EXPECT_EQ(writer.GetCursor(), Chunk(0) + 8189);

    uint64_t* packet = writer.Allocate(2, 8);
    EXPECT_EQ(packet, Chunk(1));
    EXPECT_EQ(Chunk(0)[8189], kLinkHeader);
    EXPECT_EQ(Chunk(0)[8190], Address(Chunk(1)));
    EXPECT_EQ(pool.GetChunksUsed(), 2u);
    EXPECT_EQ(writer.GetLimit(), Chunk(2) - 2);
    packet[0] = EncodePacketHeader(PacketOpcode::SetDepthTest, 2);
    packet[1] = 1;
    writer.Allocate(1, 8)[0] = kEndBlockHeader;

    // The link has length 0: a decoder follows it instead of advancing.
    const auto packets = TestSupport::DecodeBlock(start);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_TRUE(packets[0].Is(PacketOpcode::Skip));
    EXPECT_TRUE(packets[1].Is(PacketOpcode::SetDepthTest));
    EXPECT_EQ(packets[1].address, Chunk(1));
    EXPECT_TRUE(packets[2].Is(PacketOpcode::EndBlock));
}

TEST_F(PooledWriterTest, DataThatDoesNotFitStartsTheNextChunkAndTheLinkLandsBehindIt) {
    PooledCommandWriter writer(&pool);
    uint64_t* start = writer.BeginBlock(0);
    writer.Allocate(8185, 8)[0] = EncodePacketHeader(PacketOpcode::Skip, 8185);
    void* data = writer.AllocateAligned(64, 16); // 8 words + header + padding do not fit
    EXPECT_EQ(data, Chunk(1));
    EXPECT_EQ(Chunk(0)[8185], kLinkHeader);
    EXPECT_EQ(Chunk(0)[8186], Address(Chunk(1) + 8));
    EXPECT_EQ(writer.GetCursor(), Chunk(1) + 8);
    writer.Allocate(1, 8)[0] = kEndBlockHeader;
    EXPECT_EQ(TestSupport::BlockOpcodes(start), (std::vector<uint32_t>{0x00, 0x01}));
}

TEST_F(PooledWriterTest, ALargePacketTakesSeveralChunksAtOnce) {
    PooledCommandWriter writer(&pool);
    writer.BeginBlock(0);
    writer.Allocate(8000, 8);
    uint64_t* big = writer.Allocate(10000, 8);
    EXPECT_EQ(big, Chunk(1));
    EXPECT_EQ(pool.GetChunksUsed(), 3u); // 10,002 words need two chunks
    EXPECT_EQ(writer.GetLimit(), Chunk(3) - 2);
}

TEST_F(PooledWriterTest, TheHundredAndTwentyNinthBlockGoesToASecondList) {
    PooledCommandWriter writer(&pool);
    for (uint32_t key = 1; key <= 129; ++key) {
        ASSERT_NE(writer.BeginBlock(key), nullptr);
        writer.Allocate(1, 8)[0] = kEndBlockHeader;
    }
    EXPECT_EQ(pool.GetBlockListCount(), 2u);
    EXPECT_EQ(writer.GetBlockList()->count, 1u);
    EXPECT_EQ(writer.GetBlockList()->entries[0].key, 129u);
    EXPECT_EQ(writer.GetBlockList()->previous->count, 128u);
    EXPECT_EQ(writer.Base()->blockCount, 129u);
}

TEST_F(PooledWriterTest, ResetForgetsListChunkAndCounters) {
    PooledCommandWriter writer(&pool);
    writer.BeginBlock(0);
    writer.Allocate(4, 8);
    writer.Reset();
    EXPECT_EQ(writer.GetBlockList(), nullptr);
    EXPECT_EQ(writer.GetCursor(), nullptr);
    EXPECT_EQ(writer.Base()->commandWords, 0u);
    EXPECT_EQ(writer.Base()->blockCount, 0u);
    // The next block takes a fresh list and a fresh chunk.
    EXPECT_EQ(writer.BeginBlock(1), Chunk(1));
    EXPECT_EQ(pool.GetBlockListCount(), 2u);
}

TEST_F(PooledWriterTest, WritersOfOneFrameShareTheRegionWithoutOverlap) {
    PooledCommandWriter a(&pool);
    PooledCommandWriter b(&pool);
    EXPECT_EQ(a.BeginBlock(0), Chunk(0));
    EXPECT_EQ(b.BeginBlock(0), Chunk(1));
}

TEST(PooledWriterWithoutPoolTest, FailsWithoutMemory) {
    PooledCommandWriter writer(nullptr);
    EXPECT_EQ(writer.BeginBlock(0), nullptr);
    EXPECT_EQ(writer.Allocate(2, 8), nullptr);
    EXPECT_EQ(writer.AllocateAligned(16, 16), nullptr);
}

TEST(FixedWriterTest, WritesWithoutPaddingAndCountsNoBlocks) {
    std::vector<uint64_t> words(64, 0);
    std::vector<CommandBlockEntry> blocks(4);
    FixedCommandWriter writer;
    writer.SetBuffers(words.data(), blocks.data());
    EXPECT_EQ(writer.BeginBlock(9), words.data());
    EXPECT_EQ(writer.Allocate(3, 16), words.data());
    EXPECT_EQ(writer.Allocate(2, 16), words.data() + 3); // alignment is not applied
    EXPECT_EQ(writer.BlockCount(), 1u);
    EXPECT_EQ(writer.BlocksBegin()->key, 9u);
    EXPECT_EQ(writer.Base()->commandWords, 5u);
    EXPECT_EQ(writer.Base()->blockCount, 0u);

    writer.Reset();
    EXPECT_EQ(writer.PacketPosition(), words.data());
    EXPECT_EQ(writer.BlockCount(), 0u);
    EXPECT_EQ(writer.Base()->commandWords, 0u);
}

TEST(FixedWriterTest, InlineDataPadsSoThatTheDataIsAligned) {
    alignas(16) uint64_t words[32] = {};
    FixedCommandWriter writer;
    writer.SetBuffers(words, nullptr);
    // At a 16-byte boundary the header takes one word, so one padding word follows.
    void* data = writer.AllocateAligned(20, 16);
    EXPECT_EQ(data, words + 2);
    EXPECT_EQ(words[0], 1u + 3u + 1u); // padding + ceil(20 / 8) + header
    EXPECT_EQ(writer.PacketPosition(), words + 5);
    EXPECT_EQ(writer.Base()->commandWords, 2u);
    EXPECT_EQ(writer.Base()->dataWords, 3u);
    // Now 8 bytes past a boundary: no padding.
    void* next = writer.AllocateAligned(16, 16);
    EXPECT_EQ(next, words + 6);
    EXPECT_EQ(words[5], 3u);
}

TEST(FixedWriterTest, AdoptedBlockArraysAreOwnedAndAppendedTo) {
    FixedCommandWriter writer;
    auto* array = static_cast<CommandBlockEntry*>(Allocate(4 * sizeof(CommandBlockEntry), 16, 0, -1, 0));
    ASSERT_NE(array, nullptr);
    writer.AdoptBlockArray(array);
    uint64_t word = 0;
    const CommandBlockEntry entries[2] = {{&word, 1}, {&word, 2}};
    writer.AppendBlocks(entries, 2);
    EXPECT_EQ(writer.BlockCount(), 2u);
    EXPECT_EQ(writer.BlocksBegin()[1].key, 2u);
    writer.FreeBlockArray();
    EXPECT_EQ(writer.BlocksBegin(), nullptr);
    EXPECT_EQ(writer.BlockCount(), 0u);
}

TEST_F(PooledWriterTest, ForwardingWriterForwardsToThePoolWriterItOwns) {
    ForwardingCommandWriter holder;
    EXPECT_EQ(holder.BeginBlock(1), nullptr); // no inner writer yet
    EXPECT_EQ(holder.Base()->commandWords, 0u);
    ASSERT_EQ(CreatePoolWriter(holder), 0);
    auto* inner = dynamic_cast<PooledCommandWriter*>(holder.GetInner());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetPool(), &pool);

    EXPECT_EQ(holder.BeginBlock(3), Chunk(0));
    EXPECT_EQ(holder.Allocate(2, 8), Chunk(0));
    EXPECT_NE(holder.AllocateAligned(8, 8), nullptr);
    EXPECT_EQ(holder.Base(), inner->Base());
    EXPECT_EQ(holder.Base()->commandWords, 4u + 2u);
    holder.Reset();
    EXPECT_EQ(inner->GetCursor(), nullptr);

    ASSERT_EQ(CreatePoolWriter(holder), 0); // replaces (and deletes) the previous writer
    EXPECT_NE(holder.GetInner(), nullptr);
}

TEST_F(PooledWriterTest, CreatePoolWriterKeepsThePreviousWriterWhenMemoryRunsOut) {
    ForwardingCommandWriter holder;
    ASSERT_EQ(CreatePoolWriter(holder), 0);
    CommandWriter* previous = holder.GetInner();
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(CreatePoolWriter(holder), -6);
    EXPECT_EQ(holder.GetInner(), previous);
}

} // namespace
} // namespace Vantor
