#include "engine/graphics/RenderCommandPackets.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantor {
namespace {

using namespace RenderPackets;
using TestSupport::DecodeBlock;

class PacketTestObject final : public GpuObject {
public:
    PacketTestObject() : GpuObject(GpuObjectKind::VertexBuffer) {}
};

uint64_t FloatBits(float value) {
    return PacketWordFromFloat(value);
}
uint64_t P(const void* pointer) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// A fixed writer over a local buffer: packets follow each other without gaps.
class PacketWriterTest : public ::testing::Test {
protected:
    void SetUp() override { writer.SetBuffers(words.data(), blocks.data()); }

    std::vector<uint64_t> words = std::vector<uint64_t>(4096, 0xDDDDDDDDDDDDDDDDull);
    std::vector<CommandBlockEntry> blocks = std::vector<CommandBlockEntry>(16);
    FixedCommandWriter writer;
    GpuObjectManager manager;
};

struct PacketCase {
    std::string name;
    std::function<uint64_t*(CommandWriter&, GpuObject*, GpuObject*)> write;
    // The expected words; object fields are given as kA / kB and replaced by the objects' addresses.
    std::vector<uint64_t> expected;
    int referencesA = 0;
    int referencesB = 0;
};

constexpr uint64_t kA = 0xA0A0A0A0A0A0A0A0ull;
constexpr uint64_t kB = 0xB0B0B0B0B0B0B0B0ull;

const float kRegisters[8] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
const int32_t kIntegers[3] = {7, -1, 0x12345678};
const uint32_t kUints[4] = {1, 2, 3, 0xFFFFFFFF};
const float kFloats[4] = {0.5f, 1.0f, -2.0f, 4.0f};
const uint64_t kViewPair[2] = {0x1111, 0x2222};
const uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
const float kVertices[12] = {};

uint64_t Pair(uint32_t low, uint32_t high) {
    return uint64_t{low} | uint64_t{high} << 32;
}

std::vector<PacketCase> Cases() {
    return {
        {"EndBlock", [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteEndBlock(w); }, {0x00010000}},
        {"Callback",
         [](CommandWriter& w, GpuObject*, GpuObject*) {
             const uint64_t data[2] = {9, 10};
             return WriteCallback(w, 17, data, 2);
         },
         {0x00030004, 17, 9, 10}},
        {"SetRenderTarget",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetRenderTarget(w, 3, a); },
         {0x00040003, 3, kA},
         1},
        {"SetDepthTarget",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetDepthTarget(w, a); },
         {0x00050002, kA},
         1},
        {"ApplyTargets", [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteApplyTargets(w); }, {0x00060001}},
        {"SetViewTargets",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetViewTargets(w, 2); },
         {0x00070002, 2}},
        {"Clear",
         [](CommandWriter& w, GpuObject*, GpuObject*) {
             return WriteClear(w, 0x3F, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0x80);
         },
         {0x00080011, 0x3F, FloatBits(0.25f), FloatBits(0.5f), FloatBits(0.75f), FloatBits(1.0f), FloatBits(1.0f), 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"ClearUavUint",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteClearUavUint(w, a, kUints); },
         {0x00090004, kA, Pair(1, 2), Pair(3, 0xFFFFFFFF)},
         1},
        {"ClearUavFloat",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteClearUavFloat(w, a, kFloats); },
         {0x000A0004, kA, FloatBits(0.5f) | FloatBits(1.0f) << 32, FloatBits(-2.0f) | FloatBits(4.0f) << 32},
         1},
        {"ClearUavUintPart",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteClearUavUintPart(w, a, 2, kUints); },
         {0x000B0005, kA, 2, Pair(1, 2), Pair(3, 0xFFFFFFFF)},
         1},
        {"ClearUavFloatPart",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteClearUavFloatPart(w, a, 1, kFloats); },
         {0x000C0005, kA, 1, FloatBits(0.5f) | FloatBits(1.0f) << 32, FloatBits(-2.0f) | FloatBits(4.0f) << 32},
         1},
        {"CopyStructureCount",
         [](CommandWriter& w, GpuObject* a, GpuObject* b) { return WriteCopyStructureCount(w, a, 16, b); },
         {0x000D0004, kA, 16, kB},
         1,
         1},
        {"SetViewport",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetViewport(w, 10, 20, 1280, 720, 0.0f, 1.0f); },
         {0x000E0005, (10u << 16) | 20u, (1280u << 16) | 720u, FloatBits(0.0f), FloatBits(1.0f)}},
        {"SetColorWriteMask",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetColorWriteMask(w, 1, 15); },
         {0x000F0003, 1, 15}},
        {"SetDepthTest",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetDepthTest(w, 1); },
         {0x00100002, 1}},
        {"SetDepthWrite",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetDepthWrite(w, 0); },
         {0x00110002, 0}},
        {"SetDepthFunc",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetDepthFunc(w, 4); },
         {0x00120002, 4}},
        {"SetAuxValue",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetAuxValue(w, 99); },
         {0x00130002, 99}},
        {"SetAlphaTest",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetAlphaTest(w, 5, 128); },
         {0x00140003, 5, 128}},
        {"SetStencilTest",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetStencilTest(w, 1); },
         {0x00150002, 1}},
        {"SetStencilFunc",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetStencilFunc(w, 8, 3, 0xFFFFFFFF); },
         {0x00160004, 8, 3, 0xFFFFFFFF}},
        {"SetStencilWriteMask",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetStencilWriteMask(w, 0xFF); },
         {0x00170002, 0xFF}},
        {"SetStencilOps",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetStencilOps(w, 1, 2, 3); },
         {0x00180004, 1, 2, 3}},
        {"SetFillMode",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetFillMode(w, 3); },
         {0x00190002, 3}},
        {"SetCullMode",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetCullMode(w, 2); },
         {0x001A0002, 2}},
        {"SetDepthBias",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetDepthBias(w, -5, 1.5f); },
         {0x001B0003, 0xFFFFFFFB, FloatBits(1.5f)}},
        {"SetBlend",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetBlend(w, 0, BlendWord::kAlphaBlend); },
         {0x001C0003, 0, 0x06250625}},
        {"SetSampler",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetSampler(w, 4, 15, a); },
         {0x001D0004, 4, 15, kA},
         1},
        {"SetAlphaToCoverage",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetAlphaToCoverage(w, 1); },
         {0x001E0002, 1}},
        {"Draw",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteDraw(w, 4, 10, 6); },
         {0x001F0005, 4, 10, 0, 6}},
        {"DrawInstancedIndirect",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteDrawInstancedIndirect(w, 4, a, 32); },
         {0x00200004, 4, kA, 32},
         1},
        {"DrawIndexed",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteDrawIndexed(w, 4, 2, -3, 4, 12); },
         {0x00210007, 4, 2, 0, 0xFFFFFFFD, 4, 12}},
        {"DrawIndexedInstanced",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteDrawIndexedInstanced(w, 5, 2, 8, 1, 6); },
         {0x00220007, 5, 2, 8, 1, 0, 6}},
        {"DrawIndexedInstancedIndirect",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteDrawIndexedInstancedIndirect(w, 4, a, 0); },
         {0x00230004, 4, kA, 0},
         1},
        {"DrawUser",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteDrawUser(w, 5, 2, 16, kVertices); },
         {0x00240006, 5, 2, 0, 16, P(kVertices)}},
        {"DrawIndexedUser",
         [](CommandWriter& w, GpuObject*, GpuObject*) {
             return WriteDrawIndexedUser(w, 4, 2, 24, 4, kIndices, kVertices);
         },
         {0x00250008, 4, 2, 0, 24, 4, P(kIndices), P(kVertices)}},
        {"Dispatch",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteDispatch(w, 8, 4, 1); },
         {0x00260004, 8, 4, 1}},
        {"DispatchIndirect",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteDispatchIndirect(w, a, 12); },
         {0x00270003, kA, 12},
         1},
        {"SetVertexBuffer",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetVertexBuffer(w, 64, 28, 1, a); },
         {0x00280004, (64u << 16) | 28u, 1, kA},
         1},
        {"SetIndexBuffer",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetIndexBuffer(w, a); },
         {0x00290002, kA},
         1},
        {"SetInputLayout",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetInputLayout(w, a); },
         {0x002A0002, kA},
         1},
        {"SetVertexShader",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetVertexShader(w, a); },
         {0x002B0002, kA},
         1},
        {"SetPixelShader",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetPixelShader(w, a); },
         {0x002C0002, kA},
         1},
        {"SetComputeShader",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetComputeShader(w, a); },
         {0x002D0002, kA},
         1},
        {"SetVertexConstants",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetVertexConstants(w, 40, kRegisters, 2); },
         {0x002E0008, (40u << 16) | 2u, 0, 0, FloatBits(1) | FloatBits(2) << 32, FloatBits(3) | FloatBits(4) << 32, FloatBits(5) | FloatBits(6) << 32,
          FloatBits(7) | FloatBits(8) << 32}},
        {"SetVertexConstant",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetVertexConstant(w, 15, kRegisters); },
         {0x002F0006, 15, 0, 0, FloatBits(1) | FloatBits(2) << 32, FloatBits(3) | FloatBits(4) << 32}},
        {"SetVertexConstantsFrom",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetVertexConstantsFrom(w, 3, 2, kRegisters); },
         {0x00300003, (3u << 16) | 2u, P(kRegisters)}},
        {"SetVertexIntConstants",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetVertexIntConstants(w, 1, kIntegers, 3); },
         {0x00310005, (1u << 16) | 3u, 0, Pair(7, 0xFFFFFFFF), Pair(0x12345678, 0)}},
        {"SetPixelConstants",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetPixelConstants(w, 0, kRegisters, 1); },
         {0x00320006, 1, 0, 0, FloatBits(1) | FloatBits(2) << 32, FloatBits(3) | FloatBits(4) << 32}},
        {"SetPixelConstant",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetPixelConstant(w, 15, kRegisters + 4); },
         {0x00330006, 15, 0, 0, FloatBits(5) | FloatBits(6) << 32, FloatBits(7) | FloatBits(8) << 32}},
        {"SetPixelConstantsFrom",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetPixelConstantsFrom(w, 7, 1, kRegisters); },
         {0x00340003, (7u << 16) | 1u, P(kRegisters)}},
        {"SetPixelIntConstants",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetPixelIntConstants(w, 2, kIntegers, 2); },
         {0x00350004, (2u << 16) | 2u, 0, Pair(7, 0xFFFFFFFF)}},
        {"SetConstantBuffer",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetConstantBuffer(w, 0, 13, a); },
         {0x00360004, 0, 13, kA},
         1},
        {"SetConstantBufferData",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetConstantBufferData(w, 4, 2, kRegisters, 32); },
         {0x00370005, 4, 2, P(kRegisters), 32}},
        {"SetShaderResource",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetShaderResource(w, 4, 127, a); },
         {0x00380004, 4, 127, kA},
         1},
        {"SetUav",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetUav(w, 5, 7, a); },
         {0x00390004, 5, 7, kA},
         1},
        {"SetShaderResourcePart",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetShaderResourcePart(w, 4, 1, 2, a); },
         {0x003A0005, 4, 1, 2, kA},
         1},
        {"SetUavPart",
         [](CommandWriter& w, GpuObject* a, GpuObject*) { return WriteSetUavPart(w, 5, 0, 1, a, 6); },
         {0x003B0006, 5, 0, 1, kA, 6},
         1},
        {"SetUavPartNull",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetUavPart(w, 5, 0, 1, nullptr, 6); },
         {0x003B0006, 5, 0, 1, 0, 0xFFFFFFFF}},
        {"SetRenderTargetView",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetRenderTargetView(w, 1, kViewPair); },
         {0x00410003, 1, P(kViewPair)}},
        {"SetDepthTargetView",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetDepthTargetView(w, kViewPair); },
         {0x00420002, P(kViewPair)}},
        {"SetSamplerNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetSamplerNative(w, 4, 0, kViewPair); },
         {0x00430004, 4, 0, P(kViewPair)}},
        {"SetVertexBufferNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetVertexBufferNative(w, 0, 52, 0, kViewPair); },
         {0x00440004, 52, 0, P(kViewPair)}},
        {"SetIndexBufferNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetIndexBufferNative(w, kViewPair, 31); },
         {0x00450003, P(kViewPair), 31}},
        {"SetInputLayoutNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetInputLayoutNative(w, kViewPair); },
         {0x00460002, P(kViewPair)}},
        {"SetVertexShaderNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetVertexShaderNative(w, nullptr); },
         {0x00470002, 0}},
        {"SetPixelShaderNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetPixelShaderNative(w, kViewPair); },
         {0x00480002, P(kViewPair)}},
        {"SetConstantBufferNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetConstantBufferNative(w, 0, 1, kViewPair); },
         {0x00490004, 0, 1, P(kViewPair)}},
        {"SetShaderResourceNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetShaderResourceNative(w, 4, 0, nullptr); },
         {0x004A0004, 4, 0, 0}},
        {"SetUavNative",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetUavNative(w, 5, 2, kViewPair); },
         {0x004B0004, 5, 2, P(kViewPair)}},
        {"SetShaderResourceNativePart",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetShaderResourceNativePart(w, 4, 3, kViewPair); },
         {0x004C0005, 4, 3, 0, P(kViewPair)}},
        {"SetUavNativeCount",
         [](CommandWriter& w, GpuObject*, GpuObject*) { return WriteSetUavNativeCount(w, 5, 1, kViewPair, -1); },
         {0x004D0006, 5, 1, 0, P(kViewPair), 0xFFFFFFFF}},
    };
}

