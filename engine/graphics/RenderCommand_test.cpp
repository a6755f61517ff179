#include "engine/graphics/RenderCommand.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace Vantor {
namespace {

TEST(PacketHeaderTest, EncodesOpcodeAboveLength) {
    EXPECT_EQ(EncodePacketHeader(PacketOpcode::EndBlock, 1), 0x00010001u);
    EXPECT_EQ(kEndBlockHeader, 0x00010000u);
    EXPECT_EQ(kLinkHeader, 0x00020000u);
    EXPECT_EQ(EncodePacketHeader(PacketOpcode::Clear, 17), 0x00080011u);
    EXPECT_EQ(PacketOpcodeOf(0x004D0006), 0x4Du);
    EXPECT_EQ(PacketLengthOf(0x004D0006), 6u);
    EXPECT_EQ(PacketLengthOf(kLinkHeader), 0u);
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetUavNativeCount), 0x4Du);
    EXPECT_EQ(kPacketOpcodeCount, 79u);
}

TEST(PacketWordTest, FloatsKeepTheirBitPatternInTheLowHalf) {
    EXPECT_EQ(PacketWordFromFloat(1.0f), 0x3F800000u);
    EXPECT_EQ(PacketWordFromFloat(-2.0f), 0xC0000000u);
    EXPECT_EQ(PacketWordToFloat(0xFFFFFFFF3F800000ull), 1.0f); // the high half is ignored
    EXPECT_EQ(PacketWordSigned(-1), 0xFFFFFFFFu);
}

struct KeyCase {
    uint32_t pass, layer, group, order, key;
};

TEST(SortKeyTest, PacksEachFieldMaskedToItsWidth) {
    const KeyCase cases[] = {
        {0, 0, 0, 0, 0x00000000},          {3, 63, 15, 0xFFFFF, 0xFFFFFFFF},  {1, 2, 6, 5, 0x42600005},
        {2, 0, 8, 0xFFFFF, 0x808FFFFF},    {4, 64, 16, 0x100000, 0x00000000}, // wider values are masked, never carried
        {7, 65, 23, 0x1FFFFF, 0xC17FFFFF},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(SortKey::Pack(c.pass, c.layer, c.group, c.order), c.key);
        const SortKey unpacked = SortKey::Unpack(c.key);
        EXPECT_EQ(unpacked.pass, c.pass & 3u);
        EXPECT_EQ(unpacked.layer, c.layer & 63u);
        EXPECT_EQ(unpacked.group, c.group & 15u);
        EXPECT_EQ(unpacked.order, c.order & 0xFFFFFu);
        EXPECT_EQ(unpacked.Packed(), c.key);
    }
}

TEST(BlendWordTest, PacksTheNamedWords) {
    // Factors: 1 zero, 2 one, 5 source alpha, 6 inverse source alpha; operations: 1 add, 3 reverse subtract.
    EXPECT_EQ(BlendWord::Pack(2, 1, 1, 2, 1, 1), BlendWord::kDisabled);
    EXPECT_EQ(BlendWord::Pack(5, 1, 6, 5, 1, 6), BlendWord::kAlphaBlend);
    EXPECT_EQ(BlendWord::Pack(5, 1, 2, 5, 1, 2), BlendWord::kAdditive);
    EXPECT_EQ(BlendWord::Pack(5, 3, 2, 5, 3, 2), BlendWord::kSubtractive);
    EXPECT_EQ(BlendWord::kDisabled, 0x01220122u);
    EXPECT_EQ(BlendWord::kAlphaBlend, 0x06250625u);
    EXPECT_EQ(BlendWord::kAdditive, 0x02250225u);
    EXPECT_EQ(BlendWord::kSubtractive, 0x02650265u);
}

TEST(BlendWordTest, UnpacksFieldsAndOnlyTheDisabledWordTurnsBlendingOff) {
    const uint32_t word = BlendWord::Pack(9, 4, 0xAB, 17, 5, 0xCD);
    EXPECT_EQ(BlendWord::SourceColour(word), 9u);
    EXPECT_EQ(BlendWord::OperationColour(word), 4u);
    EXPECT_EQ(BlendWord::DestinationColour(word), 0xABu);
    EXPECT_EQ(BlendWord::SourceAlpha(word), 17u);
    EXPECT_EQ(BlendWord::OperationAlpha(word), 5u);
    EXPECT_EQ(BlendWord::DestinationAlpha(word), 0xCDu);
    EXPECT_FALSE(BlendWord::EnablesBlending(BlendWord::kDisabled));
    EXPECT_TRUE(BlendWord::EnablesBlending(BlendWord::kAlphaBlend));
    EXPECT_TRUE(BlendWord::EnablesBlending(0x01220123));
}

