#include "engine/graphics/RenderCommandContext.h"

#include "engine/core/Heap.h"
#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

namespace Vantor {
namespace {

uint64_t F(float value) {
    return std::bit_cast<uint32_t>(value);
}

// The application's use of a context: a few packets through a writer over plain buffers.
class RenderCommandContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_packets.assign(256, 0);
        m_blocks.assign(8, CommandBlockEntry{});
        auto writer = std::make_unique<FixedCommandWriter>();
        writer->SetBuffers(m_packets.data(), m_blocks.data());
        m_fixed = writer.get();
        ASSERT_EQ(0, m_context.AttachWriter(std::move(writer)));
    }
    std::vector<uint64_t> Recorded() const {
        return std::vector<uint64_t>(m_packets.data(), static_cast<const uint64_t*>(m_fixed->PacketPosition()));
    }

    std::vector<uint64_t> m_packets;
    std::vector<CommandBlockEntry> m_blocks;
    FixedCommandWriter* m_fixed = nullptr;
    RenderCommandContext m_context;
};

TEST_F(RenderCommandContextTest, SetViewportPacksPositionAndSize) {
    m_context.SetViewport(160, 90, 960, 540, 0.0f, 1.0f);
    EXPECT_EQ((std::vector<uint64_t>{0x000E0005, (160u << 16) | 90u, (960u << 16) | 540u, F(0.0f), F(1.0f)}),
              Recorded());
}

TEST_F(RenderCommandContextTest, ClearTargetSpreadsTheColourIntoFloats) {
    m_context.ClearTarget(63, 0x80FF4020u, 1.0f, 0x1FF);
    std::vector<uint64_t> expected = {0x00080011,         63,      F(1.0f), F(64.0f / 255.0f), F(32.0f / 255.0f),
                                      F(128.0f / 255.0f), F(1.0f), 0xFF};
    expected.resize(17, 0);
    EXPECT_EQ(expected, Recorded());
}

TEST_F(RenderCommandContextTest, RawPacketsAndTheFixedEndOfBlock) {
    const uint64_t display = 2;
    m_context.WriteRaw(PacketOpcode::SetViewTargets, &display, 1);
    m_context.WriteRaw(PacketOpcode::EndBlock, nullptr, 0);
    EXPECT_EQ((std::vector<uint64_t>{0x00070002, 2, 0x00010000}), Recorded());
}

