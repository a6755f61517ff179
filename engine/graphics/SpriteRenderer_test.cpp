#include "engine/graphics/SpriteRenderer.h"

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObjectKinds.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/HandleTable.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/tests/support/PacketDecoder.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantor {
namespace {

void ExpectStatistics(const SpriteRenderer& renderer, const int32_t (&expected)[9]) {
    SpriteStatistics s;
    renderer.GetStatistics(&s);
    const int32_t actual[9] = {s.emitterCapacity,        s.nodeCapacity,     s.listNodeCapacity, s.drawListCapacity,
                               s.transformStackCapacity, s.pointerTableSize, s.emittersInUse,    s.nodesInUse,
                               s.listNodesInUse};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(expected[i], actual[i]) << "field " << i;
    }
}

TEST(SpriteRendererTest, InitializeSizesEveryPoolFromTheGivenOrTheDefaultSizes) {
    SpriteRenderer renderer;
    EXPECT_EQ(0, renderer.IsInitialized());
    EXPECT_EQ(0, renderer.Initialize(nullptr));
    EXPECT_EQ(1, renderer.IsInitialized());
    ExpectStatistics(renderer, {1024, 1024, 256, 256, 32, 256, 0, 0, 0});

    const SpritePoolSizes sizes{5120, 5120, 1280, 1280, 160, 1280};
    renderer.Initialize(&sizes);
    ExpectStatistics(renderer, {5120, 5120, 1280, 1280, 160, 1280, 0, 0, 0});
    EXPECT_EQ(1, renderer.IsSamplerTableReady());
    EXPECT_EQ(GpuHandle::kNone, renderer.GetSampler(16));
    EXPECT_EQ(nullptr, renderer.GetPointer(1279));

    renderer.Finalize();
    EXPECT_EQ(0, renderer.IsInitialized());
    EXPECT_EQ(0, renderer.IsSamplerTableReady());
    ExpectStatistics(renderer, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Restartable.
    renderer.Initialize(&sizes);
    ExpectStatistics(renderer, {5120, 5120, 1280, 1280, 160, 1280, 0, 0, 0});
}

TEST(SpriteRendererTest, APoolHandsOutDistinctItemsUntilFullAndTakesThemBack) {
    SpritePool pool(SpriteRenderer::kNodeBytes);
    ASSERT_TRUE(pool.Reset(3));
    std::set<void*> items;
    for (int i = 0; i < 3; ++i) {
        void* item = pool.Take();
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(item) % 16);
        items.insert(item);
    }
    EXPECT_EQ(3u, items.size());
    EXPECT_EQ(nullptr, pool.Take()); // full
    EXPECT_EQ(3, pool.GetHighWater());
    void* given = *items.begin();
    pool.Give(given);
    pool.Give(given);   // already back: ignored
    pool.Give(nullptr); // ignored
    int local = 0;
    pool.Give(&local); // not of this pool: ignored
    EXPECT_EQ(2, pool.GetInUseCount());
    EXPECT_EQ(3, pool.GetHighWater());
    EXPECT_EQ(given, pool.Take());
}

TEST(SpriteRendererTest, GetEmitterAnswersOnlyForItemsInUse) {
    SpriteRenderer renderer;
    const SpritePoolSizes sizes{4, 1, 1, 1, 1, 1};
    renderer.Initialize(&sizes);
    void* first = renderer.GetEmitterPool().Take();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, renderer.GetEmitter(0));
    EXPECT_EQ(nullptr, renderer.GetEmitter(1));
    EXPECT_EQ(nullptr, renderer.GetEmitter(4));
    EXPECT_EQ(nullptr, renderer.GetEmitter(-1));
    renderer.GetEmitterPool().Give(first);
    EXPECT_EQ(nullptr, renderer.GetEmitter(0));
}

