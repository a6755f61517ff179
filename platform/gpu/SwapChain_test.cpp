#include "platform/gpu/SwapChain.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Views.h"

#include <gtest/gtest.h>

namespace Platform::Gpu {
namespace {

int g_window;

class SwapChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Harness::Reset();
        ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr,
                               context.Put()),
                  Status::Ok);
        ASSERT_EQ(CreateFactory(factory.Put()), Status::Ok);
    }
    void TearDown() override {
        chain.Reset();
        factory.Reset();
        context.Reset();
        device.Reset();
        EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "objects leaked";
    }

    static SwapChainDesc Description(uint32_t width = 1280, uint32_t height = 720, bool windowed = true) {
        SwapChainDesc desc;
        desc.bufferDesc.width = width;
        desc.bufferDesc.height = height;
        desc.bufferDesc.format = Format::R8G8B8A8_Unorm;
        desc.bufferUsage = DxgiUsage::RenderTargetOutput;
        desc.bufferCount = 2;
        desc.outputWindow = &g_window;
        desc.windowed = windowed ? 1 : 0;
        desc.flags = SwapChainFlag::AllowModeSwitch;
        return desc;
    }

    void MakeChain(const SwapChainDesc& desc = Description()) {
        ASSERT_EQ(factory->CreateSwapChain(device.Get(), &desc, chain.Put()), Status::Ok);
    }

    Ref<Device> device;
    Ref<DeviceContext> context;
    Ref<Factory> factory;
    Ref<SwapChain> chain;
};

TEST_F(SwapChainTest, BackBufferMatchesTheDescription) {
    MakeChain();
    Ref<Texture2D> back;
    ASSERT_EQ(chain->GetBuffer(0, back.Put()), Status::Ok);
    Texture2DDesc desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.width, 1280u);
    EXPECT_EQ(desc.height, 720u);
    EXPECT_EQ(desc.format, Format::R8G8B8A8_Unorm);
    EXPECT_NE(desc.bindFlags & BindFlag::RenderTarget, 0u);
    Ref<RenderTargetView> rtv;
    EXPECT_EQ(device->CreateRenderTargetView(back.Get(), nullptr, rtv.Put()), Status::Ok);
    Ref<Texture2D> second;
    EXPECT_EQ(chain->GetBuffer(1, second.Put()), Status::InvalidCall);
    EXPECT_EQ(Harness::CallsOf(Call::CreateSwapChain).size(), 1u);
}

TEST_F(SwapChainTest, CreationChecksItsArguments) {
    SwapChainDesc desc = Description();
    desc.outputWindow = nullptr;
    EXPECT_EQ(factory->CreateSwapChain(device.Get(), &desc, chain.Put()), Status::InvalidCall);
    desc = Description();
    desc.bufferCount = 17;
    EXPECT_EQ(factory->CreateSwapChain(device.Get(), &desc, chain.Put()), Status::InvalidCall);
    desc = Description();
    desc.bufferDesc.format = Format::BC1_Unorm;
    EXPECT_EQ(factory->CreateSwapChain(device.Get(), &desc, chain.Put()), Status::InvalidCall);
    desc = Description();
    EXPECT_EQ(factory->CreateSwapChain(nullptr, &desc, chain.Put()), Status::InvalidCall);
    Harness::FailNext(Harness::Fault::SwapChain, 1, Status::Fail);
    EXPECT_EQ(factory->CreateSwapChain(device.Get(), &desc, chain.Put()), Status::Fail);
    EXPECT_FALSE(chain);
}

TEST_F(SwapChainTest, ZeroSizeTakesTheWindowSize) {
    Harness::SetDefaultWindowSize(800, 600);
    MakeChain(Description(0, 0));
    SwapChainDesc desc;
    ASSERT_EQ(chain->GetDesc(&desc), Status::Ok);
    EXPECT_EQ(desc.bufferDesc.width, 800u);
    EXPECT_EQ(desc.bufferDesc.height, 600u);
}

TEST_F(SwapChainTest, PresentCountsFramesAndAnswersTheConfiguredResult) {
    MakeChain();
    EXPECT_EQ(chain->Present(1, 0), Status::Ok);
    EXPECT_EQ(chain->Present(0, PresentFlag::Test), Status::Ok);
    Harness::SetPresentResult(Status::Occluded);
    EXPECT_EQ(chain->Present(1, 0), Status::Occluded);
    Harness::SetPresentResult(Status::DeviceRemoved);
    EXPECT_EQ(chain->Present(1, 0), Status::DeviceRemoved);
    EXPECT_EQ(chain->Present(0, PresentFlag::Test), Status::DeviceRemoved);
    EXPECT_EQ(chain->Present(5, 0), Status::InvalidCall);
    uint32_t frames = 0;
    ASSERT_EQ(chain->GetLastPresentCount(&frames), Status::Ok);
    EXPECT_EQ(frames, 2u) << "test presents and failures are not frames";

    const std::vector<PresentRecord> presents = Harness::Presents();
    ASSERT_EQ(presents.size(), 6u);
    EXPECT_EQ(presents[0].syncInterval, 1u);
    EXPECT_EQ(presents[1].flags, PresentFlag::Test);
    EXPECT_EQ(presents[2].result, Status::Occluded);
    EXPECT_EQ(presents[2].presentCount, 2u);
    EXPECT_EQ(presents[3].swapChain, chain->Id());
}

TEST_F(SwapChainTest, QueuedPresentResultsComeFirst) {
    MakeChain();
    Harness::SetPresentResult(Status::Ok);
    Harness::QueuePresentResults({Status::DeviceReset, Status::Occluded});
    EXPECT_EQ(chain->Present(0, 0), Status::DeviceReset);
    EXPECT_EQ(chain->Present(0, PresentFlag::Test), Status::Occluded);
    EXPECT_EQ(chain->Present(0, 0), Status::Ok);
}

