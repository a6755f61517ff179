#include "engine/graphics/D3D11Device.h"

#include "engine/graphics/BlockHeap.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/RenderCommandContext.h"
#include "engine/graphics/ShaderPackTestSupport.h"

#include "platform/gpu/Harness.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace GpuHarness = Platform::Gpu::Harness;
using Platform::Os::Harness::ManualClock;
using Platform::Os::Harness::ScopedClock;

// Any non-null value names a window for the gpu layer.
void* const kWindow = reinterpret_cast<void*>(0x10000);

DisplaySettings WindowedSettings(float updateRate = 60.0f, float renderRate = 60.0f) {
    DisplaySettings settings;
    settings.updateRate = updateRate;
    settings.renderRate = renderRate;
    settings.fullScreenMode = 0;
    settings.displays[0] = DisplayMode{1280, 720, 0.0f};
    return settings;
}

class D3D11DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { GpuHarness::Reset(); }
    void TearDown() override {
        m_device.Shutdown();
        GpuHarness::Reset();
    }

    // Created, configured and started with one window.
    void StartDevice(const DisplaySettings& settings) {
        ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
        m_device.SetPresentSettings(settings);
        m_device.SetWindow(0, kWindow);
        ASSERT_EQ(0, m_device.Initialize());
    }

    D3D11Device m_device;
};

TEST_F(D3D11DeviceTest, CreateListsTheModesFrom800x600AndTakesTheDesktopMode) {
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    const std::vector<DisplayMode>& modes = m_device.GetDisplayModes();
    ASSERT_EQ(5u, modes.size()); // 640 x 480 is left out
    EXPECT_EQ(800, modes[0].width);
    EXPECT_EQ(600, modes[0].height);
    EXPECT_FLOAT_EQ(60.0f, modes[0].refreshRate);
    EXPECT_EQ(1920, modes[4].width);
    EXPECT_EQ(1920, m_device.GetDesktopMode().width);
    EXPECT_EQ(1080, m_device.GetDesktopMode().height);
    EXPECT_FLOAT_EQ(60.0f, m_device.GetDesktopMode().refreshRate);
    EXPECT_EQ(1920, m_device.GetCurrentPresentSettings().displays[0].width);
    EXPECT_EQ(static_cast<int32_t>(Gpu::FeatureLevel::Level11_0), m_device.GetDeviceInfo()->featureLevel);
    EXPECT_NE(nullptr, m_device.GetDeviceInfo()->device);
}

struct CreateFailureCase {
    const char* name;
    void (*arrange)(DeviceCreateParams& params);
    int32_t code;
};

class D3D11DeviceCreateFailureTest : public D3D11DeviceTest, public ::testing::WithParamInterface<CreateFailureCase> {};

TEST_P(D3D11DeviceCreateFailureTest, ReturnsTheDeviceErrorCode) {
    DeviceCreateParams params;
    GetParam().arrange(params);
    EXPECT_EQ(GetParam().code, m_device.Create(params));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, D3D11DeviceCreateFailureTest,
    ::testing::Values(CreateFailureCase{"NoFactory",
                                        [](DeviceCreateParams&) {
                                            GpuHarness::FailNext(GpuHarness::Fault::Factory, 1, Gpu::Status::Fail);
                                        },
                                        -196614},
                      CreateFailureCase{"NoDevice",
                                        [](DeviceCreateParams&) {
                                            GpuHarness::FailNext(GpuHarness::Fault::Device, 1, Gpu::Status::Fail);
                                        },
                                        -196609},
                      CreateFailureCase{
                          "Level10_1",
                          [](DeviceCreateParams&) { GpuHarness::SetMaxFeatureLevel(Gpu::FeatureLevel::Level10_1); },
                          -196613},
                      CreateFailureCase{"NoSuchAdapter", [](DeviceCreateParams& p) { p.adapter = 3; }, -1}),
    [](const ::testing::TestParamInfo<CreateFailureCase>& info) { return info.param.name; });

TEST_F(D3D11DeviceTest, CreateBindsTheDevicesExecutorsIntoTheExecuteTable) {
    EXPECT_FALSE(m_device.HasExecuteHandler(60));
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    for (int32_t opcode : {60, 61, 62, 63, 64, 78}) {
        EXPECT_TRUE(m_device.HasExecuteHandler(opcode)) << opcode;
    }
    for (int32_t opcode = 4; opcode <= 77; ++opcode) {
        EXPECT_TRUE(m_device.HasExecuteHandler(opcode)) << opcode;
    }
}

TEST_F(D3D11DeviceTest, ReferenceDeviceStillListsTheAdaptersModes) {
    DeviceCreateParams params;
    params.deviceType = 1;
    ASSERT_EQ(0, m_device.Create(params));
    EXPECT_EQ(5u, m_device.GetDisplayModes().size());
}

TEST_F(D3D11DeviceTest, CreateFillsTheCapsFromTheFeatureLevelAndTheAdapter) {
    DeviceCreateParams params;
    params.deviceType = 1;
    ASSERT_EQ(0, m_device.Create(params));
    const DeviceCaps* caps = m_device.GetCaps();
    EXPECT_EQ(1, caps->deviceType);
    EXPECT_EQ(5, caps->vertexShaderMajor);
    EXPECT_EQ(0, caps->vertexShaderMinor);
    EXPECT_EQ(5, caps->pixelShaderMajor);
    EXPECT_EQ(0, caps->pixelShaderMinor);
    EXPECT_EQ(16384, caps->maxTextureWidth);
    EXPECT_EQ(16384, caps->maxTextureHeight);
    EXPECT_EQ(1, caps->outputCount);
    EXPECT_EQ(1, caps->instancing);
    EXPECT_EQ(1, caps->separateAlphaBlend);
    EXPECT_EQ(5, m_device.GetDisplayModeCount());
    EXPECT_EQ(800, m_device.GetDisplayMode(0)->width);
}

