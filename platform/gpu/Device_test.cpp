#include "platform/gpu/Device.h"
#include "platform/gpu/States.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Dxgi.h"
#include "platform/gpu/Harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace Platform::Gpu {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Harness::Reset(); }
    void TearDown() override { EXPECT_EQ(Harness::LiveObjectCount(), 0u) << "objects leaked"; }
};

struct LevelCase {
    FeatureLevel adapterMaximum;
    std::vector<FeatureLevel> requested; // empty: the default list
    Status expected;
    FeatureLevel obtained;
};

TEST_F(DeviceTest, FormatSupportFollowsTheFormatUnlessTheHarnessSetsIt) {
    Ref<Device> device;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
    struct Case {
        Format format;
        Status status;
        bool texture2D;
        bool renderTarget;
        bool depthStencil;
    };
    const Case cases[] = {
        {Format::R8G8B8A8_Unorm, Status::Ok, true, true, false},
        {Format::BC3_Unorm, Status::Ok, true, false, false},
        {Format::D24_Unorm_S8_Uint, Status::Ok, true, false, true},
        {Format::Unknown, Status::Fail, false, false, false},
    };
    for (const Case& c : cases) {
        uint32_t support = 0xDEAD;
        EXPECT_EQ(c.status, device->CheckFormatSupport(c.format, &support)) << static_cast<uint32_t>(c.format);
        EXPECT_EQ(c.texture2D, (support & FormatSupport::Texture2D) != 0);
        EXPECT_EQ(c.renderTarget, (support & FormatSupport::RenderTarget) != 0);
        EXPECT_EQ(c.depthStencil, (support & FormatSupport::DepthStencil) != 0);
    }
    Harness::SetFormatSupport(Format::R8G8B8A8_Unorm, FormatSupport::Texture1D);
    uint32_t support = 0;
    EXPECT_EQ(Status::Ok, device->CheckFormatSupport(Format::R8G8B8A8_Unorm, &support));
    EXPECT_EQ(FormatSupport::Texture1D, support);
    Harness::SetFormatSupport(Format::B8G8R8A8_Unorm, 0);
    EXPECT_EQ(Status::Fail, device->CheckFormatSupport(Format::B8G8R8A8_Unorm, &support));
    EXPECT_EQ(Status::InvalidArg, device->CheckFormatSupport(Format::B8G8R8A8_Unorm, nullptr));
}

TEST_F(DeviceTest, CreationCallsOfSharedStatesAreCounted) {
    Ref<Device> device;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
    BlendDesc desc;
    Ref<BlendState> first;
    Ref<BlendState> second;
    ASSERT_EQ(Status::Ok, device->CreateBlendState(&desc, first.Put()));
    ASSERT_EQ(Status::Ok, device->CreateBlendState(&desc, second.Put()));
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(2u, Harness::CreationCalls(ObjectKind::BlendState));
    EXPECT_EQ(0u, Harness::CreationCalls(ObjectKind::RasterizerState));
    Harness::Reset();
    EXPECT_EQ(0u, Harness::CreationCalls(ObjectKind::BlendState));
}

