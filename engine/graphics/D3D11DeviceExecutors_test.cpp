#include "engine/graphics/D3D11Device.h"

#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DeviceExecutorState.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"

#include "platform/gpu/Harness.h"
#include "platform/gpu/Recording.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;

// The engine layer's register layout: vertex 40, 13, 20, 26, 72, 72, 6, 0; pixel 15, 1, 46, 32, 36.
void FillExecutorTestLayout(ConstantBufferLayout* vertex, ConstantBufferLayout* pixel) {
    const uint16_t vs[8] = {40, 13, 20, 26, 72, 72, 6, 0};
    const uint16_t ps[8] = {15, 1, 46, 32, 36, 0, 0, 0};
    for (int32_t i = 0; i < 8; ++i) {
        vertex[i] = ConstantBufferLayout{vs[i], static_cast<uint16_t>(vs[i] != 0 ? 4096 : 0)};
        pixel[i] = ConstantBufferLayout{ps[i], static_cast<uint16_t>(ps[i] != 0 ? 4096 : 0)};
    }
}

// A texture-kind object without native views: what the packets reference.
class ExecutorTestObject final : public GpuObject {
public:
    ExecutorTestObject() : GpuObject(GpuObjectKind::Texture) {}
};

class D3D11DeviceExecutorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GpuHarness::Reset();
        DeviceCreateParams params;
        FillExecutorTestLayout(params.vertexConstantBuffers, params.pixelConstantBuffers);
        ASSERT_EQ(0, m_device.Create(params));
        m_heap = BlockHeap::Create({1, 0x800000, 0x1000});
        ASSERT_NE(nullptr, m_heap);
        ASSERT_EQ(GE::MergeCmdPool::kOk, m_device.GetMergeCmdPool()->Init(GE::MergeCmdPool::kChunkBytes, 2, m_heap));
        DisplaySettings settings;
        settings.fullScreenMode = 0;
        settings.displayCount = m_displayCount;
        settings.displays[0] = DisplayMode{1280, 720, 0.0f};
        settings.displays[1] = DisplayMode{640, 360, 0.0f};
        m_device.SetPresentSettings(settings);
        for (int32_t display = 0; display < m_displayCount; ++display) {
            m_device.SetWindow(display, reinterpret_cast<void*>(static_cast<uintptr_t>(0x10000 * (display + 1))));
        }
        ASSERT_EQ(0, m_device.Initialize());
    }
    void TearDown() override {
        m_device.GetFrameCommandSet()->ClearAll();
        m_device.GetMergeCmdPool()->Terminate();
        m_device.Shutdown();
        BlockHeap::Destroy(m_heap);
        GpuHarness::Reset();
    }

    // Records one block through `record` and executes it as the frame's list; the call log then
    // holds this frame only.
    void RunFrame(const std::function<void(CommandWriter&)>& record) {
        PooledCommandWriter writer(m_device.GetMergeCmdPool());
        m_device.GetFrameCommandSet()->ClearAll();
        m_device.GetFrameCommandSet()->Register(&writer, 0);
        writer.BeginBlock(0);
        record(writer);
        RenderPackets::WriteEndBlock(writer);
        m_device.GetFrameCommandSet()->Flip();
        GpuHarness::ClearLogs();
        m_device.ExecuteFrame();
        m_device.GetFrameCommandSet()->ClearAll();
    }

    // Calls logged strictly between two sequence numbers.
    static std::vector<Gpu::CallRecord> CallsBetween(uint64_t first, uint64_t last) {
        std::vector<Gpu::CallRecord> between;
        for (const Gpu::CallRecord& call : GpuHarness::Calls()) {
            if (call.sequence > first && call.sequence < last) {
                between.push_back(call);
            }
        }
        return between;
    }

    static void WriteRegister(CommandWriter& writer, uint32_t index, float value) {
        const float data[4] = {value, value, value, value};
        RenderPackets::WriteSetVertexConstant(writer, index, data);
    }

    D3D11Device m_device;
    BlockHeap* m_heap = nullptr;
    int32_t m_displayCount = 1;
};