TEST(SpriteRendererTest, TheDrawListRefusesEmittersBeyondItsCapacity) {
    SpriteRenderer renderer;
    const SpritePoolSizes sizes{1, 1, 1, 2, 1, 1};
    renderer.Initialize(&sizes);
    struct NoItem final : SpriteDrawItem {
        SpriteMaterial state;
        SpriteVertex vertices[4];
        const SpriteMaterial& GetDrawState() const override { return state; }
        const SpriteVertex* GetVertices() const override { return vertices; }
        bool DrawsItself() const override { return false; }
        void DrawSelf(Kestra::EmDrawContext&) override {}
        int64_t GetFirstKey() const override { return 0; }
        int64_t GetSecondKey() const override { return 0; }
    };
    NoItem a, b, c;
    EXPECT_TRUE(renderer.AddItem(&a));
    EXPECT_TRUE(renderer.AddItem(&b));
    EXPECT_FALSE(renderer.AddItem(&c));
    EXPECT_EQ(2, renderer.GetItemCount());
    renderer.ClearItems();
    EXPECT_EQ(0, renderer.GetItemCount());
}

TEST(SpriteRendererTest, PointerTableIgnoresIndicesOutsideIt) {
    SpriteRenderer renderer;
    const SpritePoolSizes sizes{1, 1, 1, 1, 1, 2};
    renderer.Initialize(&sizes);
    int value = 0;
    renderer.SetPointer(1, &value);
    renderer.SetPointer(2, &value);
    renderer.SetPointer(-1, &value);
    EXPECT_EQ(&value, renderer.GetPointer(1));
    EXPECT_EQ(nullptr, renderer.GetPointer(2));
    EXPECT_EQ(nullptr, renderer.GetPointer(-1));
}

TEST(SpriteRendererTest, UnsetTechniqueIdsAreLookedUpEachTimeWithoutBeingStored) {
    VertexShaderTable& vertex = VertexShaderTable::GetInstance();
    PixelShaderTable& pixel = PixelShaderTable::GetInstance();
    TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    vertex.Initialize();
    pixel.Initialize();
    registry.Initialize();
    vertex.AddEntry(nullptr, "Sprite_VS", 0);
    pixel.AddEntry(nullptr, "Sprite_PS", 0);
    pixel.AddEntry(nullptr, "SpriteLine_PS", 0);

    SpriteRenderer renderer;
    renderer.Initialize(nullptr);
    EXPECT_EQ(-1, renderer.GetTechnique(0));
    ASSERT_EQ(0, registry.AddTechnique("Dummy Sprite_VS Sprite_PS"));
    ASSERT_EQ(0, registry.AddTechnique("Sprite Sprite_VS Sprite_PS"));
    EXPECT_EQ(1, renderer.GetTechnique(0));
    EXPECT_EQ(-1, renderer.GetTechnique(2));
    ASSERT_EQ(0, registry.AddTechnique("SpriteLine Sprite_VS SpriteLine_PS"));
    EXPECT_EQ(2, renderer.GetTechnique(2)); // not cached: the later lookup sees the new technique
    renderer.SetTechnique(7, 2);
    EXPECT_EQ(7, renderer.GetTechnique(2));

    registry.ClearTechniques();
    vertex.ClearTable();
    pixel.ClearTable();
}

} // namespace
} // namespace Vantor

// ---- Sampler table, sorting and drawing of the draw list -----------------------------------------

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;

class SpriteListItem final : public SpriteDrawItem {
public:
    SpriteListItem(int32_t id, const SpriteMaterial& drawState, bool self = false, int64_t first = 0,
                   int64_t second = 0)
        : id(id), state(drawState), self(self), first(first), second(second) {
        for (int i = 0; i < 4; ++i) {
            vertices[i].x = static_cast<float>(id * 10 + i);
        }
    }
    const SpriteMaterial& GetDrawState() const override { return state; }
    const SpriteVertex* GetVertices() const override { return vertices; }
    bool DrawsItself() const override { return self; }
    void DrawSelf(Kestra::EmDrawContext& context) override {
        ++selfDraws;
        RenderPackets::WriteSetAuxValue(*context.commandContext.GetWriter(), 0xC0DE);
    }
    int64_t GetFirstKey() const override { return first; }
    int64_t GetSecondKey() const override { return second; }