TEST_F(RenderCommandContextTest, BeginBlockOpensABlockWithoutEndingOne) {
    *m_context.GetKeyWord() = 77;
    m_context.BeginBlock(0x40000000u);
    EXPECT_EQ(0x40000000u, *m_context.GetKeyWord());
    ASSERT_EQ(1u, m_fixed->BlockCount());
    EXPECT_EQ(m_packets.data(), m_fixed->BlocksBegin()->start);
    EXPECT_EQ(0x40000000u, m_fixed->BlocksBegin()->key);
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(RenderCommandContextTest, NothingIsRecordedWithoutAWriter) {
    m_context.AttachWriter(nullptr);
    EXPECT_FALSE(m_context.HasWriter());
    const uint64_t display = 0;
    m_context.BeginBlock(0);
    m_context.WriteRaw(PacketOpcode::SetViewTargets, &display, 1);
    m_context.SetViewport(0, 0, 8, 8, 0.0f, 1.0f);
    m_context.ClearTarget(63, 0, 1.0f, 0);
    EXPECT_EQ(0u, std::count_if(m_packets.begin(), m_packets.end(), [](uint64_t w) { return w != 0; }));
}

TEST(RenderCommandContextInitTest, InitializeAllocatesTheStateWordOrFailsWithMinus6) {
    RenderCommandContext context;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(-6, context.Initialize());
    EXPECT_EQ(nullptr, context.GetStateWord());
    EXPECT_EQ(0, context.Initialize());
    ASSERT_NE(nullptr, context.GetStateWord());
    EXPECT_EQ(0u, *context.GetStateWord());
    context.Release();
    EXPECT_EQ(nullptr, context.GetStateWord());
}

// A context writing through a fixed writer over vectors, so the stream can be read back.
class ContextStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_packets.assign(1 << 16, 0);
        m_blocks.assign(1024, CommandBlockEntry{});
        auto writer = std::make_unique<FixedCommandWriter>();
        writer->SetBuffers(m_packets.data(), m_blocks.data());
        m_fixed = writer.get();
        ASSERT_EQ(0, m_context.AttachWriter(std::move(writer)));
        ASSERT_TRUE(m_context.HasWriter());
    }
    // Words written since the start (or since `from`).
    std::vector<uint64_t> Words(size_t from = 0) const {
        return std::vector<uint64_t>(m_packets.data() + from, static_cast<const uint64_t*>(m_fixed->PacketPosition()));
    }
    size_t Position() const { return static_cast<size_t>(m_fixed->PacketPosition() - m_packets.data()); }
    // The first `count` packets from the start of the buffer (the stream is not terminated).
    std::vector<TestSupport::DecodedPacket> Packets(size_t count) const {
        TestSupport::DecodeOptions options;
        options.maxPackets = count;
        return TestSupport::DecodeBlock(m_packets.data(), options);
    }
    std::vector<TestSupport::DecodedBlock> Blocks() const {
        return TestSupport::DecodeBlocks(m_fixed->BlocksBegin(), m_fixed->BlocksEnd());
    }

    std::vector<uint64_t> m_packets;
    std::vector<CommandBlockEntry> m_blocks;
    FixedCommandWriter* m_fixed = nullptr;
    RenderCommandContext m_context;
};

constexpr uint64_t kEnd = 0x00010000;

std::vector<uint64_t> BlendAll(uint32_t word) {
    std::vector<uint64_t> words;
    for (uint64_t target = 0; target < 8; ++target) {
        words.insert(words.end(), {0x001C0003, target, word});
    }
    return words;
}

TEST(RenderCommandContextDefaultsTest, DefaultsMatchTheDocumentedTable) {
    RenderCommandContext context;
    context.GetMutableState().depthWrite = 0;
    context.GetMutableState().layerTable[7] = 12;
    context.ResetToDefaults();
    const RenderCommandContext::State& s = context.GetState();
    EXPECT_EQ(1, s.depthTest);
    EXPECT_EQ(1, s.depthWrite);
    EXPECT_EQ(4, s.depthFunction);
    EXPECT_EQ(8, s.stencilFunction);
    EXPECT_EQ(0xFFFFFFFFu, s.stencilReadMask);
    EXPECT_EQ(0xFFFFFFFFu, s.stencilWriteMask);
    EXPECT_EQ(1, s.stencilPass);
    EXPECT_EQ(8, s.alphaTestFunction);
    EXPECT_EQ(2, s.cullMode);
    EXPECT_EQ(1280, s.viewport.width);
    EXPECT_EQ(720, s.viewport.height);
    EXPECT_EQ(63, s.furtherLayer);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(0x01220122u, s.blendWords[i]);
        EXPECT_EQ(15u, s.colourWriteMasks[i]);
        EXPECT_EQ(nullptr, s.colourTargets[i]);
    }
    const std::array<int32_t, 14> layers = {0, 58, 59, 60, 61, 62, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(layers, s.layerTable);
}

TEST_F(ContextStreamTest, KeysAreMaskedPerField) {
    struct Case {
        uint32_t pass, layer, group, order, key;
    };
    const Case cases[] = {
        {3, 63, 15, 0xFFFFF, 0xFFFFFFFFu},
        {4, 64, 16, 0x100000, 0x00000000u},
        {1, 2, 3, 4, 0x42300004u},
        {0, 0x7F, 0, 0, 0x3F000000u},
    };
    for (const Case& c : cases) {
        m_context.SetPass(c.pass);
        m_context.SetLayer(c.layer);
        m_context.SetGroup(c.group);
        m_context.SetOrder(c.order);
        const size_t from = Position();
        m_context.ApplyState();
        EXPECT_EQ(c.key, m_context.PackedKey());
        EXPECT_EQ(c.key, *m_context.GetKeyWord());
        EXPECT_EQ(std::vector<uint64_t>{kEnd}, Words(from));
        EXPECT_EQ(c.key, (m_fixed->BlocksEnd() - 1)->key);
        EXPECT_EQ(m_packets.data() + from + 1, (m_fixed->BlocksEnd() - 1)->start);
    }
}