TEST_F(D3D11DeviceTest, SettingsAreClampedIntoTheirRanges) {
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    DisplaySettings settings = WindowedSettings(30.0f, 60.0f);
    settings.antiAliasingSamples = 0;
    settings.antiAliasingQuality = 3;
    settings.vsyncThreshold = 150;
    settings.gammaBias = 2.0f;
    settings.displayCount = 0;
    settings.displays[0] = DisplayMode{0, 0, 75.0f};
    m_device.SetPresentSettings(settings);
    DisplaySettings out;
    m_device.GetPresentSettings(&out);
    EXPECT_FLOAT_EQ(30.0f, out.renderRate); // not above the update rate
    EXPECT_EQ(1, out.antiAliasingSamples);
    EXPECT_EQ(0, out.antiAliasingQuality);
    EXPECT_EQ(100, out.vsyncThreshold);
    EXPECT_FLOAT_EQ(1.2f, out.gammaBias);
    EXPECT_EQ(1, out.displayCount);
    EXPECT_EQ(1, out.displays[0].width);
    EXPECT_EQ(1, out.displays[0].height);
    EXPECT_FLOAT_EQ(60.0f, out.displays[0].refreshRate);     // windowed: the desktop refresh
    EXPECT_EQ(out.displays[0].width, out.displays[3].width); // empty displays copy display 0

    settings.antiAliasingSamples = 32;
    settings.antiAliasingQuality = 8;
    settings.vsyncThreshold = -5;
    settings.gammaBias = 0.5f;
    settings.displayCount = 9;
    m_device.SetPresentSettings(settings);
    m_device.GetPresentSettings(&out);
    EXPECT_EQ(16, out.antiAliasingSamples);
    EXPECT_EQ(8, out.antiAliasingQuality);
    EXPECT_EQ(0, out.vsyncThreshold);
    EXPECT_FLOAT_EQ(0.8f, out.gammaBias);
    EXPECT_EQ(4, out.displayCount);
}

TEST_F(D3D11DeviceTest, MultiDisplayUsesTheAdaptersOutputCount) {
    DeviceCreateParams params;
    params.flags = static_cast<uint32_t>(DeviceCreateFlag::MultiDisplay);
    ASSERT_EQ(0, m_device.Create(params));
    DisplaySettings settings = WindowedSettings();
    settings.displayCount = 3;
    m_device.SetPresentSettings(settings);
    EXPECT_EQ(1, m_device.GetCurrentPresentSettings().displayCount);
}

TEST_F(D3D11DeviceTest, ExclusiveFullScreenTakesTheClosestListedMode) {
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    DisplaySettings settings = WindowedSettings();
    settings.fullScreenMode = 1;
    settings.displays[0] = DisplayMode{1270, 790, 75.0f};
    m_device.SetPresentSettings(settings);
    const DisplayMode& mode = m_device.GetCurrentPresentSettings().displays[0];
    EXPECT_EQ(1280, mode.width);
    EXPECT_EQ(800, mode.height);
    EXPECT_FLOAT_EQ(60.0f, mode.refreshRate); // no listed mode has 75 Hz: the desktop's

    const DisplayMode closest = m_device.FindClosestDisplayMode(1280, 720, 60.0f);
    EXPECT_EQ(720, closest.height);
}

struct PacingCase {
    float updateRate;
    float renderRate;
    int32_t vsync;
    int32_t steps;
    int32_t syncInterval;
    float frameInterval;
};

class D3D11DevicePacingSettingsTest : public D3D11DeviceTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(D3D11DevicePacingSettingsTest, RatesGiveStepsSyncIntervalAndFrameInterval) {
    const PacingCase& c = GetParam();
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    DisplaySettings settings = WindowedSettings(c.updateRate, c.renderRate);
    settings.vsync = c.vsync;
    m_device.SetPresentSettings(settings);
    EXPECT_EQ(c.steps, m_device.SubStepCount());
    EXPECT_EQ(0, m_device.SubStepIndex());
    EXPECT_EQ(c.syncInterval, m_device.GetSyncInterval());
    EXPECT_FLOAT_EQ(c.frameInterval, m_device.GetFrameInterval());
}

INSTANTIATE_TEST_SUITE_P(Rates, D3D11DevicePacingSettingsTest,
                         ::testing::Values(PacingCase{60, 60, 1, 1, 1, 1.0f / 60.0f},
                                           PacingCase{60, 30, 1, 2, 1, 1.0f / 30.0f},
                                           PacingCase{60, 45, 1, 1, 1, 1.0f / 60.0f},
                                           PacingCase{59.94f, 59.94f, 1, 1, 0, 1.0f / 59.94f},
                                           PacingCase{144, 144, 1, 1, 0, 1.0f / 144.0f},
                                           PacingCase{60, 60, 0, 1, 0, 1.0f / 60.0f}, PacingCase{0, 0, 1, 1, 0, 0.0f}));

TEST_F(D3D11DeviceTest, AChangeOfScalingModeAloneIsNotStored) {
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    DisplaySettings settings = WindowedSettings();
    settings.scalingMode = 1;
    m_device.SetPresentSettings(settings);
    settings.scalingMode = 2;
    EXPECT_EQ(0, m_device.SetPresentSettings(settings));
    EXPECT_EQ(1, m_device.GetCurrentPresentSettings().scalingMode);
}