TEST_F(DeviceTest, NegotiatesTheFirstRequestedLevelTheAdapterReaches) {
    const LevelCase cases[] = {
        {FeatureLevel::Level11_0, {}, Status::Ok, FeatureLevel::Level11_0},
        {FeatureLevel::Level10_1, {}, Status::Ok, FeatureLevel::Level10_1},
        {FeatureLevel::Level9_3, {}, Status::Ok, FeatureLevel::Level9_3},
        {FeatureLevel::Level11_0,
         {FeatureLevel::Level10_0, FeatureLevel::Level11_0},
         Status::Ok,
         FeatureLevel::Level10_0},
        {FeatureLevel::Level10_1,
         {FeatureLevel::Level11_0, FeatureLevel::Level10_1, FeatureLevel::Level10_0, FeatureLevel::Level9_3},
         Status::Ok,
         FeatureLevel::Level10_1},
        {FeatureLevel::Level10_0, {FeatureLevel::Level11_0}, Status::Unsupported, FeatureLevel::Level9_1},
        {FeatureLevel::Level11_0, {FeatureLevel::Level11_1}, Status::Unsupported, FeatureLevel::Level9_1},
        {FeatureLevel::Level11_0, {static_cast<FeatureLevel>(0xB200)}, Status::InvalidArg, FeatureLevel::Level9_1},
    };
    for (const LevelCase& c : cases) {
        Harness::SetMaxFeatureLevel(c.adapterMaximum);
        Ref<Device> device;
        Ref<DeviceContext> context;
        FeatureLevel obtained = FeatureLevel::Level9_1;
        const Status status =
            CreateDevice(nullptr, DriverType::Hardware, CreateDeviceFlag::BgraSupport,
                         c.requested.empty() ? nullptr : c.requested.data(), static_cast<uint32_t>(c.requested.size()),
                         kSdkVersion, device.Put(), &obtained, context.Put());
        SCOPED_TRACE(static_cast<uint32_t>(c.adapterMaximum));
        EXPECT_EQ(status, c.expected);
        EXPECT_EQ(obtained, c.obtained);
        EXPECT_EQ(static_cast<bool>(device), c.expected == Status::Ok);
        EXPECT_EQ(static_cast<bool>(context), c.expected == Status::Ok);
        if (device) {
            EXPECT_EQ(device->GetFeatureLevel(), c.obtained);
            EXPECT_EQ(device->GetCreationFlags(), CreateDeviceFlag::BgraSupport);
        }
    }
}

TEST_F(DeviceTest, DriverTypeAndAdapterMustAgree) {
    Ref<Factory> factory;
    ASSERT_EQ(CreateFactory(factory.Put()), Status::Ok);
    Ref<Adapter> adapter;
    ASSERT_EQ(factory->EnumAdapters(0, adapter.Put()), Status::Ok);
    Ref<Device> device;
    EXPECT_EQ(
        CreateDevice(adapter.Get(), DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
        Status::InvalidArg);
    EXPECT_EQ(CreateDevice(nullptr, DriverType::Unknown, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::InvalidArg);
    EXPECT_EQ(CreateDevice(nullptr, DriverType::Software, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::InvalidArg);
    EXPECT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, 6, device.Put(), nullptr, nullptr),
              Status::InvalidArg);
    EXPECT_FALSE(device);
    ASSERT_EQ(
        CreateDevice(adapter.Get(), DriverType::Unknown, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
        Status::Ok);
    EXPECT_EQ(device->GetDriverType(), DriverType::Hardware);
}

TEST_F(DeviceTest, SoftwareDriversHaveTheirOwnLevelAndNoOutputs) {
    Harness::SetSoftwareFeatureLevel(FeatureLevel::Level10_1);
    Ref<Device> device;
    FeatureLevel obtained{};
    ASSERT_EQ(
        CreateDevice(nullptr, DriverType::Reference, 0, nullptr, 0, kSdkVersion, device.Put(), &obtained, nullptr),
        Status::Ok);
    EXPECT_EQ(obtained, FeatureLevel::Level10_1);
    Ref<DxgiDevice> dxgi;
    ASSERT_EQ(device->QueryDxgiDevice(dxgi.Put()), Status::Ok);
    Ref<Adapter> adapter;
    ASSERT_EQ(dxgi->GetAdapter(adapter.Put()), Status::Ok);
    Ref<Output> output;
    EXPECT_EQ(adapter->EnumOutputs(0, output.Put()), Status::NotFound);
    EXPECT_TRUE(adapter->IsSoftware());
}

TEST_F(DeviceTest, HardwareWithoutAdaptersIsUnsupported) {
    Harness::SetAdapters({});
    Ref<Device> device;
    EXPECT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Unsupported);
}

TEST_F(DeviceTest, InjectedFailureMakesNothingAndPasses) {
    Harness::FailNext(Harness::Fault::Device, 2, Status::Fail);
    for (int i = 0; i < 2; ++i) {
        Ref<Device> device;
        Ref<DeviceContext> context;
        EXPECT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr,
                               context.Put()),
                  Status::Fail);
        EXPECT_FALSE(device);
        EXPECT_FALSE(context);
    }
    EXPECT_EQ(Harness::PendingFailures(Harness::Fault::Device), 0u);
    Ref<Device> device;
    EXPECT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
}