    int32_t id;
    SpriteMaterial state;
    bool self;
    int64_t first;
    int64_t second;
    SpriteVertex vertices[4];
    int32_t selfDraws = 0;
};

class SpriteDrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        GpuHarness::Reset();
        ASSERT_EQ(Gpu::Status::Ok, Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0,
                                                     Gpu::kSdkVersion, m_device.Put(), nullptr, m_nativeContext.Put()));
        PublishNativeDevice({m_device.Get(), m_nativeContext.Get(), 1280, 720});
        m_samplerPool = std::make_unique<SamplerStatePool>(6);
        const SpritePoolSizes sizes{4, 4, 4, 16, 4, 4};
        SpriteRenderer::GetInstance().Initialize(&sizes);

        m_packets.assign(1 << 16, 0);
        m_blocks.assign(64, CommandBlockEntry{});
        auto writer = std::make_unique<FixedCommandWriter>();
        writer->SetBuffers(m_packets.data(), m_blocks.data());
        m_writer = writer.get();
        ASSERT_EQ(0, m_context.commandContext.AttachWriter(std::move(writer)));
    }
    void TearDown() override {
        SpriteRenderer::GetInstance().Finalize();
        m_context.commandContext.Release();
        m_samplerPool.reset();
        m_manager.Shutdown();
        PublishNativeDevice({});
    }

    // The packets written so far, without the Skip packets that hold vertex data.
    std::vector<TestSupport::DecodedPacket> Packets() const {
        // Terminate the stream so the decoder stops at the write position.
        *m_writer->PacketPosition() = EncodePacketHeader(PacketOpcode::EndBlock, 1);
        TestSupport::DecodeOptions options;
        options.includeSkips = false;
        std::vector<TestSupport::DecodedPacket> packets = TestSupport::DecodeBlock(m_packets.data(), options);
        packets.pop_back();
        return packets;
    }

    GpuObjectManager m_manager;
    Gpu::Ref<Gpu::Device> m_device;
    Gpu::Ref<Gpu::DeviceContext> m_nativeContext;
    std::unique_ptr<SamplerStatePool> m_samplerPool;
    std::vector<uint64_t> m_packets;
    std::vector<CommandBlockEntry> m_blocks;
    FixedCommandWriter* m_writer = nullptr;
    Kestra::EmDrawContext m_context;
};

TEST_F(SpriteDrawListTest, TheSamplerTableHoldsSeventeenStatesMadeFromTheCodes) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    std::set<uint32_t> handles;
    for (int32_t i = 0; i < SpriteRenderer::kSamplerCount; ++i) {
        const uint32_t handle = renderer.GetSampler(i);
        ASSERT_NE(GpuHandle::kNone, handle) << i;
        handles.insert(handle);
        const auto* sampler = static_cast<GpuSampler*>(m_samplerPool->Resolve(handle));
        ASSERT_NE(nullptr, sampler);
        const SamplerDescription& d = sampler->GetDescription();
        if (i < 16) {
            EXPECT_EQ((i & 1) != 0 ? 3 : 1, d.addressU) << i;
            EXPECT_EQ((i & 2) != 0 ? 3 : 1, d.addressV) << i;
            EXPECT_EQ((i & 4) != 0 ? 2 : 1, d.minFilter) << i;
            EXPECT_EQ((i & 8) != 0 ? 2 : 1, d.magFilter) << i;
        } else {
            EXPECT_EQ(0, d.minFilter);
            EXPECT_EQ(0, d.magFilter);
            EXPECT_EQ(1, d.addressU);
            EXPECT_EQ(1, d.addressV);
        }
        EXPECT_EQ(0, d.mipFilter);
        EXPECT_EQ(1, d.addressW);
        EXPECT_EQ(1, d.maxAnisotropy);
        EXPECT_EQ(1, d.comparison);
        EXPECT_EQ(0xFFFFFFFFu, d.borderColour);
        EXPECT_EQ(-FLT_MAX, d.minLod);
        EXPECT_EQ(FLT_MAX, d.maxLod);
    }
    EXPECT_EQ(17u, handles.size());
    EXPECT_EQ(17, m_samplerPool->GetUsed());

    renderer.CreateSamplerStates(); // an earlier table is freed first
    EXPECT_EQ(17, m_samplerPool->GetUsed());
    renderer.DestroySamplerStates();
    EXPECT_EQ(0, m_samplerPool->GetUsed());
    EXPECT_EQ(GpuHandle::kNone, renderer.GetSampler(3));
    EXPECT_EQ(0, renderer.IsSamplerTableReady());
}