TEST_F(D3D11DeviceTest, StartMakesASwapChainAndTargetsPerWindow) {
    StartDevice(WindowedSettings());
    EXPECT_EQ(D3D11Device::State::Running, m_device.GetState());
    ASSERT_NE(nullptr, m_device.GetSwapChain(0));
    EXPECT_NE(nullptr, m_device.GetDisplayColorTarget(0));
    EXPECT_NE(nullptr, m_device.GetDisplayDepthTarget(0));
    EXPECT_EQ(nullptr, m_device.GetDisplayColorTarget(1));
    EXPECT_EQ(nullptr, m_device.GetDisplayColorTarget(7));
    Gpu::SwapChainDesc desc;
    m_device.GetSwapChain(0)->GetDesc(&desc);
    EXPECT_EQ(1280u, desc.bufferDesc.width);
    EXPECT_EQ(720u, desc.bufferDesc.height);
    EXPECT_EQ(1, desc.windowed);
    EXPECT_EQ(0u, desc.bufferDesc.refreshRate.numerator);
    EXPECT_EQ(2u, desc.bufferCount);
    EXPECT_EQ(m_device.GetDisplayColorTarget(0), m_device.GetDeviceInfo()->colourTargets[0]);
}

TEST_F(D3D11DeviceTest, TheCreatorsWorkOnTheDevicesNativeDeviceUntilShutdown) {
    StartDevice(WindowedSettings());
    const NativeDevice native = CurrentNativeDevice();
    EXPECT_EQ(m_device.GetDeviceInfo()->device, native.device);
    EXPECT_EQ(m_device.GetDeviceInfo()->context, native.context);
    EXPECT_EQ(1280u, native.backBufferWidth);
    EXPECT_EQ(720u, native.backBufferHeight);
    BufferDescription description;
    description.byteSize = 64;
    Gpu::Ref<Gpu::Buffer> buffer;
    EXPECT_EQ(0, CreateD3DVertexBuffer(description, buffer.Put()));
    m_device.Shutdown();
    EXPECT_EQ(nullptr, CurrentNativeDevice().device);
    EXPECT_EQ(-3, CreateD3DVertexBuffer(description, buffer.Put()));
}

TEST_F(D3D11DeviceTest, TheTimestampRingGivesTheGpuTimeOfAnEarlierFrame) {
    for (const auto& [bufferCount, slots] : {std::pair{3, 5}, std::pair{14, 16}, std::pair{30, 16}}) {
        DeviceCreateParams params;
        params.bufferCount = bufferCount;
        ASSERT_EQ(0, m_device.Create(params));
        m_device.SetPresentSettings(WindowedSettings());
        m_device.SetWindow(0, kWindow);
        ASSERT_EQ(0, m_device.Initialize());
        EXPECT_EQ(slots, m_device.GetTimestampSlotCount()) << bufferCount;
        m_device.Shutdown();
    }

    DeviceCreateParams params;
    params.bufferCount = 3;
    ASSERT_EQ(0, m_device.Create(params));
    m_device.SetPresentSettings(WindowedSettings());
    m_device.SetWindow(0, kWindow);
    ASSERT_EQ(0, m_device.Initialize());
    GpuHarness::SetTimestampFrequency(1000);
    GpuHarness::SetGpuTimestampStep(4); // start and end of a frame lie 4 ticks apart: 4 ms
    for (int frame = 0; frame < 4; ++frame) {
        m_device.ExecuteFrame();
        EXPECT_FLOAT_EQ(0.0f, m_device.GetGpuFrameTime()) << frame; // no slot measured yet
    }
    m_device.ExecuteFrame(); // reads the first frame's slot
    EXPECT_FLOAT_EQ(0.004f, m_device.GetGpuFrameTime());
    GpuHarness::SetTimestampDisjoint(true);
    for (int frame = 0; frame < 5; ++frame) {
        m_device.ExecuteFrame();
    }
    EXPECT_FLOAT_EQ(0.0f, m_device.GetGpuFrameTime());
    GpuHarness::SetTimestampDisjoint(false);
    GpuHarness::SetTimestampFrequency(0);
    for (int frame = 0; frame < 5; ++frame) {
        m_device.ExecuteFrame();
    }
    EXPECT_FLOAT_EQ(0.0f, m_device.GetGpuFrameTime()); // a zero frequency measures nothing
}

TEST_F(D3D11DeviceTest, ExecuteFrameRunsItsStepsInOrder) {
    StartDevice(WindowedSettings());
    GpuHarness::ClearLogs();
    m_device.ExecuteFrame();
    std::vector<Gpu::Call> order;
    for (const Gpu::CallRecord& record : GpuHarness::Calls()) {
        if (record.call == Gpu::Call::ClearState || record.call == Gpu::Call::GetData ||
            record.call == Gpu::Call::Begin || record.call == Gpu::Call::End ||
            record.call == Gpu::Call::SetRenderTargets) {
            order.push_back(record.call);
        }
    }
    // Clear, read the slot the cursor reached, time this frame, the composition pass's targets,
    // bind display 0, end the timing.
    const std::vector<Gpu::Call> expected = {Gpu::Call::ClearState,       Gpu::Call::GetData, Gpu::Call::Begin,
                                             Gpu::Call::End,              Gpu::Call::SetRenderTargets,
                                             Gpu::Call::SetRenderTargets, Gpu::Call::End,     Gpu::Call::End};
    EXPECT_EQ(expected, order);
    const auto targets = GpuHarness::CallsOf(Gpu::Call::SetRenderTargets);
    ASSERT_FALSE(targets.empty());
    ASSERT_EQ(2u, targets.back().objects.size());
    EXPECT_EQ(0u, targets.back().objects[1]); // no depth view
}

TEST_F(D3D11DeviceTest, ALateFrameRecordsNoCompositionAndDropsItsReferences) {
    ManualClock time;
    ScopedClock scope(time);
    DisplaySettings settings = WindowedSettings();
    settings.dropFrameCount = 2;
    StartDevice(settings);
    m_device.EndSubStep(0.0f);
    time.AdvanceMilliseconds(40);
    m_device.EndSubStep(0.0f);
    ASSERT_GT(m_device.GetLateness(), m_device.GetLatenessThreshold());
    GpuHarness::ClearLogs();
    const int32_t references = m_device.GetSceneTexture(0)->GetRefCount();
    m_device.ExecuteFrame();
    EXPECT_EQ(0u, m_device.GetCompositionWriter().BlockCount());
    EXPECT_EQ(references, m_device.GetSceneTexture(0)->GetRefCount());
    EXPECT_EQ(0u, GpuHarness::CountCalls(Gpu::Call::Draw));
    m_device.EndSubStep(0.0f);
    EXPECT_TRUE(GpuHarness::Presents().empty());
}

