#include "engine/core/ApplicationTestSupport.h"
#include "game/spine/EngineLayer.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/Profile.h"
#include "game/resource/CpkBinderManager.h"
#include "game/spine/HardwareLayer.h"
#include "platform/os/TempFolder.h"
#include "tools/BuiltInShaderManifest.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace Vantor::Velk {
namespace {

using Vantor::Testing::EventLog;
using Vantor::Testing::RecordingLayer;

// Calls every operation once; returns the non-zero results seen.
int CallEveryOperation(Layer& layer) {
    int nonZero = 0;
    nonZero += layer.Configure(nullptr) != 0;
    nonZero += layer.Initialize() != 0;
    layer.Start(1, 2);
    layer.Update(1);
    layer.AfterFrame();
    layer.AfterRender();
    layer.EndFrame();
    layer.Stop(1);
    layer.Terminate();
    layer.DeviceLost();
    nonZero += layer.DeviceRestored() != 0;
    nonZero += layer.SaveProfile(nullptr, 0, 0) != 0;
    DroppedFiles files;
    layer.DropFiles(&files);
    Platform::Window::Message message;
    message.message = 0x400;
    nonZero += layer.FilterMessage(&message) != 0;
    layer.WindowMessage(nullptr, 0x401, 0, 0);
    return nonZero;
}

template <class T> class ForwardingLayerTest : public ::testing::Test {};

using ChainLayers = ::testing::Types<EngineLayer, HardwareLayer>;
TYPED_TEST_SUITE(ForwardingLayerTest, ChainLayers);

TYPED_TEST(ForwardingLayerTest, PassesEveryOperationToItsNextLayer) {
    EventLog log;
    auto* next = new RecordingLayer(log, "next");
    next->initializeResult = -7;
    next->deviceRestoredResult = 3;
    next->filter = [](const Platform::Window::Message& m) { return m.message == 0x400; };
    Platform::Os::TestSupport::TempFolder data;
    {
        TypeParam layer(next);
        if constexpr (std::is_same_v<TypeParam, EngineLayer>) {
            std::string error;
            ASSERT_TRUE(::Velk::Tools::WriteBuiltInShaderData(data.Path(), &error)) << error;
            layer.SetBuiltInDataRoot(data.Path().string());
        }
        EXPECT_EQ(next, layer.Next());
        EXPECT_EQ(-7, layer.Initialize());
        EXPECT_EQ(3, layer.DeviceRestored());
        Platform::Window::Message message;
        message.message = 0x400;
        EXPECT_EQ(1, layer.FilterMessage(&message));
        log.Clear();
        CallEveryOperation(layer);
        const std::vector<std::string> expected = {
            "next.Configure",      "next.Initialize",  "next.Start 1 2", "next.Update",    "next.AfterFrame",
            "next.AfterRender",    "next.EndFrame",    "next.Stop 1",    "next.Terminate", "next.DeviceLost",
            "next.DeviceRestored", "next.SaveProfile", "next.DropFiles"};
        EXPECT_EQ(expected, log.Events());
        EXPECT_EQ((std::vector<uint32_t>{0x401}), next->windowMessages);
    }
    // The layer owned its next layer.
    EXPECT_EQ(1u, log.Count("next.Destroy"));
}

template <class T> class LastLayerTest : public ::testing::Test {};

using CheckingLayers = ::testing::Types<HardwareLayer>;
TYPED_TEST_SUITE(LastLayerTest, CheckingLayers);

TYPED_TEST(LastLayerTest, WithoutANextLayerEveryOperationAnswersZero) {
    TypeParam layer(nullptr);
    EXPECT_EQ(0, CallEveryOperation(layer));
}

TEST(EngineLayerTest, ConfigureDeclaresTheEffectKeysAndTheConstantBufferLayout) {
    EventLog log;
    EngineLayer layer(new RecordingLayer(log, "next"));
    Profile* profile = new Profile();
    profile->Get("Kestra/FileSystem/MaxCacheSize")->SetString("text"); // replaced by an integer
    EXPECT_EQ(0, layer.Configure(&profile));
    EXPECT_EQ(1u, log.Count("next.Configure"));
    EXPECT_TRUE(profile->Contains("Kestra/DefaultPath"));
    EXPECT_STREQ("", profile->Get("Kestra/DefaultPath")->GetText());
    struct Key {
        const char* path;
        int64_t value;
    };
    const Key keys[] = {{"Kestra/FileSystem/MaxCacheSize", 512},   {"Kestra/FileSystem/MaxEntrySize", 512},
                        {"Kestra/FileSystem/MaxRequestSize", 512}, {"Kestra/FileSystem/ExecuteSize", 2097152},
                        {"Kestra/FileSystem/MaxArchiveSize", 10},  {"Graphics/CBufferLayout/VSCB0/Size", 40},
                        {"Graphics/CBufferLayout/VSCB4/Size", 72}, {"Graphics/CBufferLayout/VSCB7/BufferCount", 0},
                        {"Graphics/CBufferLayout/PSCB2/Size", 46}, {"Graphics/CBufferLayout/PSCB4/BufferCount", 4096},
                        {"Graphics/CBufferLayout/PSCB6/Size", 0}};
    for (const Key& key : keys) {
        EXPECT_EQ(key.value, profile->Get(key.path)->GetInteger()) << key.path;
    }
    EXPECT_EQ(ProfileKind::Integer, profile->Get("Kestra/FileSystem/MaxCacheSize")->GetKind());
    delete profile;
}

TEST(EngineLayerTest, RenderOutputHasAMinimumOf640By360) {
    struct Case {
        int32_t width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = {{320, 200, 640, 360},
                          {1280, 720, 1280, 720},
                          {640, 360, 640, 360},
                          {641, 361, 641, 361},
                          {1920, 200, 1920, 360}};
    for (const Case& c : cases) {
        int32_t width = 0;
        int32_t height = 0;
        RenderOutputSize(c.width, c.height, &width, &height);
        EXPECT_EQ(c.expectedWidth, width) << c.width;
        EXPECT_EQ(c.expectedHeight, height) << c.height;
    }
}

TEST(EngineLayerTest, EachInitializeAfterTerminateMakesANewBinderManager) {
    EventLog log;
    EngineLayer layer(new RecordingLayer(log, "next"));
    Platform::Os::TestSupport::TempFolder data;
    std::string error;
    ASSERT_TRUE(::Velk::Tools::WriteBuiltInShaderData(data.Path(), &error)) << error;
    layer.SetBuiltInDataRoot(data.Path().string());
    ASSERT_EQ(nullptr, CpkBinderManager::GetInstance());
    for (int round = 0; round < 2; ++round) {
        layer.Initialize();
        EXPECT_NE(nullptr, CpkBinderManager::GetInstance()) << round;
        layer.Terminate();
        EXPECT_EQ(nullptr, CpkBinderManager::GetInstance()) << round;
    }
    // The inner layer terminates before the binders go.
    EXPECT_EQ(2u, log.Count("next.Terminate"));
}

} // namespace
} // namespace Vantor::Velk