TEST_F(ContextStreamTest, StackKeepsThirtyOneKeysAndPopsOpenNoBlock) {
    for (uint32_t i = 0; i < 32; ++i) {
        m_context.SetOrder(i + 1);
        m_context.PushState();
    }
    EXPECT_EQ(31u, m_context.GetStackDepth());
    for (uint32_t i = 31; i > 0; --i) {
        m_context.PopState();
        EXPECT_EQ(i, m_context.GetState().order);
        EXPECT_EQ(i, *m_context.GetKeyWord());
    }
    EXPECT_EQ(0u, m_context.GetStackDepth());
    m_context.SetOrder(77);
    m_context.PopState(); // empty: position 0
    EXPECT_EQ(1u, m_context.GetState().order);
    EXPECT_TRUE(Words().empty());
    EXPECT_EQ(0u, m_fixed->BlockCount());

    m_context.SetPass(2);
    m_context.SetLayer(5);
    m_context.SetGroup(6);
    m_context.PushState();
    m_context.SetPass(0);
    m_context.SetLayer(0);
    m_context.PopState();
    EXPECT_EQ(2u, m_context.GetState().pass);
    EXPECT_EQ(5u, m_context.GetState().layer);
    EXPECT_EQ(6u, m_context.GetState().group);
}

TEST_F(ContextStreamTest, StateSettersWriteTheirPacketsAndReapplyRepeatsThem) {
    m_context.SetDepthState(0, 1);
    m_context.SetStencilTest(1);
    m_context.SetStencilFunc(7, 3, 0xF0, 0x0F);
    m_context.SetStencilOps(2, 3, 4);
    m_context.SetBlend(3, 0x06250625);
    m_context.SetCullMode(1);
    m_context.SetColorWriteMask(7);
    m_context.BindBackBuffer();
    const std::vector<uint64_t> expected = {0x00100002, 0, 0x00110002, 1,          0x00150002, 1,          0x00160004,
                                            3,          7, 0xF0,       0x00170002, 0x0F,       0x00180004, 2,
                                            3,          4, 0x001C0003, 3,          0x06250625, 0x001A0002, 1,
                                            0x000F0003, 1, 7,          0x00070002, 0};
    EXPECT_EQ(expected, Words());
    EXPECT_EQ(7u, m_context.GetState().colourWriteMasks[1]);
    EXPECT_EQ(15u, m_context.GetState().colourWriteMasks[0]);
    EXPECT_EQ(0x06250625u, m_context.GetState().blendWords[3]);

    const size_t from = Position();
    m_context.ReapplyDepthState();
    m_context.ReapplyStencilFunc();
    m_context.ReapplyCullMode();
    m_context.ReapplyBlend(); // target 0 only
    EXPECT_EQ((std::vector<uint64_t>{0x00100002, 0, 0x00110002, 1, 0x00160004, 3, 7, 0xF0, 0x00170002, 0x0F, 0x001A0002,
                                     1, 0x001C0003, 0, 0x01220122}),
              Words(from));
}