TEST_F(D3D11DeviceTest, RegisterMapsFollowTheLayoutsAndOversizedLayoutsAreRefused) {
    DeviceCreateParams params;
    for (int k = 0; k < 4; ++k) {
        params.vertexConstantBuffers[k].size = 64;
    }
    params.pixelConstantBuffers[1].size = 10;
    ASSERT_EQ(0, m_device.Create(params));
    const D3D11Device::RegisterMap& vertex = m_device.GetVertexRegisterMap();
    for (const auto& [reg, buffer] : {std::pair{0, 0}, std::pair{63, 0}, std::pair{64, 1}, std::pair{127, 1},
                                      std::pair{128, 2}, std::pair{255, 3}}) {
        EXPECT_EQ(buffer, vertex.bufferOf[reg]) << reg;
    }
    EXPECT_EQ(192, vertex.start[3]);
    EXPECT_EQ(64, vertex.length[3]);
    EXPECT_EQ(256, vertex.start[4]);
    EXPECT_EQ(0, vertex.length[4]);
    EXPECT_EQ(0, m_device.GetPixelRegisterMap().start[1]);
    EXPECT_EQ(1, m_device.GetPixelRegisterMap().bufferOf[9]);
    m_device.Shutdown();

    params.pixelConstantBuffers[2].size = 247; // 257 registers
    EXPECT_EQ(-3, m_device.Create(params));
}

TEST_F(D3D11DeviceTest, AnAttachedDeviceIsUsedAsGivenAndNeverReset) {
    Gpu::Ref<Gpu::Device> host;
    Gpu::Ref<Gpu::DeviceContext> hostContext;
    ASSERT_EQ(Gpu::Status::Ok, Gpu::CreateDevice(nullptr, Gpu::DriverType::Hardware, 0, nullptr, 0, Gpu::kSdkVersion,
                                                 host.Put(), nullptr, hostContext.Put()));
    DeviceCreateParams params;
    params.flags = static_cast<uint32_t>(DeviceCreateFlag::AttachedDevice);
    EXPECT_EQ(DeviceError::kNoDirectX11, m_device.Create(params)); // nothing attached
    m_device.AttachDevice(host.Get(), hostContext.Get());
    EXPECT_EQ(host.Get(), m_device.GetDeviceInfo()->device);
    GpuHarness::FailNext(GpuHarness::Fault::InterfaceQuery, 1, Gpu::Status::NoInterface);
    EXPECT_EQ(DeviceError::kNoDirectX11, m_device.Create(params));
    ASSERT_EQ(0, m_device.Create(params));
    EXPECT_EQ(host.Get(), CurrentNativeDevice().device);
    EXPECT_EQ(5u, m_device.GetDisplayModes().size());
    EXPECT_EQ(0, m_device.IsResetReady());
    m_device.Shutdown();
    EXPECT_EQ(nullptr, CurrentNativeDevice().device);
}

// The opcodes of the packets of a writer's first block, in order.
std::vector<uint32_t> CompositionOpcodes(const FixedCommandWriter& writer, std::vector<const uint64_t*>* packets) {
    std::vector<uint32_t> opcodes;
    if (writer.BlockCount() == 0) {
        return opcodes;
    }
    for (const uint64_t* packet = writer.BlocksBegin()->start; packet < writer.PacketPosition();) {
        const uint32_t opcode = PacketOpcodeOf(*packet);
        opcodes.push_back(opcode);
        if (packets != nullptr) {
            packets->push_back(packet);
        }
        if (opcode == static_cast<uint32_t>(PacketOpcode::EndBlock) || PacketLengthOf(*packet) == 0) {
            break;
        }
        packet += PacketLengthOf(*packet);
    }
    return opcodes;
}