TEST_F(DeviceTest, NullDeviceOutOnlyReportsTheLevel) {
    Harness::SetMaxFeatureLevel(FeatureLevel::Level10_0);
    FeatureLevel obtained{};
    EXPECT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, nullptr, &obtained, nullptr),
              Status::False);
    EXPECT_EQ(obtained, FeatureLevel::Level10_0);
}

TEST_F(DeviceTest, DxgiChainLeadsFromDeviceToAdapterToFactory) {
    AdapterConfig first = Harness::DefaultAdapter();
    first.description = u"First";
    AdapterConfig second = Harness::DefaultAdapter();
    second.description = u"Second";
    second.vendorId = 0x1234;
    Harness::SetAdapters({first, second});

    Ref<Factory> factory;
    ASSERT_EQ(CreateFactory(factory.Put()), Status::Ok);
    Ref<Adapter> adapter;
    ASSERT_EQ(factory->EnumAdapters(1, adapter.Put()), Status::Ok);
    Ref<Adapter> missing;
    EXPECT_EQ(factory->EnumAdapters(2, missing.Put()), Status::NotFound);

    Ref<Device> device;
    ASSERT_EQ(
        CreateDevice(adapter.Get(), DriverType::Unknown, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
        Status::Ok);
    Ref<DxgiDevice> dxgi;
    ASSERT_EQ(device->QueryDxgiDevice(dxgi.Put()), Status::Ok);
    Ref<Adapter> back;
    ASSERT_EQ(dxgi->GetAdapter(back.Put()), Status::Ok);
    AdapterDesc desc;
    ASSERT_EQ(back->GetDesc(&desc), Status::Ok);
    EXPECT_EQ(std::u16string(desc.description), u"Second");
    EXPECT_EQ(desc.vendorId, 0x1234u);
    Ref<Factory> parent;
    ASSERT_EQ(back->GetParent(parent.Put()), Status::Ok);
    EXPECT_EQ(parent.Get(), factory.Get());
}

TEST_F(DeviceTest, InterfaceQueryCanBeMadeToFail) {
    Ref<Device> device;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
    Harness::FailNext(Harness::Fault::InterfaceQuery, 1, Status::NoInterface);
    Ref<DxgiDevice> dxgi;
    EXPECT_EQ(device->QueryDxgiDevice(dxgi.Put()), Status::NoInterface);
    EXPECT_FALSE(dxgi);
    EXPECT_EQ(device->QueryDxgiDevice(dxgi.Put()), Status::Ok);
}

TEST_F(DeviceTest, FactoryCreationCanBeMadeToFail) {
    Harness::FailNext(Harness::Fault::Factory, 1, Status::Fail);
    Ref<Factory> factory;
    EXPECT_EQ(CreateFactory(factory.Put()), Status::Fail);
    EXPECT_FALSE(factory);
}

TEST_F(DeviceTest, DisplayModeListCountsFirstThenFills) {
    OutputConfig output;
    output.modes = {{640, 480, {60, 1}, Format::R8G8B8A8_Unorm},
                    {800, 600, {60, 1}, Format::R8G8B8A8_Unorm},
                    {800, 600, {75, 1}, Format::B8G8R8A8_Unorm},
                    {1280, 720, {60000, 1001}, Format::R8G8B8A8_Unorm}};
    AdapterConfig adapter;
    adapter.outputs = {output};
    Harness::SetAdapters({adapter});
    Ref<Factory> factory;
    ASSERT_EQ(CreateFactory(factory.Put()), Status::Ok);
    Ref<Adapter> first;
    ASSERT_EQ(factory->EnumAdapters(0, first.Put()), Status::Ok);
    Ref<Output> out;
    ASSERT_EQ(first->EnumOutputs(0, out.Put()), Status::Ok);
    Ref<Output> none;
    EXPECT_EQ(first->EnumOutputs(1, none.Put()), Status::NotFound);

    uint32_t count = 0;
    ASSERT_EQ(out->GetDisplayModeList(Format::R8G8B8A8_Unorm, 0, &count, nullptr), Status::Ok);
    EXPECT_EQ(count, 3u);
    std::vector<ModeDesc> modes(count);
    ASSERT_EQ(out->GetDisplayModeList(Format::R8G8B8A8_Unorm, 0, &count, modes.data()), Status::Ok);
    EXPECT_EQ(modes[1].width, 800u);
    EXPECT_EQ(modes[2].refreshRate.numerator, 60000u);
    EXPECT_EQ(modes[2].refreshRate.denominator, 1001u);

    uint32_t small = 2;
    EXPECT_EQ(out->GetDisplayModeList(Format::R8G8B8A8_Unorm, 0, &small, modes.data()), Status::MoreData);
    EXPECT_EQ(small, 2u);
    EXPECT_EQ(out->GetDisplayModeList(Format::R16G16B16A16_Float, 0, &count, nullptr), Status::Ok);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(out->GetDisplayModeList(Format::R8G8B8A8_Unorm, 0, nullptr, nullptr), Status::InvalidCall);
}

TEST_F(DeviceTest, MultisampleQualityLevelsFollowTheHarness) {
    Ref<Device> device;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
    uint32_t levels = 99;
    EXPECT_EQ(device->CheckMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 1, &levels), Status::Ok);
    EXPECT_EQ(levels, 1u);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 4, &levels), Status::Ok);
    EXPECT_EQ(levels, 1u);
    Harness::SetMultisampleQualityLevels(4, 8);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 4, &levels), Status::Ok);
    EXPECT_EQ(levels, 8u);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(Format::BC1_Unorm, 4, &levels), Status::Ok);
    EXPECT_EQ(levels, 0u);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 3, &levels), Status::Ok);
    EXPECT_EQ(levels, 0u);
    EXPECT_EQ(device->CheckMultisampleQualityLevels(Format::R8G8B8A8_Unorm, 4, nullptr), Status::InvalidArg);
}