TEST_F(SpriteDrawListTest, SortingIsStableInAllThreeOrdersAndOtherOrdersKeepTheList) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    const SpriteMaterial state;
    // id, first key, second key
    SpriteListItem items[] = {{0, state, false, 5, 1}, {1, state, false, 7, 3}, {2, state, false, 5, 2},
                              {3, state, false, 1, 3}, {4, state, false, 7, 0}, {5, state, false, 5, 3}};
    struct Case {
        int32_t order;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {1, {1, 4, 0, 2, 5, 3}}, {2, {3, 0, 2, 5, 1, 4}}, {3, {1, 3, 5, 2, 0, 4}},
        {0, {0, 1, 2, 3, 4, 5}}, {4, {0, 1, 2, 3, 4, 5}}, {-1, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        renderer.ClearItems();
        for (SpriteListItem& item : items) {
            ASSERT_TRUE(renderer.AddItem(&item));
        }
        renderer.SortItems(c.order);
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < renderer.GetItemCount(); ++i) {
            ids.push_back(static_cast<SpriteListItem*>(renderer.GetItem(i))->id);
        }
        EXPECT_EQ(c.ids, ids) << "order " << c.order;
    }
    renderer.ClearItems();
}

TEST_F(SpriteDrawListTest, RunsOfEqualStateShareOneStripAndASelfDrawingItemResetsThePreviousState) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    GpuObject* const emptySlot = nullptr;
    SpriteMaterial state;
    state.texture = &emptySlot; // a holder without a texture: no texture packet, the sampler is bound
    state.blend = 0x12345678;
    state.alphaReference = 128;
    state.matrix[12] = 3.0f;
    SpriteListItem a(1, state), b(2, state), c(3, state, true), d(4, state);
    for (SpriteListItem* item : {&a, &b, &c, &d}) {
        ASSERT_TRUE(renderer.AddItem(item));
    }
    renderer.DrawItems(m_context);
    EXPECT_EQ(0, renderer.GetItemCount());
    EXPECT_EQ(1, c.selfDraws);

    const std::vector<TestSupport::DecodedPacket> packets = Packets();
    std::vector<size_t> draws;
    size_t marker = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (packets[i].Is(PacketOpcode::DrawUser)) {
            draws.push_back(i);
        }
        if (packets[i].Is(PacketOpcode::SetAuxValue) && packets[i].Word(1) == 0xC0DE) {
            marker = i;
        }
    }
    ASSERT_EQ(2u, draws.size());
    ASSERT_GT(marker, draws[0]);
    ASSERT_LT(marker, draws[1]);

    // A and B: one strip of 10 vertices (two degenerate triangles between the quads), 8 triangles.
    const TestSupport::DecodedPacket& strip = packets[draws[0]];
    EXPECT_EQ(5u, strip.Word(1));
    EXPECT_EQ(8u, strip.Word(2));
    EXPECT_EQ(28u, strip.Word(4));
    const auto* vertices = reinterpret_cast<const SpriteVertex*>(static_cast<uintptr_t>(strip.Word(5)));
    const float expected[10] = {10, 11, 12, 13, 13, 20, 20, 21, 22, 23};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(expected[i], vertices[i].x) << i;
    }
    // D: a strip of one quad, 2 triangles, with its state applied in full after C.
    EXPECT_EQ(2u, packets[draws[1]].Word(2));
    const auto* single = reinterpret_cast<const SpriteVertex*>(static_cast<uintptr_t>(packets[draws[1]].Word(5)));
    EXPECT_EQ(40.0f, single[0].x);
    EXPECT_EQ(43.0f, single[3].x);

    auto countBetween = [&](size_t from, size_t to, PacketOpcode op) {
        size_t n = 0;
        for (size_t i = from; i < to; ++i) {
            n += packets[i].Is(op) ? 1 : 0;
        }
        return n;
    };
    for (PacketOpcode op : {PacketOpcode::SetBlend, PacketOpcode::SetSampler, PacketOpcode::SetVertexConstants}) {
        EXPECT_EQ(1u, countBetween(marker, draws[1], op)) << static_cast<uint32_t>(op);
    }
    // The alpha test is set, then set again from what the context remembers.
    EXPECT_EQ(2u, countBetween(marker, draws[1], PacketOpcode::SetAlphaTest));
    EXPECT_EQ(0u, countBetween(marker, draws[1], PacketOpcode::SetShaderResourceNative));
    // C's state equals the run before it: nothing is set for it.
    EXPECT_EQ(0u, countBetween(draws[0], marker, PacketOpcode::SetBlend));
    EXPECT_EQ(0u, countBetween(draws[0], marker, PacketOpcode::SetSampler));
    // SetDefaultState closes the pass: blending off and the table's last sampler.
    const TestSupport::DecodedPacket* lastBlend = nullptr;
    const TestSupport::DecodedPacket* lastSampler = nullptr;
    for (size_t i = draws[1]; i < packets.size(); ++i) {
        if (packets[i].Is(PacketOpcode::SetBlend)) {
            lastBlend = &packets[i];
        }
        if (packets[i].Is(PacketOpcode::SetSampler)) {
            lastSampler = &packets[i];
        }
    }
    ASSERT_NE(nullptr, lastBlend);
    EXPECT_EQ(0x01220122u, lastBlend->Word(2));
    ASSERT_NE(nullptr, lastSampler);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(m_samplerPool->Resolve(renderer.GetSampler(16))), lastSampler->Word(3));
}