TEST_F(D3D11DeviceTest, EachDisplayDrawsIntoASceneTargetThatTheCompositionPassBringsToItsBackBuffer) {
    DisplaySettings settings = WindowedSettings();
    settings.displayCount = 2;
    settings.displays[1] = DisplayMode{800, 600, 60.0f};
    settings.gammaBias = 1.125f;
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    m_device.SetPresentSettings(settings);
    m_device.SetWindow(0, kWindow);
    m_device.SetWindow(1, reinterpret_cast<void*>(0x20000));
    ASSERT_EQ(0, m_device.Initialize());

    for (int32_t display = 0; display < 2; ++display) {
        ASSERT_NE(nullptr, m_device.GetSceneView(display));
        EXPECT_NE(m_device.GetColourRecord(display).renderTarget, m_device.GetDisplayColorTarget(display));
        EXPECT_EQ(m_device.GetSceneView(display)->GetHolder()->renderTargetView.Get(),
                  m_device.GetDisplayColorTarget(display));
        EXPECT_EQ(m_device.GetDisplayColorTarget(display), m_device.GetDeviceInfo()->colourTargets[display]);
        EXPECT_EQ(1280u, m_device.GetSceneTexture(display)->GetDesc().width); // display 0's back buffer
    }
    EXPECT_EQ(nullptr, m_device.GetSceneView(2));
    ASSERT_NE(nullptr, m_device.GetCompositionSampler());

    m_device.RecordCompositionPass();
    const FixedCommandWriter& writer = m_device.GetCompositionWriter();
    ASSERT_EQ(1u, writer.BlockCount());
    EXPECT_EQ(0xFFFFFFFFu, writer.BlocksBegin()->key);
    std::vector<const uint64_t*> packets;
    const std::vector<uint32_t> opcodes = CompositionOpcodes(writer, &packets);
    // The Skip packet aligns the rectangle's inline vertices.
    const std::vector<uint32_t> perDisplay = {0x41, 0x42, 0x06, 0x2E, 0x38, 0x00, 0x24};
    std::vector<uint32_t> expected = {0x10, 0x11, 0x1C, 0x43, 0x33};
    for (int display = 0; display < 2; ++display) {
        expected.insert(expected.end(), perDisplay.begin(), perDisplay.end());
    }
    expected.push_back(0x01);
    ASSERT_EQ(expected, opcodes);
    EXPECT_EQ(0x01220122u, static_cast<uint32_t>(packets[2][2]));
    EXPECT_EQ(reinterpret_cast<uint64_t>(m_device.GetCompositionSampler()), packets[3][3]);
    float gamma[4];
    std::memcpy(gamma, &packets[4][4], sizeof(gamma));
    EXPECT_FLOAT_EQ(1.125f, gamma[0]);
    EXPECT_FLOAT_EQ(1.0f, gamma[3]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(&m_device.GetColourRecord(1)), packets[12][2]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(&m_device.GetDepthRecord(1)), packets[13][1]);
    float matrix[16];
    std::memcpy(matrix, &packets[15][4], sizeof(matrix));
    EXPECT_FLOAT_EQ(2.0f / 800.0f, matrix[0]);
    EXPECT_FLOAT_EQ(-1.0f, matrix[3]);
    EXPECT_FLOAT_EQ(-2.0f / 600.0f, matrix[5]);
    EXPECT_EQ(reinterpret_cast<uint64_t>(m_device.GetSceneTexture(1)), packets[16][3]);
    const size_t twoDisplayWords = static_cast<size_t>(writer.PacketPosition() - writer.PacketBase());

    // Four displays fit the writer's 2,048 bytes.
    const size_t perDisplayWords = static_cast<size_t>(packets[12] - packets[5]);
    EXPECT_LE((twoDisplayWords + 2 * perDisplayWords) * 8, D3D11Device::kCompositionPacketBytes);

    // Executing the frame runs the pass and drops the references its packets held.
    const int32_t before = m_device.GetSceneTexture(0)->GetRefCount();
    m_device.ExecuteFrame();
    EXPECT_EQ(before, m_device.GetSceneTexture(0)->GetRefCount());
    EXPECT_EQ(0u, m_device.GetCompositionWriter().BlockCount());
}

TEST_F(D3D11DeviceTest, FourDisplaysOfCompositionFitTheWriter) {
    DisplaySettings settings = WindowedSettings();
    settings.displayCount = 4;
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    m_device.SetPresentSettings(settings);
    for (int32_t display = 0; display < 4; ++display) {
        m_device.SetWindow(display, reinterpret_cast<void*>(0x10000 * (display + 1)));
    }
    ASSERT_EQ(0, m_device.Initialize());
    m_device.RecordCompositionPass();
    const FixedCommandWriter& writer = m_device.GetCompositionWriter();
    EXPECT_EQ(5u + 4 * 7 + 1, CompositionOpcodes(writer, nullptr).size());
    EXPECT_LE(static_cast<size_t>(writer.PacketPosition() - writer.PacketBase()) * 8,
              D3D11Device::kCompositionPacketBytes);
}

TEST_F(D3D11DeviceTest, PresentPacesEachRenderedFrameToTheFrameInterval) {
    ManualClock time;
    ScopedClock scope(time);
    StartDevice(WindowedSettings());
    const int64_t start = Platform::Os::QueryPerformanceCounter();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0, m_device.EndSubStep(1.0f / 60.0f));
    }
    const int64_t elapsed = Platform::Os::QueryPerformanceCounter() - start;
    EXPECT_GE(elapsed, 3 * 166666);
    EXPECT_LT(elapsed, 3 * 166666 + 100);
    const auto presents = GpuHarness::Presents();
    ASSERT_EQ(3u, presents.size());
    EXPECT_EQ(1u, presents[0].syncInterval);
}

TEST_F(D3D11DeviceTest, SubStepsWaitForTheUpdatePeriodAndPresentOnTheLast) {
    ManualClock time;
    ScopedClock scope(time);
    StartDevice(WindowedSettings(60.0f, 30.0f));
    const int64_t start = Platform::Os::QueryPerformanceCounter();
    EXPECT_EQ(0, m_device.SubStepIndex());
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(1, m_device.SubStepIndex());
    EXPECT_TRUE(GpuHarness::Presents().empty());
    EXPECT_GE(Platform::Os::QueryPerformanceCounter() - start, 166666);
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(0, m_device.SubStepIndex());
    EXPECT_EQ(1u, GpuHarness::Presents().size());
    EXPECT_GE(Platform::Os::QueryPerformanceCounter() - start, 333333);
}

TEST_F(D3D11DeviceTest, HighestPossibleRateNeverWaits) {
    ManualClock time;
    ScopedClock scope(time);
    StartDevice(WindowedSettings(0.0f, 0.0f));
    const uint64_t slept = time.TotalSleptMilliseconds();
    const int64_t start = Platform::Os::QueryPerformanceCounter();
    for (int i = 0; i < 5; ++i) {
        m_device.EndSubStep(0.0f);
    }
    EXPECT_EQ(start, Platform::Os::QueryPerformanceCounter());
    EXPECT_EQ(slept, time.TotalSleptMilliseconds());
    EXPECT_EQ(5u, GpuHarness::Presents().size());
}