TEST_F(SwapChainTest, ResizeRefusedWhileTheBackBufferIsReferenced) {
    MakeChain();
    Ref<Texture2D> back;
    ASSERT_EQ(chain->GetBuffer(0, back.Put()), Status::Ok);
    Ref<RenderTargetView> rtv;
    ASSERT_EQ(device->CreateRenderTargetView(back.Get(), nullptr, rtv.Put()), Status::Ok);
    RenderTargetView* targets[] = {rtv.Get()};
    context->SetRenderTargets(1, targets, nullptr);
    EXPECT_EQ(chain->ResizeBuffers(2, 640, 480, Format::Unknown, 0), Status::InvalidCall);
    back.Reset();
    EXPECT_EQ(chain->ResizeBuffers(2, 640, 480, Format::Unknown, 0), Status::InvalidCall) << "the view is held";
    rtv.Reset();
    EXPECT_EQ(chain->ResizeBuffers(2, 640, 480, Format::Unknown, 0), Status::Ok) << "a binding does not count";
    ASSERT_EQ(chain->GetBuffer(0, back.Put()), Status::Ok);
    Texture2DDesc desc;
    back->GetDesc(&desc);
    EXPECT_EQ(desc.width, 640u);
    EXPECT_EQ(desc.format, Format::R8G8B8A8_Unorm);
    const CallRecord last = Harness::CallsOf(Call::ResizeBuffers).back();
    EXPECT_EQ(last.values, (std::vector<int64_t>{2, 640, 480, 0, 0}));
    context->ClearState();
}

TEST_F(SwapChainTest, ResizeFailureKeepsTheOldBuffers) {
    MakeChain();
    Harness::FailNext(Harness::Fault::ResizeBuffers, 1, Status::DeviceRemoved);
    EXPECT_EQ(chain->ResizeBuffers(2, 640, 480, Format::Unknown, 0), Status::DeviceRemoved);
    SwapChainDesc desc;
    chain->GetDesc(&desc);
    EXPECT_EQ(desc.bufferDesc.width, 1280u);
    Ref<Texture2D> back;
    EXPECT_EQ(chain->GetBuffer(0, back.Put()), Status::Ok);
}

TEST_F(SwapChainTest, FullscreenStateFollowsTheCalls) {
    MakeChain(Description(1280, 720, false));
    int32_t fullscreen = 0;
    Ref<Output> output;
    ASSERT_EQ(chain->GetFullscreenState(&fullscreen, output.Put()), Status::Ok);
    EXPECT_EQ(fullscreen, 1);
    EXPECT_FALSE(output) << "created full screen without an output chosen yet";

    ASSERT_EQ(chain->SetFullscreenState(0, nullptr), Status::Ok);
    chain->GetFullscreenState(&fullscreen, nullptr);
    EXPECT_EQ(fullscreen, 0);
    ASSERT_EQ(chain->SetFullscreenState(1, nullptr), Status::Ok);
    ASSERT_EQ(chain->GetFullscreenState(&fullscreen, output.Put()), Status::Ok);
    EXPECT_EQ(fullscreen, 1);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->Index(), 0u);

    Harness::FailNext(Harness::Fault::FullscreenState, 1, Status::NotCurrentlyAvailable);
    EXPECT_EQ(chain->SetFullscreenState(0, nullptr), Status::NotCurrentlyAvailable);
    chain->GetFullscreenState(&fullscreen, nullptr);
    EXPECT_EQ(fullscreen, 1);
    const std::vector<CallRecord> calls = Harness::CallsOf(Call::SetFullscreenState);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].objects[1], output->Id());
    EXPECT_EQ(calls[2].result, Status::NotCurrentlyAvailable);
}

TEST_F(SwapChainTest, FullscreenNeedsAnOutput) {
    Ref<Device> software;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Warp, 0, nullptr, 0, kSdkVersion, software.Put(), nullptr, nullptr),
              Status::Ok);
    SwapChainDesc desc = Description();
    ASSERT_EQ(factory->CreateSwapChain(software.Get(), &desc, chain.Put()), Status::Ok);
    Ref<Output> output;
    EXPECT_EQ(chain->GetContainingOutput(output.Put()), Status::NotFound);
    EXPECT_EQ(chain->SetFullscreenState(1, nullptr), Status::NotCurrentlyAvailable);
}

TEST_F(SwapChainTest, ResizeTargetIsRecorded) {
    MakeChain();
    ModeDesc mode;
    mode.width = 1920;
    mode.height = 1080;
    mode.refreshRate = {60000, 1000};
    mode.format = Format::R8G8B8A8_Unorm;
    EXPECT_EQ(chain->ResizeTarget(&mode), Status::Ok);
    EXPECT_EQ(chain->ResizeTarget(nullptr), Status::InvalidCall);
    const std::vector<CallRecord> calls = Harness::CallsOf(Call::ResizeTarget);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].values, (std::vector<int64_t>{1920, 1080, 60000, 1000, 28}));
}

TEST_F(SwapChainTest, WindowAssociationIsKept) {
    EXPECT_EQ(
        factory->MakeWindowAssociation(&g_window, WindowAssociation::NoWindowChanges | WindowAssociation::NoAltEnter),
        Status::Ok);
    EXPECT_EQ(factory->AssociatedWindow(), &g_window);
    EXPECT_EQ(factory->AssociationFlags(), 3u);
    EXPECT_EQ(factory->MakeWindowAssociation(&g_window, 0x10), Status::InvalidCall);
    EXPECT_EQ(factory->AssociationFlags(), 3u);
}

} // namespace
} // namespace Platform::Gpu