class D3D11DeviceExecutorsTwoDisplayTest : public D3D11DeviceExecutorsTest {
protected:
    void SetUp() override {
        m_displayCount = 2;
        D3D11DeviceExecutorsTest::SetUp();
    }
};

TEST_F(D3D11DeviceExecutorsTest, ASecondIdenticalDrawAfterRedundantStatePacketsIssuesNoStateCall) {
    RunFrame([](CommandWriter& writer) {
        for (int draw = 0; draw < 2; ++draw) {
            RenderPackets::WriteSetDepthTest(writer, 1);
            RenderPackets::WriteSetBlend(writer, 0, BlendWord::kAlphaBlend);
            RenderPackets::WriteSetCullMode(writer, 1);
            RenderPackets::WriteDraw(writer, 4, 1, 0);
        }
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 3u); // the two draws and the composition pass
    EXPECT_EQ(3u, draws[0].arguments.vertexCount);
    std::vector<Gpu::Call> between;
    for (const Gpu::CallRecord& call : CallsBetween(draws[0].sequence, draws[1].sequence)) {
        between.push_back(call.call);
    }
    EXPECT_EQ(std::vector<Gpu::Call>{Gpu::Call::SetPrimitiveTopology}, between);
    EXPECT_EQ(draws[0].blendState, draws[1].blendState);
    EXPECT_NE(0u, draws[0].rasterizerState);
}

TEST_F(D3D11DeviceExecutorsTest, RegisterWritesUploadOnlyTheDirtyBuffersUpToTheHighestRegister) {
    RunFrame([](CommandWriter& writer) {
        RenderPackets::WriteDraw(writer, 4, 1, 0); // the frame's first draw uploads everything
        WriteRegister(writer, 10, 1.0f);
        WriteRegister(writer, 200, 2.0f);
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    // Between the draws: buffer 0 and buffer 5 only, each mapped and unmapped once.
    EXPECT_EQ(2u, [&] {
        size_t maps = 0;
        for (const Gpu::CallRecord& call : CallsBetween(draws[0].sequence, draws[1].sequence)) {
            maps += call.call == Gpu::Call::Map ? 1 : 0;
        }
        return maps;
    }());
    const Gpu::StageSnapshot& vertex = draws[1].Stage(Gpu::ShaderStage::Vertex);
    ASSERT_GE(vertex.constantData.size(), 9u);
    const std::vector<uint8_t>& buffer0 = vertex.constantData[0];
    const std::vector<uint8_t>& buffer5 = vertex.constantData[5];
    ASSERT_EQ(40u * 16, buffer0.size());
    ASSERT_EQ(72u * 16, buffer5.size());
    float value = 0.0f;
    std::memcpy(&value, &buffer0[10 * 16], 4);
    EXPECT_FLOAT_EQ(1.0f, value);
    EXPECT_EQ(GpuHarness::kDiscardFill, buffer0[11 * 16]); // 11 registers uploaded
    EXPECT_NE(GpuHarness::kDiscardFill, buffer0[11 * 16 - 1]);
    // Register 200 lies in buffer 5 (from register 171): 30 registers.
    std::memcpy(&value, &buffer5[29 * 16], 4);
    EXPECT_FLOAT_EQ(2.0f, value);
    EXPECT_EQ(GpuHarness::kDiscardFill, buffer5[30 * 16]);
}

TEST(ConstantRegisterStageTest, DirtyMaskAndExtents) {
    struct Case {
        const char* name;
        std::vector<uint16_t> sizes; // buffers from register 0 on
        std::vector<std::pair<uint32_t, uint32_t>> writes; // (first, count)
        uint8_t mask;
        std::vector<uint16_t> extents;
        bool inRange;
    };
    const std::vector<Case> cases = {
        {"OneBufferRegister200After10", {256}, {{10, 1}, {200, 1}}, 0x01, {201}, true},
        {"OneBufferCappedAtItsSize", {100, 156}, {{10, 1}, {90, 20}}, 0x03, {100, 10}, true},
        {"GameLayout", {40, 13, 20, 26, 72, 72, 6, 0}, {{10, 1}, {200, 1}}, 0x21, {11, 0, 0, 0, 0, 30}, true},
        {"SpanningThreeBuffers", {40, 13, 20}, {{35, 25}}, 0x07, {40, 13, 7}, true},
        {"BeyondRegister256", {256}, {{250, 10}}, 0x01, {256}, false},
        {"StartingBeyond256", {256}, {{300, 1}}, 0x00, {0}, false},
    };
    for (const Case& c : cases) {
        GE::ConstantRegisterStage stage;
        uint16_t starts[8] = {};
        uint16_t sizes[8] = {};
        uint8_t map[256] = {};
        uint16_t next = 0;
        for (size_t b = 0; b < c.sizes.size(); ++b) {
            starts[b] = next;
            sizes[b] = c.sizes[b];
            for (uint32_t r = next; r < next + c.sizes[b] && r < 256; ++r) {
                map[r] = static_cast<uint8_t>(b);
            }
            next = static_cast<uint16_t>(next + c.sizes[b]);
        }
        stage.SetLayout(starts, sizes, map);
        bool inRange = true;
        for (const auto& [first, count] : c.writes) {
            std::vector<uint8_t> data(static_cast<size_t>(count) * 16, 0x11);
            inRange = stage.Write(first, count, data.data()) && inRange;
        }
        EXPECT_EQ(c.mask, stage.dirtyMask) << c.name;
        for (size_t b = 0; b < c.extents.size(); ++b) {
            EXPECT_EQ(c.extents[b], stage.extent[b]) << c.name << " buffer " << b;
        }
        EXPECT_EQ(c.inRange, inRange) << c.name;
    }
    GE::ConstantRegisterStage integers;
    const int32_t values[20] = {1, 2, 3};
    EXPECT_TRUE(integers.WriteIntegers(2, 3, values));
    EXPECT_EQ(5u, integers.integerCount);
    EXPECT_FALSE(integers.WriteIntegers(10, 10, values)); // 16 integers at most
    EXPECT_EQ(16u, integers.integerCount);
}

TEST_F(D3D11DeviceExecutorsTest, ANewRenderTargetUnbindsEveryResourceFirstAndTheNextDrawSendsAll) {
    RunFrame([this](CommandWriter& writer) {
        RenderPackets::WriteDraw(writer, 4, 1, 0);
        RenderPackets::WriteSetRenderTargetView(writer, 0, &m_device.GetColourRecord(0));
        RenderPackets::WriteApplyTargets(writer);
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    const std::vector<Gpu::CallRecord> between = CallsBetween(draws[0].sequence, draws[1].sequence);
    std::vector<int64_t> unbound;
    size_t targetsAt = 0;
    for (size_t i = 0; i < between.size(); ++i) {
        if (between[i].call == Gpu::Call::SetRenderTargets) {
            targetsAt = i;
            break;
        }
        if (between[i].call == Gpu::Call::SetShaderResources && between[i].values[2] == 128) {
            unbound.push_back(between[i].values[0]);
        }
    }
    EXPECT_EQ((std::vector<int64_t>{0, 4, 5}), unbound);
    ASSERT_NE(0u, targetsAt);
    EXPECT_EQ(Gpu::IdOf(m_device.GetColourRecord(0).renderTarget), between[targetsAt].objects[0]);
    std::vector<int64_t> resent;
    for (size_t i = targetsAt; i < between.size(); ++i) {
        if (between[i].call == Gpu::Call::SetShaderResources) {
            EXPECT_EQ(128, between[i].values[2]);
            resent.push_back(between[i].values[0]);
        }
    }
    EXPECT_EQ((std::vector<int64_t>{0, 4}), resent);
    EXPECT_EQ(Gpu::IdOf(m_device.GetColourRecord(0).renderTarget), draws[1].renderTargets.at(0));
}

TEST_F(D3D11DeviceExecutorsTest, VertexCountsFollowTheTopology) {
    RunFrame([](CommandWriter& writer) {
        RenderPackets::WriteDraw(writer, 1, 5, 0); // a point list draws nothing
        RenderPackets::WriteDraw(writer, 0, 5, 0); // nor an undefined topology
        RenderPackets::WriteDraw(writer, 5, 2, 3); // a strip of 2 primitives: 4 vertices
        RenderPackets::WriteDraw(writer, 3, 2, 0); // a line strip: 3
        RenderPackets::WriteDraw(writer, 2, 2, 0); // a line list: 4
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(4u, draws[0].arguments.vertexCount);
    EXPECT_EQ(3u, draws[0].arguments.startVertex);
    EXPECT_EQ(Gpu::PrimitiveTopology::TriangleStrip, draws[0].topology);
    EXPECT_EQ(3u, draws[1].arguments.vertexCount);
    EXPECT_EQ(4u, draws[2].arguments.vertexCount);
    EXPECT_EQ(4u, draws.size()); // with the composition draw
}

TEST_F(D3D11DeviceExecutorsTest, DispatchAfterADrawAndADrawAfterADispatch) {
    RunFrame([](CommandWriter& writer) {
        RenderPackets::WriteDraw(writer, 4, 1, 0);
        RenderPackets::WriteDispatch(writer, 2, 3, 4);
        RenderPackets::WriteSetDepthTest(writer, 0);
        RenderPackets::WriteDraw(writer, 4, 2, 0);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(Gpu::Call::Draw, draws[0].call);
    EXPECT_EQ(Gpu::Call::Dispatch, draws[1].call);
    EXPECT_EQ(2u, draws[1].arguments.groupsX);
    EXPECT_EQ(4u, draws[1].arguments.groupsZ);
    EXPECT_EQ(Gpu::Call::Draw, draws[2].call);
    EXPECT_EQ(6u, draws[2].arguments.vertexCount);
    EXPECT_NE(draws[0].depthStencilState, draws[2].depthStencilState); // the depth packet applied
}

TEST_F(D3D11DeviceExecutorsTest, AFailedMapSkipsOnlyThatUpload) {
    // The frame's first draw uploads every buffer, vertex buffer 0 first: its map fails.
    GpuHarness::FailNext(GpuHarness::Fault::Map, 1, Gpu::Status::Fail);
    RunFrame([](CommandWriter& writer) {
        WriteRegister(writer, 10, 1.0f);
        WriteRegister(writer, 45, 2.0f); // buffer 1, from register 40
        RenderPackets::WriteDraw(writer, 4, 1, 0);
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    const Gpu::StageSnapshot& vertex = draws[0].Stage(Gpu::ShaderStage::Vertex);
    float value = 0.0f;
    std::memcpy(&value, &vertex.constantData.at(0)[10 * 16], 4);
    EXPECT_NE(1.0f, value); // skipped
    std::memcpy(&value, &vertex.constantData.at(1)[5 * 16], 4);
    EXPECT_FLOAT_EQ(2.0f, value); // the others went on
    // Nothing marks buffer 0 again, so the second draw maps nothing.
    size_t maps = 0;
    for (const Gpu::CallRecord& call : CallsBetween(draws[0].sequence, draws[1].sequence)) {
        maps += call.call == Gpu::Call::Map ? 1 : 0;
    }
    EXPECT_EQ(0u, maps);
}

TEST_F(D3D11DeviceExecutorsTest, TwoExecutedFramesUploadIntoTheTwoBankRecordsAlternately) {
    std::vector<uint64_t> bound;
    for (int frame = 0; frame < 3; ++frame) {
        RunFrame([](CommandWriter& writer) {
            WriteRegister(writer, 0, 5.0f);
            RenderPackets::WriteDraw(writer, 4, 1, 0);
        });
        const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
        ASSERT_FALSE(draws.empty());
        bound.push_back(draws[0].Stage(Gpu::ShaderStage::Vertex).constantBuffers.at(0));
        const FrameConstantBuffers& banks = m_device.GetFrameConstantBuffers();
        EXPECT_EQ(Gpu::IdOf(banks.GetRecord(banks.GetCurrentIndex()).buffers[0]), bound.back()) << frame;
    }
    EXPECT_NE(bound[0], bound[1]);
    EXPECT_EQ(bound[0], bound[2]);
}

TEST_F(D3D11DeviceExecutorsTest, TheCompositionPassDrawsTheSceneTargetOntoEachBackBuffer) {
    RunFrame([](CommandWriter&) {});
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_EQ(1u, draws.size()); // one display
    const Gpu::DrawRecord& draw = draws[0];
    EXPECT_EQ(Gpu::IdOf(m_device.GetColourRecord(0).renderTarget), draw.renderTargets.at(0));
    EXPECT_EQ(Gpu::IdOf(m_device.GetDepthRecord(0).depthStencil), draw.depthStencilView);
    const auto* sceneView = static_cast<Gpu::ShaderResourceView*>(m_device.GetSceneTexture(0)->GetNative());
    EXPECT_EQ(Gpu::IdOf(sceneView), draw.Stage(Gpu::ShaderStage::Pixel).shaderResources.at(0));
    EXPECT_EQ(Gpu::IdOf(m_device.GetCompositionSampler()), draw.Stage(Gpu::ShaderStage::Pixel).samplers.at(0));
    const std::vector<uint8_t>& pixel0 = draw.Stage(Gpu::ShaderStage::Pixel).constantData.at(0);
    float gamma[4] = {};
    std::memcpy(gamma, pixel0.data(), sizeof(gamma));
    const float g = m_device.GetCurrentPresentSettings().gammaBias;
    EXPECT_FLOAT_EQ(g, gamma[0]);
    EXPECT_FLOAT_EQ(g, gamma[1]);
    EXPECT_FLOAT_EQ(g, gamma[2]);
    EXPECT_FLOAT_EQ(1.0f, gamma[3]);
    EXPECT_EQ(Gpu::PrimitiveTopology::TriangleStrip, draw.topology);
    EXPECT_EQ(4u, draw.arguments.vertexCount);
    ASSERT_FALSE(draw.vertexBuffers.empty());
    EXPECT_EQ(24u, draw.vertexBuffers[0].stride);
}

TEST_F(D3D11DeviceExecutorsTwoDisplayTest, TheCompositionPassDrawsOncePerDisplay) {
    ASSERT_EQ(2, m_device.GetCurrentPresentSettings().displayCount);
    RunFrame([](CommandWriter& writer) { RenderPackets::WriteSetViewTargets(writer, 1); });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_EQ(2u, draws.size());
    for (int32_t display = 0; display < 2; ++display) {
        const Gpu::DrawRecord& draw = draws[static_cast<size_t>(display)];
        EXPECT_EQ(Gpu::IdOf(m_device.GetColourRecord(display).renderTarget), draw.renderTargets.at(0)) << display;
        const auto* scene = static_cast<Gpu::ShaderResourceView*>(m_device.GetSceneTexture(display)->GetNative());
        EXPECT_EQ(Gpu::IdOf(scene), draw.Stage(Gpu::ShaderStage::Pixel).shaderResources.at(0)) << display;
    }
    // 0x07 with view 1 bound the second display's scene target and depth view first.
    const auto targets = GpuHarness::CallsOf(Gpu::Call::SetRenderTargets);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(Gpu::IdOf(static_cast<Gpu::RenderTargetView*>(m_device.GetDisplayColorTarget(1))), targets[0].objects[0]);
    EXPECT_EQ(Gpu::IdOf(static_cast<Gpu::DepthStencilView*>(m_device.GetDisplayDepthTarget(1))), targets[0].objects.back());
}

TEST_F(D3D11DeviceExecutorsTest, PerDrawBuffersLiveUntilTheirFrameRecordIsCurrentAgain) {
    const size_t start = GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer);
    const float vertices[3 * 6] = {};
    // Packets point at their data until the frame executes, so it outlives the recording.
    const uint32_t words[4] = {1, 2, 3, 4};
    auto record = [&](CommandWriter& writer) {
        RenderPackets::WriteDrawUser(writer, 4, 1, 24, vertices);
        RenderPackets::WriteSetConstantBufferData(writer, 0, 10, words, sizeof(words));
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    };
    RunFrame(record);
    // This frame's memory draws (ours and the composition's) and the data buffer.
    EXPECT_EQ(start + 3, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer));
    RunFrame([](CommandWriter&) {});
    EXPECT_EQ(start + 4, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer)); // both records hold theirs
    RunFrame([](CommandWriter&) {});
    EXPECT_EQ(start + 2, GpuHarness::LiveObjectCount(Gpu::ObjectKind::Buffer)); // the first frame's went
}

TEST_F(D3D11DeviceExecutorsTest, ConstantDataOfAPartRegisterIsPaddedWithZerosNotReadOn) {
    // 20 bytes of data followed by bytes that belong to something else.
    uint8_t bytes[32];
    for (uint8_t i = 0; i < 32; ++i) {
        bytes[i] = i < 20 ? static_cast<uint8_t>(i + 1) : 0xEE;
    }
    RunFrame([&](CommandWriter& writer) {
        RenderPackets::WriteSetConstantBufferData(writer, 0, 10, bytes, 20);
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    std::vector<uint8_t> bound;
    for (const Gpu::DrawRecord& draw : draws) {
        for (const Gpu::StageSnapshot& stage : draw.stages) {
            if (stage.constantData.size() > 10 && !stage.constantData[10].empty()) {
                bound = stage.constantData[10];
            }
        }
    }
    std::vector<uint8_t> expected(bytes, bytes + 20);
    expected.resize(32, 0);
    EXPECT_EQ(expected, bound);
}

TEST_F(D3D11DeviceExecutorsTest, OutOfRangePacketsAreIgnoredButStillDropTheirReference) {
    auto* object = new ExecutorTestObject();
    m_device.AddResource(object);
    object->AddRef(); // the stage-6 packet's reference
    object->AddRef(); // the slot-128 packet's reference
    object->AddRef(); // the target-slot-8 packet's reference
    RunFrame([object](CommandWriter& writer) {
        uint64_t* packet = RenderPackets::WriteSetShaderResource(writer, 6, 0, nullptr);
        packet[3] = reinterpret_cast<uintptr_t>(object);
        packet = RenderPackets::WriteSetShaderResource(writer, 4, 128, nullptr);
        packet[3] = reinterpret_cast<uintptr_t>(object);
        packet = RenderPackets::WriteSetRenderTarget(writer, 8, nullptr);
        packet[2] = reinterpret_cast<uintptr_t>(object);
        WriteRegister(writer, 300, 1.0f);
        RenderPackets::WriteSetViewTargets(writer, 4); // no display 4: nothing bound
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    });
    EXPECT_EQ(1, object->GetRefCount());
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_TRUE(draws[0].renderTargets.empty() || draws[0].renderTargets[0] == 0);
}

TEST_F(D3D11DeviceExecutorsTest, AMemoryDrawWithoutVerticesOrBufferDrawsNothing) {
    const float vertices[3 * 6] = {};
    RunFrame([&](CommandWriter& writer) {
        RenderPackets::WriteDrawUser(writer, 1, 3, 24, vertices); // no vertices for a point list
        RenderPackets::WriteDrawUser(writer, 4, 1, 0, vertices);  // no stride
    });
    EXPECT_EQ(1u, GpuHarness::Draws().size()); // the composition pass only
    GpuHarness::FailNext(GpuHarness::Fault::Buffer, 1, Gpu::Status::OutOfMemory);
    RunFrame([&](CommandWriter& writer) { RenderPackets::WriteDrawUser(writer, 4, 1, 24, vertices); });
    EXPECT_EQ(1u, GpuHarness::Draws().size());
}

TEST_F(D3D11DeviceExecutorsTest, AnIndexedMemoryDrawBindsBothBuffersAndTheNextDrawBindsAgain) {
    const float vertices[4 * 6] = {};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    RunFrame([&](CommandWriter& writer) {
        RenderPackets::WriteDrawIndexedUser(writer, 4, 2, 24, 4, indices, vertices);
        RenderPackets::WriteDrawIndexedUser(writer, 4, 2, 24, 4, indices, vertices);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(Gpu::Call::DrawIndexed, draws[0].call);
    EXPECT_EQ(6u, draws[0].arguments.indexCount);
    EXPECT_EQ(Gpu::Format::R16_Uint, draws[0].indexFormat);
    EXPECT_NE(0u, draws[0].indexBuffer);
    EXPECT_NE(draws[0].indexBuffer, draws[1].indexBuffer);
    EXPECT_NE(draws[0].vertexBuffers.at(0).buffer, draws[1].vertexBuffers.at(0).buffer);
}

} // namespace
} // namespace Vantor

namespace Vantor {
namespace {

int g_executorCallbackCalls = 0;
void CountExecutorCallback(const uint64_t*) {
    ++g_executorCallbackCalls;
}

TEST_F(D3D11DeviceExecutorsTest, ACallbackRunsAfterThePendingStateIsAppliedAndEverythingIsSentAgainAfterIt) {
    const int32_t slot = m_device.RegisterCallback(&CountExecutorCallback);
    ASSERT_GE(slot, 0);
    g_executorCallbackCalls = 0;
    RunFrame([slot](CommandWriter& writer) {
        RenderPackets::WriteDraw(writer, 4, 1, 0);
        RenderPackets::WriteSetBlend(writer, 0, BlendWord::kAdditive);
        RenderPackets::WriteCallback(writer, static_cast<uint32_t>(slot), nullptr, 0);
        RenderPackets::WriteDraw(writer, 4, 1, 0);
    });
    EXPECT_EQ(1, g_executorCallbackCalls);
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    std::vector<Gpu::Call> between;
    for (const Gpu::CallRecord& call : CallsBetween(draws[0].sequence, draws[1].sequence)) {
        between.push_back(call.call);
    }
    // The blend change is applied before the callback runs; after it every state goes out again.
    const auto blend = std::find(between.begin(), between.end(), Gpu::Call::SetBlendState);
    ASSERT_NE(between.end(), blend);
    EXPECT_EQ(2, std::count(between.begin(), between.end(), Gpu::Call::SetBlendState));
    EXPECT_EQ(1, std::count(between.begin(), between.end(), Gpu::Call::SetRasterizerState));
    EXPECT_EQ(1, std::count(between.begin(), between.end(), Gpu::Call::SetDepthStencilState));
    EXPECT_NE(draws[0].blendState, draws[1].blendState);
    EXPECT_EQ(draws[0].Stage(Gpu::ShaderStage::Vertex).constantBuffers, draws[1].Stage(Gpu::ShaderStage::Vertex).constantBuffers);
    m_device.ClearCallback(slot);
}


// A texture with a shader-resource and an unordered-access view, registered like the game's.
GpuTexture* MakeAccessTexture(D3D11Device& device) {
    auto* texture = new GpuTexture();
    TextureDesc desc;
    desc.width = 8;
    desc.height = 8;
    desc.formatCode = 1;
    desc.flags = TextureFlag::kUnorderedAccess;
    if (texture->Create(desc) != 0) {
        texture->Release();
        return nullptr;
    }
    device.AddResource(texture);
    return texture;
}

// The last call of a kind before a sequence number.
Gpu::CallRecord LastCallBefore(Gpu::Call kind, uint64_t sequence) {
    Gpu::CallRecord found;
    for (const Gpu::CallRecord& call : GpuHarness::CallsOf(kind)) {
        if (call.sequence < sequence) {
            found = call;
        }
    }
    return found;
}

TEST_F(D3D11DeviceExecutorsTest, AViewSelectorPicksOneOfTheObjectsThreeViews) {
    GpuTexture* texture = MakeAccessTexture(m_device);
    ASSERT_NE(nullptr, texture);
    const NativeTextureHolder* holder = texture->GetHolder();
    ASSERT_TRUE(holder->shaderResourceView && holder->unorderedAccessView);
    const Gpu::ObjectId resource = holder->shaderResourceView->Id();
    RunFrame([&](CommandWriter& writer) {
        RenderPackets::WriteSetShaderResourcePart(writer, 4, 0, 1, texture); // its shader-resource view
        RenderPackets::WriteSetShaderResourcePart(writer, 4, 1, 0, texture); // the texture: no resource view
        RenderPackets::WriteSetShaderResourcePart(writer, 4, 2, 2, texture); // an access view: no resource view
        RenderPackets::WriteSetShaderResourcePart(writer, 4, 3, 1, texture);
        RenderPackets::WriteSetShaderResourcePart(writer, 4, 3, 3, texture); // no fourth view: null
        RenderPackets::WriteSetShaderResourceNativePart(writer, 4, 4, holder->shaderResourceView.Get());
        RenderPackets::WriteDraw(writer, 4, 1, 0);
        const uint32_t values[4] = {1, 2, 3, 4};
        RenderPackets::WriteClearUavUintPart(writer, texture, 1, values); // not an access view
        RenderPackets::WriteClearUavUintPart(writer, texture, 2, values);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ((std::vector<Gpu::ObjectId>{resource, 0, 0, 0, resource}),
              draws[0].Stage(Gpu::ShaderStage::Pixel).shaderResources);
    const auto clears = GpuHarness::CallsOf(Gpu::Call::ClearUnorderedAccessViewUint);
    ASSERT_EQ(1u, clears.size());
    EXPECT_EQ(holder->unorderedAccessView->Id(), clears[0].objects[0]);
    EXPECT_EQ(1, texture->GetRefCount()); // every packet's reference was dropped
    texture->Release();
}

TEST_F(D3D11DeviceExecutorsTest, InitialCountersAreKeptPerSlotAndSentWithTheirViews) {
    GpuTexture* texture = MakeAccessTexture(m_device);
    ASSERT_NE(nullptr, texture);
    Gpu::UnorderedAccessView* view = texture->GetHolder()->unorderedAccessView.Get();
    ASSERT_NE(nullptr, view);
    RunFrame([&](CommandWriter& writer) {
        RenderPackets::WriteSetViewTargets(writer, 0);
        // Pixel stage: slot 0 starts at 5, slot 1 keeps its counter.
        RenderPackets::WriteSetUavPart(writer, 4, 0, 2, texture, 5);
        RenderPackets::WriteSetUav(writer, 4, 1, texture);
        RenderPackets::WriteDraw(writer, 4, 1, 0);
        // Compute stage: a native view starting at 7, then the selected view starting at 9.
        RenderPackets::WriteSetUavNativeCount(writer, 5, 0, view, 7);
        RenderPackets::WriteSetUavPart(writer, 5, 1, 2, texture, 9);
        RenderPackets::WriteDispatch(writer, 1, 1, 1);
    });
    const std::vector<Gpu::DrawRecord> draws = GpuHarness::Draws();
    ASSERT_GE(draws.size(), 2u);
    // The draw: the views follow the one scene target, with their counters and the depth view.
    const Gpu::CallRecord pixel = LastCallBefore(Gpu::Call::SetRenderTargetsAndUnorderedAccessViews, draws[0].sequence);
    // New targets: all seven slots after the one target are sent again.
    ASSERT_EQ(10u, pixel.values.size());
    EXPECT_EQ(1, pixel.values[0]); // one target
    EXPECT_EQ(1, pixel.values[1]); // the views start after it
    EXPECT_EQ(7, pixel.values[2]);
    EXPECT_EQ(5, pixel.values[3]);
    for (size_t i = 4; i < pixel.values.size(); ++i) {
        EXPECT_EQ(static_cast<int64_t>(GE::PipelineState::kKeepCounter), pixel.values[i]) << i;
    }
    EXPECT_NE(0u, pixel.objects[1]); // the depth view stays bound
    EXPECT_EQ(draws[0].depthStencilView, pixel.objects[1]);
    // The dispatch.
    const Gpu::CallRecord compute = LastCallBefore(Gpu::Call::SetComputeUnorderedAccessViews, draws[1].sequence);
    ASSERT_EQ(4u, compute.values.size());
    EXPECT_EQ(0, compute.values[0]);
    EXPECT_EQ(2, compute.values[1]);
    EXPECT_EQ(7, compute.values[2]);
    EXPECT_EQ(9, compute.values[3]);
    EXPECT_EQ(9u, view->Counter()); // the stand-in's view took the last counter it was bound with
    EXPECT_EQ(1, texture->GetRefCount());
    texture->Release();
}

} // namespace
} // namespace Vantor