TEST_F(D3D11DeviceTest, LateFramesBuildADebtThatSkipsPresentsUntilPaid) {
    ManualClock time;
    ScopedClock scope(time);
    DisplaySettings settings = WindowedSettings();
    settings.dropFrameCount = 2;
    StartDevice(settings);

    m_device.EndSubStep(0.0f); // on time
    EXPECT_FLOAT_EQ(0.0f, m_device.GetLateness());
    time.AdvanceMilliseconds(40); // this frame ends 23 ms late
    m_device.EndSubStep(0.0f);
    EXPECT_GT(m_device.GetLateness(), m_device.GetLatenessThreshold());
    EXPECT_EQ(1, m_device.GetDropState());
    EXPECT_EQ(2u, GpuHarness::Presents().size());

    // While in debt: the frame's commands are not executed, nothing is presented and nothing
    // waits; the context is still cleared and display 0's target bound.
    const size_t clears = GpuHarness::CountCalls(Gpu::Call::ClearState);
    m_device.ExecuteFrame();
    EXPECT_EQ(clears + 1, GpuHarness::CountCalls(Gpu::Call::ClearState));
    const int64_t before = Platform::Os::QueryPerformanceCounter();
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(before, Platform::Os::QueryPerformanceCounter());
    EXPECT_EQ(2u, GpuHarness::Presents().size());
    EXPECT_EQ(1, m_device.GetDropCount());

    // Paid back: presents again.
    m_device.EndSubStep(0.0f);
    EXPECT_LE(m_device.GetLateness(), m_device.GetLatenessThreshold());
    EXPECT_EQ(3u, GpuHarness::Presents().size());
}

TEST_F(D3D11DeviceTest, TheDropLimitClearsTheDebt) {
    ManualClock time;
    ScopedClock scope(time);
    DisplaySettings settings = WindowedSettings();
    settings.dropFrameCount = 1;
    StartDevice(settings);
    m_device.EndSubStep(0.0f);
    time.AdvanceMilliseconds(100);
    m_device.EndSubStep(0.0f);
    ASSERT_GT(m_device.GetLateness(), m_device.GetLatenessThreshold());
    m_device.EndSubStep(0.0f); // the one frame allowed to drop
    EXPECT_EQ(2, m_device.GetDropState());
    EXPECT_EQ(0, m_device.GetDropCount());
    EXPECT_FLOAT_EQ(0.0f, m_device.GetLateness());
}

TEST_F(D3D11DeviceTest, WithoutDropFramesLatenessNeverGrows) {
    ManualClock time;
    ScopedClock scope(time);
    StartDevice(WindowedSettings());
    time.AdvanceMilliseconds(100);
    m_device.EndSubStep(0.0f);
    EXPECT_FLOAT_EQ(0.0f, m_device.GetLateness());
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(2u, GpuHarness::Presents().size());
}

TEST_F(D3D11DeviceTest, AFailedPresentIsReported) {
    StartDevice(WindowedSettings(0.0f, 0.0f));
    GpuHarness::QueuePresentResults({Gpu::Status::DeviceRemoved});
    EXPECT_EQ(1, m_device.EndSubStep(0.0f));
    EXPECT_EQ(0, m_device.EndSubStep(0.0f));
}

TEST_F(D3D11DeviceTest, ModeChangeAsksForAResetThatResizesTheSwapChain) {
    StartDevice(WindowedSettings());
    EXPECT_EQ(0, m_device.IsResetReady());
    DisplaySettings settings = WindowedSettings();
    settings.displays[0] = DisplayMode{1024, 768, 0.0f};
    EXPECT_EQ(1, m_device.SetPresentSettings(settings));
    EXPECT_EQ(D3D11Device::State::ResetPending, m_device.GetState());
    EXPECT_EQ(1, m_device.IsResetReady());

    m_device.Lock();
    EXPECT_EQ(0, m_device.Reset());
    m_device.Unlock();
    EXPECT_EQ(D3D11Device::State::ResetDone, m_device.GetState());
    const auto resizes = GpuHarness::CallsOf(Gpu::Call::ResizeBuffers);
    ASSERT_EQ(1u, resizes.size());
    EXPECT_EQ(1024, resizes[0].values[1]);
    EXPECT_EQ(768, resizes[0].values[2]);
    EXPECT_NE(nullptr, m_device.GetDisplayColorTarget(0));

    m_device.EndSubStep(0.0f); // the end of the next rendered frame
    EXPECT_EQ(D3D11Device::State::Running, m_device.GetState());
    EXPECT_EQ(0, m_device.IsResetReady());
}

TEST_F(D3D11DeviceTest, ALostDeviceIsResetOnlyForAPendingModeChangeOnceItCanPresent) {
    StartDevice(WindowedSettings());
    GpuHarness::SetPresentResult(Gpu::Status::DeviceRemoved);
    EXPECT_EQ(1, m_device.IsDeviceLost());
    EXPECT_EQ(0, m_device.IsResetReady()); // nothing asked for a reset
    DisplaySettings settings = WindowedSettings();
    settings.displays[0] = DisplayMode{1024, 768, 0.0f};
    ASSERT_EQ(1, m_device.SetPresentSettings(settings));
    EXPECT_EQ(0, m_device.IsResetReady()); // pending, but no display can present yet
    GpuHarness::SetPresentResult(Gpu::Status::Occluded);
    EXPECT_EQ(0, m_device.IsDeviceLost()); // an occluded window is not lost
    EXPECT_EQ(1, m_device.IsResetReady());
    GpuHarness::SetPresentResult(Gpu::Status::Ok);
    EXPECT_EQ(1, m_device.IsResetReady());
    EXPECT_EQ(0, m_device.Reset());
    m_device.EndSubStep(0.0f);
    EXPECT_EQ(D3D11Device::State::Running, m_device.GetState());
    EXPECT_EQ(0, m_device.IsResetReady());
}