TEST_F(SpriteDrawListTest, RunsBreakOnAnyDifferingFieldAndNaNNeverMatches) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    const SpriteMaterial base;
    struct Case {
        const char* name;
        void (*change)(SpriteMaterial&);
        bool both; // the change is made to both materials
        size_t draws;
    };
    const Case cases[] = {
        {"equal", [](SpriteMaterial&) {}, false, 1},
        {"blend", [](SpriteMaterial& s) { s.blend ^= 1; }, false, 2},
        {"technique", [](SpriteMaterial& s) { s.technique = 2; }, false, 2},
        {"address U", [](SpriteMaterial& s) { s.addressU = 3; }, false, 2},
        {"mag filter", [](SpriteMaterial& s) { s.magFilter = 1; }, false, 2},
        {"alpha", [](SpriteMaterial& s) { s.alphaReference = 10; }, false, 2},
        {"matrix", [](SpriteMaterial& s) { s.matrix[5] = 2.0f; }, false, 2},
        {"last matrix element", [](SpriteMaterial& s) { s.matrix[15] = 0.5f; }, false, 2},
        {"negative zero matches zero", [](SpriteMaterial& s) { s.matrix[1] = -0.0f; }, false, 1},
        {"NaN in both", [](SpriteMaterial& s) { s.matrix[0] = NAN; }, true, 2},
        {"NaN in both, last element", [](SpriteMaterial& s) { s.matrix[15] = NAN; }, true, 2},
    };
    for (const Case& c : cases) {
        SpriteMaterial first = base;
        SpriteMaterial second = base;
        c.change(second);
        if (c.both) {
            c.change(first);
        }
        SpriteListItem a(1, first), b(2, second);
        renderer.AddItem(&a);
        renderer.AddItem(&b);
        m_writer->Reset();
        std::fill(m_packets.begin(), m_packets.begin() + 512, 0);
        renderer.DrawItems(m_context);
        size_t draws = 0;
        for (const TestSupport::DecodedPacket& packet : Packets()) {
            draws += packet.Is(PacketOpcode::DrawUser) ? 1 : 0;
        }
        EXPECT_EQ(c.draws, draws) << c.name;
    }
}