TEST(VertexCountTest, ConvertsPrimitiveCountsByTopology) {
    EXPECT_EQ(VertexCountForPrimitives(1, 7), 0u); // point list draws nothing
    EXPECT_EQ(VertexCountForPrimitives(2, 3), 6u);
    EXPECT_EQ(VertexCountForPrimitives(3, 3), 4u);
    EXPECT_EQ(VertexCountForPrimitives(4, 3), 9u);
    EXPECT_EQ(VertexCountForPrimitives(5, 2), 4u);
    EXPECT_EQ(VertexCountForPrimitives(13, 2), 0u);
}

TEST(ObjectWordTest, MatchesTheReleaseTable) {
    // opcode -> words holding a referenced object
    const std::map<uint32_t, uint32_t> expected = {
        {4, 1u << 2},  {32, 1u << 2}, {35, 1u << 2}, {5, 1u << 1},  {9, 1u << 1},
        {10, 1u << 1}, {11, 1u << 1}, {12, 1u << 1}, {39, 1u << 1}, {41, 1u << 1},
        {42, 1u << 1}, {43, 1u << 1}, {44, 1u << 1}, {45, 1u << 1}, {13, (1u << 1) | (1u << 3)},
        {29, 1u << 3}, {40, 1u << 3}, {54, 1u << 3}, {56, 1u << 3}, {57, 1u << 3},
        {58, 1u << 4}, {59, 1u << 4},
    };
    for (uint32_t opcode = 0; opcode < 100; ++opcode) {
        const auto found = expected.find(opcode);
        EXPECT_EQ(PacketObjectWordMask(opcode), found != expected.end() ? found->second : 0u) << opcode;
    }
}

class RenderCommandCountedObject final : public GpuObject {
public:
    RenderCommandCountedObject() : GpuObject(GpuObjectKind::Texture) {}
};

uint64_t Address(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

TEST(ReleaseWalkTest, FollowsLinksSkipsSkipsAndStopsAtEndBlock) {
    GpuObjectManager manager;
    auto* first = new RenderCommandCountedObject();
    auto* second = new RenderCommandCountedObject();
    auto* after = new RenderCommandCountedObject();
    manager.Register(first);
    manager.Register(second);
    manager.Register(after);
    first->AddRef();
    second->AddRef();
    after->AddRef();

    std::vector<uint64_t> chunkA(16, 0);
    std::vector<uint64_t> chunkB(16, 0);
    // Chunk A: SetShaderResource(first), a Skip of 3 words, then a link to chunk B.
    chunkA[0] = 0x00380004;
    chunkA[1] = 4;
    chunkA[2] = 0;
    chunkA[3] = Address(first);
    chunkA[4] = 0x00000003; // skip: words 5-6 are data that looks like a packet
    chunkA[5] = 0x00290002;
    chunkA[6] = Address(after);
    chunkA[7] = kLinkHeader;
    chunkA[8] = Address(chunkB.data());
    // Chunk B: CopyStructureCount(second, 0, null), EndBlock, then a packet of the next block.
    chunkB[0] = 0x000D0004;
    chunkB[1] = Address(second);
    chunkB[2] = 0;
    chunkB[3] = 0;
    chunkB[4] = kEndBlockHeader;
    chunkB[5] = 0x00290002;
    chunkB[6] = Address(after);

    const std::vector<uint32_t> opcodes = TestSupport::BlockOpcodes(chunkA.data());
    EXPECT_EQ(opcodes, (std::vector<uint32_t>{0x38, 0x00, 0x0D, 0x01}));
    TestSupport::DecodeOptions withLinks;
    withLinks.includeLinks = true;
    EXPECT_EQ(TestSupport::BlockOpcodes(chunkA.data(), withLinks),
              (std::vector<uint32_t>{0x38, 0x00, 0x02, 0x0D, 0x01}));

    EXPECT_EQ(ReleaseBlockObjects(chunkA.data()), 5u);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(after->GetRefCount(), 2); // neither skipped data nor the next block was touched
}

TEST(ReleaseWalkTest, StopsAtADamagedPacket) {
    std::vector<uint64_t> words = {0x00100002, 1, 0x00110000, 0x00010000};
    EXPECT_EQ(ReleaseBlockObjects(words.data()), 2u);
}

TEST(ReleaseWalkTest, WalksEveryBlockOfAList) {
    GpuObjectManager manager;
    auto* object = new RenderCommandCountedObject();
    manager.Register(object);
    object->AddRef();
    object->AddRef();
    std::vector<uint64_t> words = {0x002C0002, Address(object), kEndBlockHeader,
                                   0x002B0002, Address(object), kEndBlockHeader};
    const CommandBlockEntry blocks[2] = {{words.data(), 5}, {words.data() + 3, 1}};
    ReleaseBlockListObjects(blocks, blocks + 2);
    EXPECT_EQ(object->GetRefCount(), 1);
}

} // namespace
} // namespace Vantor