TEST_F(PacketWriterTest, EveryPacketIsWordExactAndHoldsItsReferences) {
    for (const PacketCase& testCase : Cases()) {
        SCOPED_TRACE(testCase.name);
        writer.SetBuffers(words.data(), blocks.data());
        auto* a = new PacketTestObject();
        auto* b = new PacketTestObject();
        manager.Register(a);
        manager.Register(b);

        uint64_t* packet = testCase.write(writer, a, b);
        ASSERT_EQ(packet, words.data());
        std::vector<uint64_t> expected = testCase.expected;
        for (uint64_t& word : expected) {
            word = word == kA ? P(a) : word == kB ? P(b) : word;
        }
        const uint64_t written = static_cast<uint64_t>(writer.PacketPosition() - words.data());
        ASSERT_EQ(written, expected.size());
        EXPECT_EQ(std::vector<uint64_t>(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(written)), expected);
        // The header's length is the packet's size, except EndBlock, written as 0x00010000.
        if (PacketOpcodeOf(expected[0]) != static_cast<uint32_t>(PacketOpcode::EndBlock)) {
            EXPECT_EQ(PacketLengthOf(expected[0]), expected.size());
        }
        EXPECT_EQ(a->GetRefCount(), 1 + testCase.referencesA);
        EXPECT_EQ(b->GetRefCount(), 1 + testCase.referencesB);

        // The release walk of the packet drops exactly the references it took.
        ReleasePacketObjects(packet);
        EXPECT_EQ(a->GetRefCount(), 1);
        EXPECT_EQ(b->GetRefCount(), 1);
        a->Release();
        b->Release();
    }
    manager.DestroyRetired();
    EXPECT_EQ(manager.GetLiveCount(), 0u);
}