TEST_F(SpriteDrawListTest, AnInvalidSamplerCodeBindsNothingAndAnExplicitHandleWins) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    struct Case {
        const char* name;
        uint8_t mip;
        uint8_t minFilter;
        bool explicitHandle;
        bool bound;
    };
    const Case cases[] = {
        {"code 12", 0, 2, false, true},
        {"mip filter point", 1, 2, false, false},
        {"mip filter linear", 2, 2, false, false},
        {"filter outside point and linear", 0, 3, false, false},
        {"explicit handle", 1, 3, true, true},
    };
    GpuObject* const emptySlot = nullptr; // a holder without a texture still binds its sampler
    for (const Case& c : cases) {
        SpriteMaterial state;
        state.texture = &emptySlot;
        state.mipFilter = c.mip;
        state.minFilter = c.minFilter;
        state.sampler = c.explicitHandle ? renderer.GetSampler(5) : GpuHandle::kNone;
        m_writer->Reset();
        std::fill(m_packets.begin(), m_packets.begin() + 512, 0);
        state.Bind(m_context);
        std::vector<uint64_t> samplers;
        for (const TestSupport::DecodedPacket& packet : Packets()) {
            if (packet.Is(PacketOpcode::SetSampler)) {
                samplers.push_back(packet.Word(3));
            }
        }
        ASSERT_EQ(c.bound ? 1u : 0u, samplers.size()) << c.name;
        if (c.bound) {
            const uint32_t expected =
                c.explicitHandle
                    ? renderer.GetSampler(5)
                    : renderer.GetSampler(static_cast<int32_t>(EncodeSpriteSampler(state.GetSamplerFields())));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(m_samplerPool->Resolve(expected)), samplers[0]) << c.name;
        }
    }
}

TEST_F(SpriteDrawListTest, AnEmptyListDrawsNothing) {
    SpriteRenderer::GetInstance().DrawItems(m_context);
    EXPECT_EQ(m_packets.data(), m_writer->PacketPosition());
}

TEST(SpriteSamplerCodeTest, EncodesAndDecodesTheFiveFields) {
    struct Case {
        SpriteSamplerFields fields;
        uint32_t code;
    };
    const Case cases[] = {
        {{1, 1, 1, 1, 0}, 0},           {{3, 1, 1, 1, 0}, 1},           {{1, 3, 1, 1, 0}, 2},
        {{1, 1, 2, 1, 0}, 4},           {{1, 1, 1, 2, 0}, 8},           {{3, 3, 2, 2, 0}, 15},
        {{1, 1, 1, 1, 1}, 0x80000000u}, {{2, 1, 1, 1, 0}, 0x80000000u}, {{1, 1, 0, 1, 0}, 0x80000000u},
        {{3, 3, 2, 2, 2}, 0x8000000Fu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, EncodeSpriteSampler(c.fields))
            << c.fields.addressU << c.fields.addressV << c.fields.minFilter << c.fields.magFilter << c.fields.mipFilter;
    }
    for (uint32_t code = 0; code < 16; ++code) {
        EXPECT_EQ(code, EncodeSpriteSampler(DecodeSpriteSampler(code)));
    }
    const SpriteSamplerFields mip = DecodeSpriteSampler(0x1F);
    EXPECT_EQ(-1, mip.mipFilter);
    EXPECT_EQ(3, mip.addressU);
    EXPECT_EQ(2, mip.magFilter);
}

} // namespace
} // namespace Vantor