TEST_F(ContextStreamTest, AlphaReferenceRegisterFollowsTheEnableFlag) {
    auto Register15 = [](float x) { return std::vector<uint64_t>{0x00330006, 15, 0, 0, F(x), 0}; };
    m_context.SetAlphaTest(5, 128);
    std::vector<uint64_t> expected = {0x00140003, 5, 128};
    const std::vector<uint64_t> zeros = Register15(0.0f);
    expected.insert(expected.end(), zeros.begin(), zeros.end());
    EXPECT_EQ(expected, Words());

    size_t from = Position();
    m_context.EnableAlphaTest(1);
    EXPECT_EQ(Register15(128.0f * (1.0f / 255.0f)), Words(from));
    from = Position();
    m_context.EnableAlphaTest(0);
    EXPECT_EQ(Register15(0.0f), Words(from));
    EXPECT_EQ(128, m_context.GetState().alphaReference);
    from = Position();
    m_context.ReapplyAlphaTest();
    EXPECT_EQ((std::vector<uint64_t>{0x00140003, 5, 128}), Words(from));
}

TEST_F(ContextStreamTest, ResetPassStateWritesTheRestoringBlocks) {
    m_context.SetDepthState(1, 1);
    const size_t from = Position();
    m_context.ResetPassState(2, 9);
    const auto blocks = Blocks();
    ASSERT_EQ(6u, blocks.size());
    const uint32_t keys[] = {SortKey::Pack(2, 9, 0, 0), SortKey::Pack(2, 9, 6, 0),       SortKey::Pack(2, 9, 7, 0),
                             SortKey::Pack(2, 9, 8, 0), SortKey::Pack(2, 9, 8, 0xFFFFF), SortKey::Pack(0, 0, 0, 0)};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(keys[i], blocks[i].key) << i;
    }
    std::vector<uint64_t> expected = {kEnd};
    auto Append = [&expected](const std::vector<uint64_t>& words) {
        expected.insert(expected.end(), words.begin(), words.end());
    };
    Append(BlendAll(0x01220122));
    Append({kEnd});
    Append(BlendAll(0x06250625));
    Append({kEnd});
    Append(BlendAll(0x02250225));
    Append({0x00100002, 1, 0x00110002, 0, kEnd});
    Append(BlendAll(0x02650265));
    Append({0x00100002, 1, 0x00110002, 0, kEnd});
    Append(BlendAll(0x01220122));
    Append({0x00100002, 1, 0x00110002, 1, kEnd});
    EXPECT_EQ(expected, Words(from));
    EXPECT_EQ(1, m_context.GetState().depthWrite);
    EXPECT_EQ(0u, *m_context.GetKeyWord());
}

TEST_F(ContextStreamTest, BeginAndEndFrameBracketTheFourPasses) {
    m_context.GetMutableState().layerTable[0] = 3;
    m_context.SetOrder(5);
    m_context.PushState();
    m_context.BeginFrame();
    m_context.EndFrame();
    EXPECT_EQ(0u, m_context.GetStackDepth());
    const auto blocks = Blocks();
    ASSERT_EQ(1u + 4u * 6u, blocks.size());
    EXPECT_EQ(0u, blocks[0].key);
    ASSERT_EQ(1u, blocks[0].packets.size());
    EXPECT_TRUE(blocks[0].packets[0].Is(PacketOpcode::EndBlock));
    for (uint32_t pass = 0; pass < 4; ++pass) {
        EXPECT_EQ(SortKey::Pack(pass, 3, 0, 0), blocks[1 + pass * 6].key);
        EXPECT_EQ(SortKey::Pack(pass, 3, 8, 0xFFFFF), blocks[5 + pass * 6].key);
        EXPECT_EQ(SortKey::Pack(0, 3, 0, 0), blocks[6 + pass * 6].key);
    }
    // The last block holds just the frame's EndBlock.
    EXPECT_EQ(1u, blocks.back().packets.size());
    EXPECT_EQ(kEnd, Words().back());
}

TEST(RenderCommandContextNoWriterTest, FrameBracketsWithoutAWriterWriteNothing) {
    RenderCommandContext context;
    context.PushState();
    context.BeginFrame();
    context.EndFrame();
    EXPECT_EQ(0u, context.GetStackDepth());
    EXPECT_FALSE(context.HasWriter());
    // Setters still remember their values; nothing is written and nothing breaks.
    context.SetDepthState(0, 0);
    context.SetCullMode(0);
    context.ResetPassState(1, 2);
    context.ApplyState();
    EXPECT_EQ(0, context.GetState().depthTest);
    EXPECT_EQ(0, context.GetState().cullMode);
}