TEST_F(D3D11DeviceTest, ResetFailuresGiveTheirCodes) {
    D3D11Device fresh;
    EXPECT_EQ(-196612, fresh.Reset()); // no device

    StartDevice(WindowedSettings());
    GpuHarness::FailNext(GpuHarness::Fault::ResizeBuffers, 1, Gpu::Status::Fail);
    EXPECT_EQ(-196610, m_device.Reset());

    // Live objects hear of the reset twice: release before, restore after (a refusal fails it).
    struct RestoringObject final : GpuObject {
        RestoringObject() : GpuObject(GpuObjectKind::Texture) {}
        void OnDeviceEvent() override { ++released; }
        int32_t QueryDeviceEvent() override { return answer; }
        int released = 0;
        int32_t answer = 0;
    };
    auto* object = new RestoringObject();
    m_device.GetObjectManager()->Register(object);
    EXPECT_EQ(0, m_device.Reset());
    EXPECT_EQ(1, object->released);
    object->answer = 5;
    EXPECT_EQ(-196610, m_device.Reset());
    EXPECT_EQ(2, object->released);
}

TEST_F(D3D11DeviceTest, EachExecutedFrameStartsFromTheDefaultStateWithNothingApplied) {
    StartDevice(WindowedSettings());
    GE::PipelineStateApplier& pipeline = m_device.GetPipelineState();
    pipeline.Pending().cullCode = 0;
    pipeline.Pending().blendWords[3] = BlendWord::kAdditive;
    pipeline.ApplyFixedFunctionState();
    // The frame's one draw (the composition pass) applies from the default block: culling code
    // 2 and target 3 without blending, and all three states are set again in every frame.
    for (int frame = 0; frame < 2; ++frame) {
        GpuHarness::ClearLogs();
        m_device.ExecuteFrame();
        EXPECT_EQ(2, pipeline.Applied().cullCode) << frame;
        EXPECT_EQ(BlendWord::kDisabled, pipeline.Applied().blendWords[3]) << frame;
        EXPECT_EQ(15u, pipeline.Pending().writeMasks[7]) << frame;
        EXPECT_EQ(1u, GpuHarness::CountCalls(Gpu::Call::SetRasterizerState)) << frame;
        EXPECT_EQ(1u, GpuHarness::CountCalls(Gpu::Call::SetDepthStencilState)) << frame;
        EXPECT_EQ(1u, GpuHarness::CountCalls(Gpu::Call::SetBlendState)) << frame;
    }
}

TEST_F(D3D11DeviceTest, ExecuteRunsTheClearAContextRecordedThroughThePool) {
    StartDevice(WindowedSettings());
    BlockHeap* heap = BlockHeap::Create({1, 0x800000, 0x1000});
    ASSERT_NE(nullptr, heap);
    ASSERT_EQ(GE::MergeCmdPool::kOk, m_device.GetMergeCmdPool()->Init(GE::MergeCmdPool::kChunkBytes, 2, heap));
    RenderCommandContext context;
    ASSERT_EQ(0, context.AttachWriter(std::make_unique<PooledCommandWriter>(m_device.GetMergeCmdPool())));
    m_device.GetFrameCommandSet()->Register(context.GetWriter(), 0);
    context.BeginBlock(0);
    const uint64_t display = 0;
    context.WriteRaw(PacketOpcode::SetViewTargets, &display, 1);
    context.SetViewport(10, 20, 640, 360, 0.0f, 1.0f);
    context.ClearTarget(63, 0xFF804020u, 1.0f, 7);
    context.WriteRaw(PacketOpcode::EndBlock, nullptr, 0);
    m_device.GetFrameCommandSet()->Flip();
    GpuHarness::ClearLogs();

    m_device.ExecuteFrame();
    const auto viewports = GpuHarness::CallsOf(Gpu::Call::SetViewports);
    ASSERT_EQ(1u, viewports.size());
    EXPECT_EQ((std::vector<float>{10, 20, 640, 360, 0, 1}), viewports[0].floats);
    const auto colourClears = GpuHarness::CallsOf(Gpu::Call::ClearRenderTargetView);
    ASSERT_EQ(1u, colourClears.size());
    EXPECT_FLOAT_EQ(128.0f / 255.0f, colourClears[0].floats[0]);
    EXPECT_FLOAT_EQ(64.0f / 255.0f, colourClears[0].floats[1]);
    EXPECT_FLOAT_EQ(32.0f / 255.0f, colourClears[0].floats[2]);
    EXPECT_FLOAT_EQ(1.0f, colourClears[0].floats[3]);
    const auto depthClears = GpuHarness::CallsOf(Gpu::Call::ClearDepthStencilView);
    ASSERT_EQ(1u, depthClears.size());
    EXPECT_EQ(static_cast<int64_t>(Gpu::ClearFlag::Depth | Gpu::ClearFlag::Stencil), depthClears[0].values[0]);
    EXPECT_EQ(7, depthClears[0].values[1]);
    EXPECT_FLOAT_EQ(1.0f, depthClears[0].floats[0]);
    // The clear went to the display's scene target, which the composition pass then draws.
    EXPECT_EQ(static_cast<Gpu::RenderTargetView*>(m_device.GetDisplayColorTarget(0))->Id(), colourClears[0].objects[0]);
    m_device.GetFrameCommandSet()->ClearAll();
    context.Release();
    m_device.GetMergeCmdPool()->Terminate();
    BlockHeap::Destroy(heap);
}

class ReferencedObject final : public GpuObject {
public:
    ReferencedObject() : GpuObject(GpuObjectKind::Texture) {}
};

// Records one block whose packet holds a reference on object into the device's frame command set,
// and flips it so that it becomes the executable list.
void RecordReferencingFrame(D3D11Device& device, PooledCommandWriter& writer, GpuObject* object) {
    device.GetFrameCommandSet()->Register(&writer, 0);
    writer.BeginBlock(0);
    uint64_t* packet = writer.Allocate(3, 8);
    packet[0] = EncodePacketHeader(PacketOpcode::SetRenderTarget, 3);
    packet[1] = 0;
    packet[2] = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    RenderPackets::WriteEndBlock(writer);
    device.GetFrameCommandSet()->Flip();
}