TEST_F(PacketWriterTest, NullObjectsTakeNoReference) {
    EXPECT_NE(WriteSetShaderResource(writer, 4, 0, nullptr), nullptr);
    EXPECT_NE(WriteSetSampler(writer, 4, 0, nullptr), nullptr);
    EXPECT_EQ(words[3], 0u);
    EXPECT_EQ(words[7], 0u);
    ReleasePacketObjects(words.data()); // a null field is skipped
}

// A writer that has no space: nothing is written and no reference is taken.
class FullWriter final : public CommandWriter {
public:
    void Reset() override {}
    const CommandWriterCounters* Base() const override { return &m_counters; }
    uint64_t* BeginBlock(uint32_t) override { return nullptr; }
    uint64_t* Allocate(uint32_t, uint32_t) override { return nullptr; }
    void* AllocateAligned(uint32_t, uint32_t) override { return nullptr; }

private:
    CommandWriterCounters m_counters;
};

TEST_F(PacketWriterTest, AFullWriterTakesNoReference) {
    FullWriter full;
    auto* object = new PacketTestObject();
    manager.Register(object);
    EXPECT_EQ(WriteSetVertexBuffer(full, 0, 16, 0, object), nullptr);
    EXPECT_EQ(WriteCopyStructureCount(full, object, 0, object), nullptr);
    EXPECT_EQ(object->GetRefCount(), 1);
    object->Release();
}

TEST_F(PacketWriterTest, RegisterPacketLengthsFollowTheirCounts) {
    EXPECT_EQ(Length::Constants(1), 6u);
    EXPECT_EQ(Length::Constants(4), 12u);
    EXPECT_EQ(Length::IntConstants(1), 4u);
    EXPECT_EQ(Length::IntConstants(2), 4u);
    EXPECT_EQ(Length::IntConstants(3), 5u);
    EXPECT_EQ(Length::IntConstants(16), 11u);
}

TEST_F(PacketWriterTest, APacketKeepsItsObjectAliveUntilReleased) {
    auto* object = new PacketTestObject();
    manager.Register(object);
    WriteSetIndexBuffer(writer, object);
    object->Release(); // the owner lets go while the packet is in flight
    EXPECT_TRUE(manager.IsLive(object));
    manager.DestroyRetired();
    EXPECT_TRUE(manager.IsLive(object));
    ReleasePacketObjects(words.data()); // executed: the packet's reference goes
    EXPECT_FALSE(manager.IsLive(object));
    EXPECT_EQ(manager.GetRetiredCount(), 1u);
    manager.DestroyRetired();
    EXPECT_EQ(manager.GetRetiredCount(), 0u);
}

} // namespace
} // namespace Vantor