TEST_F(DeviceTest, ResetRestoresTheDefaults) {
    Harness::FailNext(Harness::Fault::Texture2D, 3, Status::Fail);
    Harness::SetAdapters({});
    Harness::SetPresentResult(Status::DeviceRemoved);
    Ref<Factory> factory;
    ASSERT_EQ(CreateFactory(factory.Put()), Status::Ok);
    factory->MakeWindowAssociation(nullptr, 0);
    Harness::Reset();
    EXPECT_EQ(Harness::PendingFailures(Harness::Fault::Texture2D), 0u);
    EXPECT_TRUE(Harness::Calls().empty());
    Ref<Factory> fresh;
    ASSERT_EQ(CreateFactory(fresh.Put()), Status::Ok);
    Ref<Adapter> adapter;
    EXPECT_EQ(fresh->EnumAdapters(0, adapter.Put()), Status::Ok);
    EXPECT_EQ(adapter->Config().maxFeatureLevel, FeatureLevel::Level11_0);
    ASSERT_EQ(adapter->Config().outputs.size(), 1u);
    EXPECT_EQ(adapter->Config().outputs[0].modes.size(), 12u);
}

TEST_F(DeviceTest, RemovedReasonComesFromTheHarness) {
    Ref<Device> device;
    ASSERT_EQ(CreateDevice(nullptr, DriverType::Hardware, 0, nullptr, 0, kSdkVersion, device.Put(), nullptr, nullptr),
              Status::Ok);
    EXPECT_EQ(device->GetDeviceRemovedReason(), Status::Ok);
    Harness::SetDeviceRemovedReason(Status::DeviceHung);
    EXPECT_EQ(device->GetDeviceRemovedReason(), Status::DeviceHung);
}

} // namespace
} // namespace Platform::Gpu