namespace Vantor {
namespace {

TEST(SpriteRendererTest, CameraStepsAndStoredValues) {
    SpriteRenderer renderer;
    renderer.Initialize(nullptr);
    EXPECT_EQ(1.0f, renderer.GetCamera()->axis[1]); // (0, 1, 0, 1) divided by the length of (0, 1, 0)
    SpriteCamera camera = *renderer.GetCamera();
    camera.leading[0] = 9.0f;          // never copied
    camera.matrix.m[0][0] = 12345.0f;  // overwritten by the rebuild
    renderer.SetCamera(camera);
    EXPECT_EQ(0.0f, renderer.GetCamera()->leading[0]);
    EXPECT_NE(12345.0f, renderer.GetCamera()->matrix.m[0][0]);
    const float* depths = renderer.GetCameraDepths();
    EXPECT_FLOAT_EQ(360.0f, depths[0]);
    EXPECT_FLOAT_EQ(1.0f, depths[1]);
    EXPECT_FLOAT_EQ(1640.0f, depths[2]);
    // The default camera maps the eye point (640, 360) at depth 0 to the screen centre.
    const Matrix44& m = renderer.GetCamera()->matrix; // transposed: rows dot (x, y, z, 1)
    const float p[4] = {640.0f, 360.0f, 0.0f, 1.0f};
    float clip[4] = {};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            clip[r] += m.m[r][c] * p[c];
        }
    }
    EXPECT_NEAR(0.0f, clip[0] / clip[3], 1e-5f);
    EXPECT_NEAR(0.0f, clip[1] / clip[3], 1e-5f);

    // Indexes outside their tables are refused.
    renderer.SetTechnique(7, 3);
    renderer.SetTechnique(7, -1);
    EXPECT_EQ(-1, renderer.GetTechnique(3));
    renderer.SetTechnique(7, 2);
    EXPECT_EQ(7, renderer.GetTechnique(2));
    const uint32_t before = renderer.GetSampler(0);
    renderer.SetSampler(17, 5);
    renderer.SetSampler(-1, 5);
    EXPECT_EQ(before, renderer.GetSampler(0));
    EXPECT_EQ(GpuHandle::kNone, renderer.GetSampler(17));
    renderer.SetPointer(256, &renderer);
    EXPECT_EQ(nullptr, renderer.GetPointer(256));

    struct StepCase {
        float in;
        int64_t fixed;
    };
    const StepCase steps[] = {
        {1.5f, int64_t{3} << 31},
        {-0.25f, -(int64_t{1} << 30)},
        {std::nanf(""), 0},
        {1.0e30f, INT64_MAX},
        {-1.0e30f, INT64_MIN},
    };
    for (const StepCase& c : steps) {
        renderer.SetFrameStep(c.in);
        EXPECT_EQ(c.fixed, renderer.GetFrameStepFixed()) << c.in;
    }
    renderer.SetFrameStep(2.75f);
    EXPECT_EQ(2.75f, renderer.GetFrameStep());
    renderer.SetUserValue(42);
    EXPECT_EQ(42, renderer.GetUserValue());
    renderer.Initialize(nullptr);
    EXPECT_EQ(0, renderer.GetUserValue());
    EXPECT_EQ(1.0f, renderer.GetFrameStep());
}

TEST_F(SpriteDrawListTest, BeginDrawAndSetDefaultStateWriteTheirStates) {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    const int32_t modes[3] = {1, 0, 3};
    renderer.SetDepthModes(modes);
    renderer.BeginDraw(m_context);
    renderer.SetDepthModes(nullptr);
    renderer.SetDefaultState(m_context);
    const auto packets = Packets();
    std::vector<uint32_t> opcodes;
    for (const TestSupport::DecodedPacket& packet : packets) {
        opcodes.push_back(packet.opcode);
    }
    using Op = PacketOpcode;
    const std::vector<Op> expected = {Op::SetDepthTest,  Op::SetDepthWrite,    Op::SetDepthFunc,  Op::SetCullMode,
                                      Op::SetVertexConstants, Op::SetDepthTest, Op::SetDepthWrite, Op::SetDepthFunc,
                                      Op::SetCullMode,   Op::SetBlend,         Op::SetSampler,    Op::SetPixelConstant,
                                      Op::SetAlphaTest,  Op::SetPixelConstant};
    ASSERT_EQ(expected.size(), opcodes.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<uint32_t>(expected[i]), opcodes[i]) << i;
    }
    EXPECT_EQ(3u, packets[2].Word(1));
    EXPECT_EQ(0u, packets[3].Word(1));
    EXPECT_EQ(0x01220122u, static_cast<uint32_t>(packets[9].Word(2)));
    EXPECT_EQ(2u, packets[8].Word(1));
    const RenderCommandContext::State& state = m_context.commandContext.GetState();
    EXPECT_EQ(1, state.depthTest);
    EXPECT_EQ(4, state.depthFunction);
    EXPECT_EQ(0, state.alphaTestEnabled);
    EXPECT_EQ(8, state.alphaTestFunction);
}