TEST_F(D3D11DeviceTest, ADroppedFrameReleasesTheReferencesOfItsBlocks) {
    ASSERT_EQ(0, m_device.Create(DeviceCreateParams{}));
    BlockHeap* heap = BlockHeap::Create({1, 0x800000, 0x1000});
    ASSERT_NE(nullptr, heap);
    ASSERT_EQ(GE::MergeCmdPool::kOk, m_device.GetMergeCmdPool()->Init(GE::MergeCmdPool::kChunkBytes, 2, heap));
    auto* object = new ReferencedObject();
    ASSERT_NE(nullptr, object);
    m_device.AddResource(object);
    object->AddRef(); // the packet's reference
    {
        PooledCommandWriter writer(m_device.GetMergeCmdPool());
        RecordReferencingFrame(m_device, writer, object);
        m_device.ExecuteFrame(); // not running: the frame is dropped
        EXPECT_EQ(1, object->GetRefCount());
        m_device.GetFrameCommandSet()->ClearAll();
    }
    m_device.GetMergeCmdPool()->Terminate();
    BlockHeap::Destroy(heap);
}

TEST_F(D3D11DeviceTest, RepaintPresentsTheLastFrameAgainOnlyWhileRunning) {
    D3D11Device idle;
    idle.Repaint(idle.GetCurrentOutput()); // not started: nothing to present
    StartDevice(WindowedSettings());
    m_device.ExecuteFrame();
    const size_t before = GpuHarness::Presents().size();
    m_device.Repaint(m_device.GetCurrentOutput());
    const std::vector<Gpu::PresentRecord> presents = GpuHarness::Presents();
    ASSERT_EQ(before + 1, presents.size());
    EXPECT_EQ(0u, presents.back().syncInterval);
    m_device.Repaint(nullptr);
    EXPECT_EQ(before + 1, GpuHarness::Presents().size());
    idle.Shutdown();
}

TEST_F(D3D11DeviceTest, DestroyReleasesEveryObject) {
    StartDevice(WindowedSettings());
    m_device.Shutdown();
    EXPECT_EQ(D3D11Device::State::NotRunning, m_device.GetState());
    EXPECT_EQ(nullptr, m_device.GetDeviceInfo()->device);
    EXPECT_EQ(0u, GpuHarness::LiveObjectCount());
}

} // namespace
namespace {

// The nine default programs as the engine data holds them; the vertex shaders read their slot's
// elements.
std::vector<uint8_t> D3D11DeviceTestDefaultPackage() {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int32_t slot = 0; slot < DefaultShaderSet::kFilledSlots; ++slot) {
        uint32_t count = 0;
        const VertexElement* elements = DefaultShaderSet::SlotElements(slot, &count);
        std::vector<std::pair<std::string, uint32_t>> inputs;
        for (uint32_t i = 0; i < count; ++i) {
            inputs.emplace_back(VertexSemanticName(elements[i].semanticKind), 0u);
        }
        entries.emplace_back(DefaultShaderSet::ShaderName(slot, false),
                             ShaderPackTest::Blob(Gpu::ShaderStage::Vertex, inputs));
        entries.emplace_back(DefaultShaderSet::ShaderName(slot, true), ShaderPackTest::Blob(Gpu::ShaderStage::Pixel));
    }
    return ShaderPackTest::Emb(entries);
}

TEST_F(D3D11DeviceTest, TheDefaultShaderSetIsMadeWhenTheDeviceStartsAndGoesWithIt) {
    DefaultShaderSet& set = DefaultShaderSet::GetInstance();
    const std::vector<uint8_t> package = D3D11DeviceTestDefaultPackage();
    ASSERT_TRUE(DefaultShaderSet::CheckPackage(package.data(), package.size()));
    set.SetPackage(package.data(), package.size());
    StartDevice(WindowedSettings());
    for (int32_t slot = 0; slot < DefaultShaderSet::kFilledSlots; ++slot) {
        EXPECT_NE(nullptr, set.GetInputLayout(slot)) << slot;
        EXPECT_NE(nullptr, set.GetVertexShader(slot)) << slot;
        EXPECT_NE(nullptr, set.GetPixelShader(slot)) << slot;
    }
    EXPECT_EQ(nullptr, set.GetPixelShader(9));
    // The composition pass draws with slot 7: its layout is made from the shader it is bound with.
    m_device.ExecuteFrame();
    EXPECT_EQ(1u, m_device.GetInputLayouts().Size());
    m_device.Shutdown();
    EXPECT_EQ(nullptr, set.GetVertexShader(0));
    EXPECT_TRUE(set.HasPackage()); // a restarted device makes the set again

    // A program the device refuses leaves the whole set empty.
    GpuHarness::FailNext(GpuHarness::Fault::PixelShader, 1, Gpu::Status::InvalidArg);
    StartDevice(WindowedSettings());
    EXPECT_EQ(nullptr, set.GetVertexShader(0));
    EXPECT_EQ(nullptr, set.GetInputLayout(8));
    EXPECT_EQ(0, set.GetCount());
    m_device.Shutdown();
    set.SetPackage(nullptr, 0);
}

TEST(DefaultShaderSetPackage, APackageLackingAProgramOrNotAPackageIsRefused) {
    const std::vector<uint8_t> whole = D3D11DeviceTestDefaultPackage();
    EXPECT_TRUE(DefaultShaderSet::CheckPackage(whole.data(), whole.size()));
    const std::string vs = ShaderPackTest::Blob(Gpu::ShaderStage::Vertex);
    const std::vector<uint8_t> partial = ShaderPackTest::Emb({{"Default0_VS", vs}, {"Default0_PS", vs}});
    EXPECT_FALSE(DefaultShaderSet::CheckPackage(partial.data(), partial.size()));
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 40);
    EXPECT_FALSE(DefaultShaderSet::CheckPackage(cut.data(), cut.size()));
    EXPECT_FALSE(DefaultShaderSet::CheckPackage(nullptr, 0));
    EXPECT_FALSE(DefaultShaderSet::GetInstance().Build()); // no package: nothing made
}

} // namespace
} // namespace Vantor