TEST_F(ContextStreamTest, ClearTargetAndViewportGoThroughTheWriter) {
    m_context.ClearTarget(0x3F, 0xFF000000u, 1.0f, 0);
    m_context.SetViewport(16, 8, 640, 360, 0.0f, 1.0f);
    std::vector<uint64_t> expected = {0x00080011, 0x3F, F(0.0f), F(0.0f), F(0.0f), F(1.0f), F(1.0f), 0};
    expected.resize(17, 0);
    expected.insert(expected.end(), {0x000E0005, (16u << 16) | 8u, (640u << 16) | 360u, F(0.0f), F(1.0f)});
    EXPECT_EQ(expected, Words());
}

TEST_F(ContextStreamTest, FillRectWritesOneSkipOfVerticesAndOneDraw) {
    const float rect[4] = {10.0f, 20.0f, 30.0f, 40.0f};
    m_context.GetSink().FillRect(rect, 0x80FF0000u);
    const auto packets = Packets(2);
    EXPECT_EQ(Position(), static_cast<size_t>(packets[1].address + packets[1].length - m_packets.data()));
    ASSERT_EQ(2u, packets.size());
    ASSERT_TRUE(packets[0].Is(PacketOpcode::Skip));
    ASSERT_TRUE(packets[1].Is(PacketOpcode::DrawUser));
    const uint64_t* data = packets[1].address - 8;
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(data) % 16);
    EXPECT_EQ(packets[0].address + packets[0].length, packets[1].address);
    float vertices[16];
    std::memcpy(vertices, data, sizeof(vertices));
    const float colour = std::bit_cast<float>(0x80FF0000u);
    const float expected[16] = {10, 20, 0, colour, 30, 20, 0, colour, 10, 40, 0, colour, 30, 40, 0, colour};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(expected[i]), std::bit_cast<uint32_t>(vertices[i])) << i;
    }
    EXPECT_EQ((std::vector<uint64_t>{0x00240006, 5, 2, 0, 16, reinterpret_cast<uintptr_t>(data)}), packets[1].words);
}

TEST_F(ContextStreamTest, TexturedRectCarriesTextureCoordinatesPerCorner) {
    const float rect[4] = {0.0f, 0.0f, 64.0f, 32.0f};
    const float tex[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    m_context.GetSink().DrawTexturedRect(rect, tex, 0xFFFFFFFFu);
    const auto packets = Packets(2);
    EXPECT_EQ(Position(), static_cast<size_t>(packets[1].address + packets[1].length - m_packets.data()));
    ASSERT_EQ(2u, packets.size());
    ASSERT_TRUE(packets[1].Is(PacketOpcode::DrawUser));
    const uint64_t* data = packets[1].address - 12;
    float vertices[24];
    std::memcpy(vertices, data, sizeof(vertices));
    const float white = std::bit_cast<float>(0xFFFFFFFFu);
    const float expected[24] = {0, 0,  0, white, 0.25f, 0.5f, 64, 0,  0, white, 0.75f, 0.5f,
                                0, 32, 0, white, 0.25f, 1.0f, 64, 32, 0, white, 0.75f, 1.0f};
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(expected[i]), std::bit_cast<uint32_t>(vertices[i])) << i;
    }
    EXPECT_EQ(24u, packets[1].Word(4));
    EXPECT_EQ(2u, packets[1].Word(2));
}