TEST_F(SpriteDrawListTest, BindFollowsItsSixStepsAndBindChangesOnlyWhatDiffers) {
    GpuObject* const emptySlot = nullptr;
    SpriteMaterial material;
    material.texture = &emptySlot;
    material.blend = 0x02250225u;
    material.alphaReference = 255; // greater than 255 never passes, but the test stays on
    material.Bind(m_context);
    std::vector<uint32_t> opcodes;
    for (const TestSupport::DecodedPacket& packet : Packets()) {
        opcodes.push_back(packet.opcode);
    }
    using Op = PacketOpcode;
    // The empty holder binds no texture; sampler, blend, alpha test (on, greater, refresh, again), matrix.
    const std::vector<uint32_t> expected = {
        static_cast<uint32_t>(Op::SetSampler),       static_cast<uint32_t>(Op::SetBlend),
        static_cast<uint32_t>(Op::SetPixelConstant), static_cast<uint32_t>(Op::SetAlphaTest),
        static_cast<uint32_t>(Op::SetPixelConstant), static_cast<uint32_t>(Op::SetPixelConstant),
        static_cast<uint32_t>(Op::SetAlphaTest),     static_cast<uint32_t>(Op::SetPixelConstant),
        static_cast<uint32_t>(Op::SetVertexConstants)};
    EXPECT_EQ(expected, opcodes);
    EXPECT_EQ(1, m_context.commandContext.GetState().alphaTestEnabled);
    EXPECT_EQ(5, m_context.commandContext.GetState().alphaTestFunction);

    // No holder: the texture slot is unbound. An equal material changes nothing.
    SpriteMaterial bare;
    m_writer->Reset();
    bare.Bind(m_context);
    EXPECT_TRUE(Packets().front().Is(Op::SetShaderResourceNative));
    m_writer->Reset();
    bare.BindChanges(m_context, &bare);
    EXPECT_TRUE(Packets().empty());
    SpriteMaterial moved = bare;
    moved.matrix[3] = 5.0f;
    moved.alphaReference = 256;
    m_writer->Reset();
    moved.BindChanges(m_context, &bare);
    const auto changes = Packets();
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.back().Is(Op::SetVertexConstants));
    EXPECT_EQ(0, m_context.commandContext.GetState().alphaTestEnabled);
    EXPECT_EQ(8, m_context.commandContext.GetState().alphaTestFunction);
}

TEST_F(SpriteDrawListTest, AQuadDrawsOneStripOfFourVertices) {
    SpriteQuad quad;
    EXPECT_EQ(1.0f, quad.vertices[1].u);
    EXPECT_EQ(1.0f, quad.vertices[2].v);
    EXPECT_EQ(0x00FFFFFFu, quad.vertices[3].secondColour);
    quad.vertices[3].x = 7.0f;
    quad.Draw(m_context);
    const auto packets = Packets();
    ASSERT_EQ(1u, packets.size());
    ASSERT_TRUE(packets[0].Is(PacketOpcode::DrawUser));
    EXPECT_EQ(5u, packets[0].Word(1));
    EXPECT_EQ(2u, packets[0].Word(2));
    EXPECT_EQ(28u, packets[0].Word(4));
    const auto* vertices = reinterpret_cast<const SpriteVertex*>(static_cast<uintptr_t>(packets[0].Word(5)));
    EXPECT_EQ(7.0f, vertices[3].x);
}

} // namespace
} // namespace Vantor
