#include "platform/pad/DeviceQuery.h"

#include "platform/pad/PadTestSupport.h"

#include <algorithm>
#include <string>
#include <thread>

namespace Platform::Pad {
namespace {

using TestSupport::PadTest;

// Runs the whole query as the game does and returns every device id read, or nothing when a
// step fails. Every object is released and COM is undone when it was set up.
std::vector<std::u16string> QueryDeviceIds(bool* failed = nullptr) {
    std::vector<std::u16string> ids;
    bool ok = false;
    const HResult com = InitializeCom();
    DeviceQueryLocator* locator = nullptr;
    DeviceQueryServices* services = nullptr;
    DeviceQueryEnumerator* enumerator = nullptr;
    if (Succeeded(com) && Succeeded(CreateDeviceQueryLocator(&locator)) &&
        Succeeded(locator->ConnectServer(u"\\\\.\\root\\cimv2", &services)) &&
        Succeeded(services->SetProxySecurity(kAuthenticationWinNt, kAuthorizationNone, kAuthenticationLevelCall,
                                             kImpersonationLevelImpersonate)) &&
        Succeeded(services->CreateInstanceEnum(u"Win32_PNPEntity", kQueryForwardOnly | kQueryReturnImmediately,
                                               &enumerator))) {
        ok = true;
        for (;;) {
            DeviceQueryObject* objects[20] = {};
            uint32_t returned = 0;
            if (!Succeeded(enumerator->Next(10000, 20, objects, &returned))) {
                ok = false;
            }
            if (returned == 0) {
                break;
            }
            for (uint32_t i = 0; i < returned; ++i) {
                QueryValue value;
                if (Succeeded(objects[i]->Get(u"DeviceID", &value)) && value.isText) {
                    ids.push_back(value.text);
                } else {
                    ok = false;
                }
                objects[i]->Release();
            }
        }
    }
    if (enumerator) {
        enumerator->Release();
    }
    if (services) {
        services->Release();
    }
    if (locator) {
        locator->Release();
    }
    if (Succeeded(com)) {
        UninitializeCom();
    }
    if (failed) {
        *failed = !ok;
    }
    return ids;
}

std::vector<std::u16string> WithIg(const std::vector<std::u16string>& ids) {
    std::vector<std::u16string> out;
    for (const auto& id : ids) {
        if (id.find(u"IG_") != std::u16string::npos) {
            out.push_back(id);
        }
    }
    return out;
}

TEST_F(PadTest, QueryListsSystemEntitiesAndMarksXInputPads) {
    bool failed = true;
    const auto none = QueryDeviceIds(&failed);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(none.empty()); // the system's own entities
    EXPECT_TRUE(WithIg(none).empty());

    Harness::DirectInputPadConfig other;
    other.vendorId = 0x046D;
    other.productId = 0xC216;
    Harness::ConnectDirectInputPad(other);
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    const auto ids = QueryDeviceIds(&failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(ids.size(), none.size() + 3); // the XInput pad has a USB and an HID entity
    const auto xinput = WithIg(ids);
    ASSERT_EQ(xinput.size(), 1u);
    EXPECT_EQ(xinput[0].rfind(u"HID\\VID_045E&PID_028E&IG_00\\", 0), 0u);
    EXPECT_EQ(std::count_if(ids.begin(), ids.end(),
                            [](const std::u16string& id) { return id.rfind(u"HID\\VID_046D&PID_C216\\", 0) == 0; }),
              1);
    EXPECT_EQ(Harness::OpenComInitializations(), 0);
    EXPECT_EQ(Harness::LiveObjects(), baselineObjects);
    ASSERT_FALSE(Harness::SecurityLog().empty());
    EXPECT_EQ(Harness::SecurityLog().back().authentication, kAuthenticationWinNt);
    EXPECT_EQ(Harness::SecurityLog().back().impersonationLevel, kImpersonationLevelImpersonate);
}

TEST_F(PadTest, QueryFollowsHotPlug) {
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    EXPECT_EQ(WithIg(QueryDeviceIds()).size(), 1u);
    Harness::DisconnectXInputPad(0);
    EXPECT_TRUE(WithIg(QueryDeviceIds()).empty());
}

TEST_F(PadTest, DeviceIdCanBeGivenByTheHarness) {
    Harness::DirectInputPadConfig config;
    config.deviceId = u"HID\\VID_1234&PID_ABCD&IG_01\\odd";
    Harness::ConnectDirectInputPad(config);
    const auto xinput = WithIg(QueryDeviceIds());
    ASSERT_EQ(xinput.size(), 1u);
    EXPECT_EQ(xinput[0], u"HID\\VID_1234&PID_ABCD&IG_01\\odd");
}

TEST_F(PadTest, QueryStepFailures) {
    ASSERT_EQ(Harness::ConnectXInputPad(), 0);
    const Harness::QueryStep steps[] = {Harness::QueryStep::InitializeCom,      Harness::QueryStep::CreateLocator,
                                        Harness::QueryStep::ConnectServer,      Harness::QueryStep::SetProxySecurity,
                                        Harness::QueryStep::CreateInstanceEnum, Harness::QueryStep::Next,
                                        Harness::QueryStep::GetProperty};
    for (Harness::QueryStep step : steps) {
        Harness::FailQueryStep(step);
        bool failed = false;
        EXPECT_TRUE(WithIg(QueryDeviceIds(&failed)).empty()) << static_cast<int>(step);
        EXPECT_TRUE(failed) << static_cast<int>(step);
        EXPECT_EQ(Harness::OpenComInitializations(), 0) << static_cast<int>(step);
        EXPECT_EQ(Harness::LiveObjects(), baselineObjects) << static_cast<int>(step);
    }
    Harness::ClearFaults();
    EXPECT_EQ(WithIg(QueryDeviceIds()).size(), 1u);
}

TEST_F(PadTest, QueryRefusesOtherNamespacesClassesAndProperties) {
    DeviceQueryLocator* locator = nullptr;
    EXPECT_EQ(CreateDeviceQueryLocator(&locator), PadResult::kComNotInitialized);
    ASSERT_EQ(InitializeCom(), PadResult::kOk);
    EXPECT_EQ(InitializeCom(), PadResult::kFalse);
    ASSERT_EQ(CreateDeviceQueryLocator(&locator), PadResult::kOk);
    DeviceQueryServices* services = nullptr;
    EXPECT_EQ(locator->ConnectServer(u"\\\\.\\root\\default", &services), PadResult::kQueryInvalidNamespace);
    EXPECT_EQ(locator->ConnectServer(nullptr, &services), PadResult::kQueryInvalidNamespace);
    ASSERT_EQ(locator->ConnectServer(u"\\\\.\\ROOT\\CIMV2", &services), PadResult::kOk);
    DeviceQueryEnumerator* enumerator = nullptr;
    EXPECT_EQ(services->CreateInstanceEnum(u"Win32_Process", 0, &enumerator), PadResult::kQueryInvalidClass);
    ASSERT_EQ(services->CreateInstanceEnum(u"win32_pnpentity", 0, &enumerator), PadResult::kOk);

    DeviceQueryObject* objects[2] = {};
    uint32_t returned = 0;
    ASSERT_EQ(enumerator->Next(kQueryWaitInfinite, 2, objects, &returned), PadResult::kOk);
    ASSERT_EQ(returned, 2u);
    QueryValue value;
    EXPECT_EQ(objects[0]->Get(u"Name", &value), PadResult::kQueryNotFound);
    EXPECT_EQ(objects[0]->Get(u"deviceid", &value), PadResult::kOk);
    EXPECT_TRUE(value.isText);
    EXPECT_EQ(enumerator->Next(0, 2, nullptr, &returned), PadResult::kInvalidParam);
    objects[0]->Release();
    objects[1]->Release();
    enumerator->Release();
    services->Release();
    locator->Release();
    UninitializeCom();
    EXPECT_EQ(Harness::OpenComInitializations(), 1);
    UninitializeCom();
    EXPECT_EQ(Harness::OpenComInitializations(), 0);
    UninitializeCom(); // unmatched: nothing happens
    EXPECT_EQ(Harness::OpenComInitializations(), 0);
}

TEST_F(PadTest, ComIsPerThread) {
    ASSERT_EQ(InitializeCom(), PadResult::kOk);
    std::thread other([] {
        DeviceQueryLocator* locator = nullptr;
        EXPECT_EQ(CreateDeviceQueryLocator(&locator), PadResult::kComNotInitialized);
        EXPECT_EQ(InitializeCom(), PadResult::kOk);
        UninitializeCom();
    });
    other.join();
    UninitializeCom();
    EXPECT_EQ(Harness::OpenComInitializations(), 0);
}

} // namespace
} // namespace Platform::Pad