TEST_F(ContextStreamTest, ConstantsChooseTheSingleRegisterFormForOne) {
    const float one[4] = {1, 2, 3, 4};
    const float two[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const PacketSink sink = m_context.GetSink();
    sink.SetVertexConstants(4, one, 1);
    sink.SetVertexConstants(4, two, 2);
    sink.SetPixelConstants(2, one, 1);
    sink.SetPixelConstants(2, two, 2);
    std::vector<uint32_t> opcodes;
    for (const auto& packet : Packets(4)) {
        opcodes.push_back(packet.opcode);
    }
    EXPECT_EQ((std::vector<uint32_t>{0x2F, 0x2E, 0x33, 0x32}), opcodes);
}

TEST_F(ContextStreamTest, DrawOperationsWriteTheirPackets) {
    const uint16_t indices[3] = {0, 1, 2};
    const float vertices[12] = {};
    m_context.Draw(4, 3, vertices, 16);
    m_context.DrawIndexed(4, 3, 1, indices, vertices, 16);
    m_context.DrawIndexedBuffers(4, 100, 50);
    const auto packets = Packets(3);
    ASSERT_EQ(3u, packets.size());
    EXPECT_TRUE(packets[0].Is(PacketOpcode::DrawUser));
    EXPECT_TRUE(packets[1].Is(PacketOpcode::DrawIndexedUser));
    EXPECT_TRUE(packets[2].Is(PacketOpcode::DrawIndexed));
    std::vector<uint64_t> buffer(64, 0);
    FixedCommandWriter writer;
    writer.SetBuffers(buffer.data(), nullptr);
    RenderPackets::WriteDrawUser(writer, 4, 3, 16, vertices);
    RenderPackets::WriteDrawIndexedUser(writer, 4, 1, 16, 3, indices, vertices);
    RenderPackets::WriteDrawIndexed(writer, 4, 50, 0, 100, 0);
    EXPECT_EQ(std::vector<uint64_t>(buffer.data(), writer.PacketPosition()), Words());
}

TEST(RenderCommandContextPoolTest, PoolWriterRecordsAFrameThatMergesInKeyOrder) {
    BlockHeap* heap = BlockHeap::Create({1, 0x400000, 0x100});
    ASSERT_NE(nullptr, heap);
    {
        GE::MergeCmdPool pool;
        ASSERT_EQ(GE::MergeCmdPool::kOk, pool.Init(4 * GE::MergeCmdPool::kChunkBytes, 2, heap));
        RenderCommandContext context;
        ASSERT_EQ(0, context.CreateWriter());
        ASSERT_TRUE(context.HasWriter());
        EXPECT_EQ(context.GetWriter(), context.GetSink().writer);

        context.BeginFrame();
        context.PushState();
        context.SetPass(3);
        context.SetGroup(6);
        context.SetOrder(9);
        context.ApplyState();
        context.SetCullMode(0);
        context.PopState();
        context.ApplyState();
        context.EndFrame();

        FixedCommandWriter merged;
        pool.Merge(merged);
        const auto blocks = TestSupport::DecodeBlocks(merged.BlocksBegin(), merged.BlocksEnd());
        ASSERT_EQ(1u + 4u * 6u + 2u, blocks.size());
        for (size_t i = 1; i < blocks.size(); ++i) {
            EXPECT_LE(blocks[i - 1].key, blocks[i].key);
        }
        // The block written between the push and the pop sits between pass 3's alpha-blend reset
        // block and its additive one, and holds the cull mode.
        const auto found = std::find_if(blocks.begin(), blocks.end(), [](const TestSupport::DecodedBlock& block) {
            return block.key == SortKey::Pack(3, 0, 6, 9);
        });
        ASSERT_NE(blocks.end(), found);
        EXPECT_EQ(SortKey::Pack(3, 0, 6, 0), (found - 1)->key);
        EXPECT_EQ(SortKey::Pack(3, 0, 7, 0), (found + 1)->key);
        const TestSupport::DecodedBlock& last = *found;
        ASSERT_EQ(2u, last.packets.size());
        EXPECT_EQ((std::vector<uint64_t>{0x001A0002, 0}), last.packets[0].words);
        EXPECT_TRUE(last.packets[1].Is(PacketOpcode::EndBlock));
        context.Release();
        pool.Terminate();
    }
    BlockHeap::Destroy(heap);
}

} // namespace
} // namespace Vantor
