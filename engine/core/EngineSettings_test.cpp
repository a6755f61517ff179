#include "engine/core/EngineSettings.h"

#include "engine/core/Profile.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace Vantor {
namespace {

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

const ProfileRootFolders kFolders{"C:\\Game\\bin\\", "D:\\Work\\", "C:\\Users\\p\\AppData\\Local\\"};
constexpr uint64_t kMask = 0b1011; // three processors

struct ExpectedKey {
    std::string path;
    ProfileKind kind;
    double minimum; // integer bounds are compared as integers below
    double maximum;
    int64_t integerMinimum;
    int64_t integerMaximum;
    std::string text; // GetText: the decimal or "%f" text, or the selected name
    bool persistent;
    std::map<std::string, std::string> names;
};

ExpectedKey Integer(const char* path, int64_t minimum, int64_t maximum, int64_t value, bool persistent = false) {
    return {path, ProfileKind::Integer, 0, 0, minimum, maximum, std::to_string(value), persistent, {}};
}
ExpectedKey Full(const char* path, int64_t value, bool persistent = false) {
    return Integer(path, kMin, kMax, value, persistent);
}
ExpectedKey Real(const char* path, double minimum, double maximum, std::string text, bool persistent = false) {
    return {path, ProfileKind::Real, minimum, maximum, 0, 0, text, persistent, {}};
}
ExpectedKey String(const char* path, std::string text) {
    return {path, ProfileKind::String, 0, 0, 0, 0, text, false, {}};
}
ExpectedKey Enumeration(const char* path, std::map<std::string, std::string> names, std::string selected,
                        bool persistent = false) {
    return {path, ProfileKind::Enumeration, 0, 0, 0, 0, selected, persistent, names};
}

std::vector<ExpectedKey> ExpectedBaseKeys() {
    const std::map<std::string, std::string> rates{{"60FPS", "0"}, {"30FPS", "1"}, {"HighestPossible", "2"}};
    std::vector<ExpectedKey> keys = {
        Integer("System/Job/StackSize", 0, kMax, 65536),
        Full("System/Keybd/Enabled", 0),
        Full("System/Mouse/Enabled", 0),
        Enumeration("System/Mouse/CursorMode", {{"None", "0"}, {"Hidden", "1"}, {"Locked", "2"}}, "Hidden"),
        Real("System/Mouse/CursorTimeout", -1.0, DBL_MAX, "0.000000"),
        Full("System/Pad/Enabled", 0),
        Full("System/Touch/Enabled", 0),
        Full("System/RenderingThread/Enabled", 0),
        Full("System/DefaultScene", 1),
        Enumeration("System/GameLoop/UpdateRate", rates, "60FPS"),
        Enumeration("System/GameLoop/RenderRate", rates, "60FPS"),
        Full("System/GameLoop/VSync", 1),
        Enumeration("System/RenderingThread/Priority",
                    {{"Highest", "0"}, {"AboveNormal", "1"}, {"Normal", "2"}, {"BelowNormal", "3"}, {"Lowest", "4"}},
                    "AboveNormal"),
        Enumeration("System/SplitScreenMode",
                    {{"None", "0"},
                     {"2-Vertical", "1"},
                     {"2-Horizontal", "2"},
                     {"3-Left", "3"},
                     {"3-Right", "4"},
                     {"3-Top", "5"},
                     {"3-Bottom", "6"},
                     {"4-Tiled", "7"}},
                    "None"),
        Enumeration("System/AspectMode", {{"Screen", "0"}, {"4:3", "1"}, {"16:9", "2"}, {"16:10", "3"}}, "Screen"),
        Enumeration("System/ScalingMode", {{"Fxied", "0"}, {"FullScreen", "1"}, {"LetterBox", "2"}}, "LetterBox"),
        String("System/Profile/Path", ""),
        Enumeration("System/Profile/RootDir", {}, ""),
        Full("System/Profile/AutoSaveOnExit", 1),
        Full("Graphics/Profiling", 0),
        Full("Graphics/MultiDisplay", 0),
        Full("Graphics/DebugMode", 0),
        Full("Graphics/FullScreen", 1, true),
        Integer("Graphics/Display/Width", 0, kMax, 0, true),
        Integer("Graphics/Display/Height", 0, kMax, 0, true),
        Real("Graphics/Display/RefreshRate", 0.0, DBL_MAX, "0.000000", true),
        Integer("Graphics/VideoLocalMemory", 0, kMax, 0),
        Integer("Graphics/VideoLocalBlock", 0, kMax, 0),
        Integer("Graphics/VideoMainMemory", 0, kMax, 8388608),
        Integer("Graphics/VideoMainBlock", 0, kMax, 4096),
        Integer("Graphics/CommandSizePerFrame", 0, kMax, 2097152),
        Integer("Graphics/DropFrameCount", 0, kMax, 0),
        Integer("Graphics/VSyncThreshold", 0, 100, 0),
        Real("Graphics/GammaBias", 0.800000011920929, 1.2000000476837158, "1.000000", true),
        Enumeration("Graphics/AntiAliasing",
                    {{"None", "65536"},
                     {"MSAA-2x", "131072"},
                     {"MSAA-4x", "262144"},
                     {"MSAA-8x", "524288"},
                     {"MSAA-16x", "1048576"},
                     {"MSAA-C8x", "262152"},
                     {"MSAA-C8xQ", "524296"},
                     {"MSAA-C16x", "262160"},
                     {"MSAA-C16xQ", "524304"}},
                    "None", true),
        Integer("Graphics/CBufferLayout/BoolCBCount", 0, kMax, 2048),
    };
    for (const char* stage : {"VS", "PS"}) {
        for (int slot = 0; slot < 8; ++slot) {
            const std::string base = std::string("Graphics/CBufferLayout/") + stage + "CB" + std::to_string(slot) + "/";
            keys.push_back(Integer((base + "Size").c_str(), 0, 256, slot == 0 ? 256 : 0));
            keys.push_back(Integer((base + "BufferCount").c_str(), 0, kMax, slot == 0 ? 4096 : 0));
        }
    }
    return keys;
}

std::vector<ExpectedKey> ExpectedAllKeys() {
    std::vector<ExpectedKey> keys = ExpectedBaseKeys();
    for (ExpectedKey& key : keys) {
        const std::string& path = key.path;
        if (path == "Graphics/Display/Width") {
            key.text = "800";
        } else if (path == "Graphics/Display/Height") {
            key.text = "600";
        } else if (path == "Graphics/FullScreen") {
            key.text = "0";
        } else if (path == "System/Profile/RootDir") {
            key.names = {{"None", ""},
                         {"Boot", "C:\\Game\\bin\\"},
                         {"Current", "D:\\Work\\"},
                         {"AppLocal", "C:\\Users\\p\\AppData\\Local\\"}};
            key.text = "None";
        }
    }
    const std::vector<ExpectedKey> windowsKeys = {
        String("System/Windows/ClassName", "dummy"),
        String("System/Windows/TitleName", ""),
        Full("System/Windows/WindowPosX", -2147483648LL),
        Full("System/Windows/WindowPosY", -2147483648LL),
        Full("System/Windows/AppIconID", 0),
        Full("System/Windows/SingleInstance", 1),
        Full("System/Windows/ExecutablePath", 1),
        Full("System/Windows/Resizable", 0),
        Full("System/Windows/IgnoreClose", 0),
        Full("System/Windows/CommandLineMode", 0),
        Full("System/Windows/SuppressErrorDialog", 0),
        Integer("System/Windows/MaxScreenWidth", 0, kMax, 0),
        Integer("System/Windows/MaxScreenHeight", 0, kMax, 0),
        Integer("System/Job/ConcurrencyLevel", 1, 3, 3),
        Integer("System/Job/AffinityMask", 0, 11, 11),
        Enumeration("System/Windows/DisableWindowsKey", {{"None", "0"}, {"Always", "1"}, {"FullScreenOnly", "2"}},
                    "None"),
        Full("Graphics/Adapter", 0),
        Full("Graphics/DeviceType", 0),
    };
    keys.insert(keys.end(), windowsKeys.begin(), windowsKeys.end());
    return keys;
}

void ExpectDeclared(Profile& profile, const std::vector<ExpectedKey>& keys) {
    ASSERT_EQ(profile.Entries().size(), keys.size());
    for (const ExpectedKey& key : keys) {
        SCOPED_TRACE(key.path);
        ASSERT_TRUE(profile.Contains(key.path.c_str()));
        ProfileString* value = profile.Get(key.path.c_str());
        EXPECT_EQ(value->GetKind(), key.kind);
        EXPECT_STREQ(value->GetText(), key.text.c_str());
        EXPECT_EQ(value->IsPersistent(), key.persistent);
        switch (key.kind) {
        case ProfileKind::Integer: {
            auto* integer = dynamic_cast<ProfileInteger*>(value);
            ASSERT_NE(integer, nullptr);
            EXPECT_EQ(integer->GetMinimum(), key.integerMinimum);
            EXPECT_EQ(integer->GetMaximum(), key.integerMaximum);
            break;
        }
        case ProfileKind::Real: {
            auto* real = dynamic_cast<ProfileReal*>(value);
            ASSERT_NE(real, nullptr);
            EXPECT_EQ(real->GetMinimum(), key.minimum);
            EXPECT_EQ(real->GetMaximum(), key.maximum);
            break;
        }
        case ProfileKind::Enumeration: {
            auto* enumeration = dynamic_cast<ProfileEnumeration*>(value);
            ASSERT_NE(enumeration, nullptr);
            EXPECT_EQ(enumeration->GetNames(), key.names);
            break;
        }
        case ProfileKind::String:
            break;
        }
    }
}

TEST(EngineSettingsTest, BaseDeclarationsHaveTheirKindsBoundsAndDefaults) {
    Profile profile;
    DeclareEngineSettings(profile);
    ExpectDeclared(profile, ExpectedBaseKeys());
}

TEST(EngineSettingsTest, WindowsDeclarationsAddTheirKeysAndOverwriteThreeDefaults) {
    Profile profile;
    DeclareEngineSettings(profile);
    DeclareWindowsSettings(profile, kFolders, kMask);
    ExpectDeclared(profile, ExpectedAllKeys());
}

TEST(EngineSettingsTest, EngineAndGameVsyncKeysAreDistinct) {
    Profile profile;
    DeclareEngineSettings(profile);
    EXPECT_TRUE(profile.Contains("System/GameLoop/VSync"));
    EXPECT_FALSE(profile.Contains("System/GameLoop/Vsync"));
}

TEST(EngineSettingsTest, RootDirNamesGiveTheirFolders) {
    Profile profile;
    DeclareEngineSettings(profile);
    DeclareWindowsSettings(profile, kFolders, kMask);
    ProfileString* rootDir = profile.Get("System/Profile/RootDir");
    EXPECT_STREQ(rootDir->GetString(), "");
    const std::vector<std::pair<const char*, const char*>> cases = {{"Boot", "C:\\Game\\bin\\"},
                                                                    {"Current", "D:\\Work\\"},
                                                                    {"AppLocal", "C:\\Users\\p\\AppData\\Local\\"},
                                                                    {"None", ""}};
    for (const auto& [name, folder] : cases) {
        rootDir->SetText(name);
        EXPECT_STREQ(rootDir->GetString(), folder) << name;
    }
}

TEST(EngineSettingsTest, ConcurrencyLevelAndAffinityAreClampedToTheProcessMask) {
    Profile profile;
    DeclareEngineSettings(profile);
    DeclareWindowsSettings(profile, kFolders, kMask);
    ProfileString* level = profile.Get("System/Job/ConcurrencyLevel");
    const std::vector<std::pair<const char*, int64_t>> levels = {{"64", 3}, {"3", 3}, {"2", 2}, {"0", 1}, {"-4", 1}};
    for (const auto& [text, expected] : levels) {
        level->SetText(text);
        EXPECT_EQ(level->GetInteger(), expected) << text;
    }
    ProfileString* affinity = profile.Get("System/Job/AffinityMask");
    affinity->SetText("255");
    EXPECT_EQ(affinity->GetInteger(), 11);
}

TEST(EngineSettingsTest, CountProcessorsCountsSetBits) {
    const std::vector<std::pair<uint64_t, int32_t>> cases = {
        {0, 0}, {1, 1}, {0b1011, 3}, {0x8000000000000000ull, 1}, {~0ull, 64}};
    for (const auto& [mask, count] : cases) {
        EXPECT_EQ(CountProcessors(mask), count) << mask;
    }
}

TEST(EngineSettingsTest, ProcessAffinityComesFromThePlatform) {
    Platform::Os::Harness::SetProcessAffinityMask(0b110110);
    EXPECT_EQ(ReadProcessAffinityMask(), 0b110110u);
    Platform::Os::Harness::SetProcessAffinityReadable(false);
    EXPECT_EQ(ReadProcessAffinityMask(), 0u);
    Platform::Os::Harness::SetProcessAffinityReadable(true);
    Platform::Os::Harness::SetProcessAffinityMask(0);
    EXPECT_NE(ReadProcessAffinityMask(), 0u);
}

TEST(EngineSettingsTest, ConstantBufferKeysFollowThePattern) {
    EXPECT_EQ(MakeConstantBufferKey("VSCB0", "Size"), "Graphics/CBufferLayout/VSCB0/Size");
    EXPECT_EQ(MakeConstantBufferKey("PSCB7", "BufferCount"), "Graphics/CBufferLayout/PSCB7/BufferCount");
}

// --- reading the settings -------------------------------------------------------------------

struct ReadCase {
    const char* name;
    bool windowsDefaults;                                   // declare the Windows keys as well
    std::vector<std::pair<const char*, const char*>> texts; // loaded as the configuration file does
    DisplaySettings expected;
};

DisplaySettings Expect(void (*edit)(DisplaySettings&)) {
    DisplaySettings settings;
    edit(settings);
    return settings;
}

void ExpectSameSettings(const DisplaySettings& actual, const DisplaySettings& expected) {
    EXPECT_EQ(actual.updateRate, expected.updateRate);
    EXPECT_EQ(actual.renderRate, expected.renderRate);
    EXPECT_EQ(actual.dropFrameCount, expected.dropFrameCount);
    EXPECT_EQ(actual.vsync, expected.vsync);
    EXPECT_EQ(actual.ratesChanged, expected.ratesChanged);
    EXPECT_EQ(actual.displayCount, expected.displayCount);
    for (int i = 0; i < kMaxDisplays; ++i) {
        EXPECT_EQ(actual.displays[i].width, expected.displays[i].width) << "display " << i;
        EXPECT_EQ(actual.displays[i].height, expected.displays[i].height) << "display " << i;
        EXPECT_EQ(actual.displays[i].refreshRate, expected.displays[i].refreshRate) << "display " << i;
    }
    EXPECT_EQ(actual.antiAliasingSamples, expected.antiAliasingSamples);
    EXPECT_EQ(actual.antiAliasingQuality, expected.antiAliasingQuality);
    EXPECT_EQ(actual.explicitResolution, expected.explicitResolution);
    EXPECT_EQ(actual.scalingMode, expected.scalingMode);
    EXPECT_EQ(actual.gammaBias, expected.gammaBias);
    EXPECT_EQ(actual.vsyncThreshold, expected.vsyncThreshold);
    EXPECT_EQ(actual.fullScreenMode, expected.fullScreenMode);
}

// What the Windows application's defaults read as.
void WindowsDefaults(DisplaySettings& s) {
    s.displays[0] = {800, 600, 0.0f};
    s.fullScreenMode = 0;
    s.scalingMode = 2;
    s.explicitResolution = 1;
}

TEST(EngineSettingsTest, ReadDisplaySettingsTable) {
    const std::vector<ReadCase> cases = {
        {"windows defaults", true, {}, Expect(WindowsDefaults)},
        {"30FPS render", true, {{"System/GameLoop/RenderRate", "30FPS"}}, Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.renderRate = 30.0f;
         })},
        {"highest possible update, vsync off",
         true,
         {{"System/GameLoop/UpdateRate", "HighestPossible"}, {"System/GameLoop/VSync", "0"}},
         Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.updateRate = 0.0f;
             s.vsync = 0;
         })},
        {"MSAA-4x", true, {{"Graphics/AntiAliasing", "MSAA-4x"}}, Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.antiAliasingSamples = 4;
         })},
        {"MSAA-C8x", true, {{"Graphics/AntiAliasing", "MSAA-C8x"}}, Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.antiAliasingSamples = 4;
             s.antiAliasingQuality = 8;
         })},
        {"MSAA-C16xQ", true, {{"Graphics/AntiAliasing", "MSAA-C16xQ"}}, Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.antiAliasingSamples = 8;
             s.antiAliasingQuality = 16;
         })},
        {"unknown anti-aliasing name", true, {{"Graphics/AntiAliasing", "MSAA-3x"}}, Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.antiAliasingSamples = 0;
         })},
        {"display, scaling, gamma, threshold, full screen, drop frames",
         true,
         {{"Graphics/Display/Width", "1920"},
          {"Graphics/Display/Height", "1080"},
          {"Graphics/Display/RefreshRate", "59.94"},
          {"System/ScalingMode", "Fxied"},
          {"Graphics/GammaBias", "5"},
          {"Graphics/VSyncThreshold", "250"},
          {"Graphics/FullScreen", "2"},
          {"Graphics/DropFrameCount", "3"}},
         Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.displays[0] = {1920, 1080, 59.94f};
             s.scalingMode = 0;
             s.gammaBias = 1.2f;
             s.vsyncThreshold = 100;
             s.fullScreenMode = 2;
             s.dropFrameCount = 3;
         })},
        {"base defaults", false, {}, Expect([](DisplaySettings& s) { s.scalingMode = 2; })},
        {"only width set", false, {{"Graphics/Display/Width", "1024"}}, Expect([](DisplaySettings& s) {
             s.scalingMode = 2;
             s.displays[0].width = 1024;
         })},
        {"multi-display reads displays 1 to 3",
         true,
         {{"Graphics/MultiDisplay", "1"},
          {"Graphics/Display1/Width", "1280"},
          {"Graphics/Display1/Height", "720"},
          {"Graphics/Display1/RefreshRate", "75"},
          {"Graphics/Display3/Width", "640"}},
         Expect([](DisplaySettings& s) {
             WindowsDefaults(s);
             s.displays[1] = {1280, 720, 75.0f};
             s.displays[3].width = 640;
         })},
        {"display 1 keys ignored without multi-display",
         true,
         {{"Graphics/Display1/Width", "1280"}},
         Expect(WindowsDefaults)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Profile profile;
        DeclareEngineSettings(profile);
        if (c.windowsDefaults) {
            DeclareWindowsSettings(profile, kFolders, kMask);
        }
        for (const auto& [path, text] : c.texts) {
            profile.Get(path)->SetText(text);
        }
        DisplaySettings settings;
        ReadDisplaySettings(profile, settings);
        ExpectSameSettings(settings, c.expected);
    }
}

TEST(EngineSettingsTest, ReadingKeepsFieldsItHasNoValueFor) {
    Profile profile;
    DeclareEngineSettings(profile);
    DisplaySettings settings;
    settings.explicitResolution = 1; // width and height read as 0: the flag keeps its value
    settings.displayCount = 2;
    settings.ratesChanged = 0;
    settings.displays[1] = {320, 240, 30.0f};
    ReadDisplaySettings(profile, settings);
    EXPECT_EQ(settings.explicitResolution, 1);
    EXPECT_EQ(settings.displayCount, 2);
    EXPECT_EQ(settings.ratesChanged, 1);
    EXPECT_EQ(settings.displays[1].width, 320);
    EXPECT_EQ(settings.displays[1].refreshRate, 30.0f);
}

TEST(EngineSettingsTest, RateNameOutsideTheTableLeavesTheRate) {
    Profile profile;
    DeclareEngineSettings(profile);
    profile.Get("System/GameLoop/UpdateRate")->AddEnumName("Turbo", 5);
    profile.Get("System/GameLoop/UpdateRate")->SetText("Turbo");
    profile.Get("System/GameLoop/RenderRate")->SetText("30FPS");
    DisplaySettings settings;
    settings.updateRate = 45.0f;
    ReadDisplaySettings(profile, settings);
    EXPECT_EQ(settings.updateRate, 45.0f);
    EXPECT_EQ(settings.renderRate, 30.0f);
}

TEST(EngineSettingsTest, ThirtyFpsRenderGivesTwoSubStepsPerFrame) {
    Profile profile;
    DeclareEngineSettings(profile);
    DeclareWindowsSettings(profile, kFolders, kMask);
    profile.Get("System/GameLoop/RenderRate")->SetText("30FPS");
    DisplaySettings settings;
    ReadDisplaySettings(profile, settings);
    EXPECT_EQ(GetSubStepsPerFrame(settings.updateRate, settings.renderRate), 2);
}

TEST(EngineSettingsTest, SubStepsPerFrameTable) {
    struct Case {
        float update;
        float render;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {60, 30, 2}, {60, 60, 1}, {30, 60, 1}, {120, 30, 4},   {60, 20, 3},    {60, 40, 1},
        {60, 0, 1},  {0, 60, 1},  {0, 0, 1},   {59.5f, 30, 1}, {60, 29.5f, 1}, {-60, -30, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSubStepsPerFrame(c.update, c.render), c.expected) << c.update << " / " << c.render;
    }
}

// --- device creation parameters -------------------------------------------------------------

TEST(EngineSettingsTest, DeviceCreateParamsFromDefaults) {
    Profile profile;
    DeclareEngineSettings(profile);
    DeclareWindowsSettings(profile, kFolders, kMask);
    const DeviceCreateParams params = BuildDeviceCreateParams(profile);
    EXPECT_EQ(params.adapter, 0);
    EXPECT_EQ(params.deviceType, 0);
    EXPECT_EQ(params.flags, 0u);
    EXPECT_EQ(params.bufferCount, 3);
    EXPECT_EQ(params.videoLocalMemory, 0u);
    EXPECT_EQ(params.videoLocalBlock, 0u);
    EXPECT_EQ(params.videoMainMemory, 8388608u);
    EXPECT_EQ(params.videoMainBlock, 4096u);
    EXPECT_EQ(params.commandSizePerFrame, 2097152u);
    for (int slot = 0; slot < kConstantBufferSlots; ++slot) {
        const uint16_t size = slot == 0 ? 256 : 0;
        const uint16_t count = slot == 0 ? 4096 : 0;
        EXPECT_EQ(params.vertexConstantBuffers[slot].size, size) << slot;
        EXPECT_EQ(params.vertexConstantBuffers[slot].bufferCount, count) << slot;
        EXPECT_EQ(params.pixelConstantBuffers[slot].size, size) << slot;
        EXPECT_EQ(params.pixelConstantBuffers[slot].bufferCount, count) << slot;
    }
    EXPECT_EQ(params.boolConstantBufferCount, 2048);
}

TEST(EngineSettingsTest, DeviceFlagsAreSetByOddValues) {
    struct Case {
        const char* profiling;
        const char* multiDisplay;
        const char* debugMode;
        uint32_t flags;
    };
    const std::vector<Case> cases = {
        {"1", "0", "0", 0x1}, {"0", "1", "0", 0x4}, {"0", "0", "1", 0x8}, {"3", "5", "-1", 0xD}, {"2", "4", "-2", 0x0},
    };
    for (const Case& c : cases) {
        Profile profile;
        DeclareEngineSettings(profile);
        DeclareWindowsSettings(profile, kFolders, kMask);
        profile.Get("Graphics/Profiling")->SetText(c.profiling);
        profile.Get("Graphics/MultiDisplay")->SetText(c.multiDisplay);
        profile.Get("Graphics/DebugMode")->SetText(c.debugMode);
        EXPECT_EQ(BuildDeviceCreateParams(profile).flags, c.flags)
            << c.profiling << " " << c.multiDisplay << " " << c.debugMode;
    }
}

TEST(EngineSettingsTest, RenderingThreadTakesFourCommandBuffers) {
    const std::vector<std::pair<const char*, int32_t>> cases = {{"0", 3}, {"1", 4}, {"2", 4}, {"-1", 4}};
    for (const auto& [enabled, count] : cases) {
        Profile profile;
        DeclareEngineSettings(profile);
        profile.Get("System/RenderingThread/Enabled")->SetText(enabled);
        EXPECT_EQ(BuildDeviceCreateParams(profile).bufferCount, count) << enabled;
    }
}

TEST(EngineSettingsTest, DeviceCreateParamsReadEveryKey) {
    Profile profile;
    DeclareEngineSettings(profile);
    DeclareWindowsSettings(profile, kFolders, kMask);
    profile.Get("Graphics/Adapter")->SetText("2");
    profile.Get("Graphics/DeviceType")->SetText("1");
    profile.Get("Graphics/VideoLocalMemory")->SetText("1");
    profile.Get("Graphics/VideoLocalBlock")->SetText("2");
    profile.Get("Graphics/VideoMainMemory")->SetText("33554432");
    profile.Get("Graphics/VideoMainBlock")->SetText("4");
    profile.Get("Graphics/CommandSizePerFrame")->SetText("6291456");
    profile.Get("Graphics/CBufferLayout/VSCB3/Size")->SetText("300"); // the key's bounds clamp to 256
    profile.Get("Graphics/CBufferLayout/VSCB3/BufferCount")->SetText("17");
    profile.Get("Graphics/CBufferLayout/PSCB7/Size")->SetText("12");
    profile.Get("Graphics/CBufferLayout/PSCB7/BufferCount")->SetText("70000"); // beyond 16 bits
    profile.Get("Graphics/CBufferLayout/BoolCBCount")->SetText("99");
    const DeviceCreateParams params = BuildDeviceCreateParams(profile);
    EXPECT_EQ(params.adapter, 2);
    EXPECT_EQ(params.deviceType, 1);
    EXPECT_EQ(params.videoLocalMemory, 1u);
    EXPECT_EQ(params.videoLocalBlock, 2u);
    EXPECT_EQ(params.videoMainMemory, 33554432u);
    EXPECT_EQ(params.videoMainBlock, 4u);
    EXPECT_EQ(params.commandSizePerFrame, 6291456u);
    EXPECT_EQ(params.vertexConstantBuffers[3].size, 256);
    EXPECT_EQ(params.vertexConstantBuffers[3].bufferCount, 17);
    EXPECT_EQ(params.pixelConstantBuffers[7].size, 12);
    EXPECT_EQ(params.pixelConstantBuffers[7].bufferCount, 65535);
    EXPECT_EQ(params.pixelConstantBuffers[3].bufferCount, 0);
    EXPECT_EQ(params.boolConstantBufferCount, 99);
}

// --- frame rates ----------------------------------------------------------------------------

TEST(EngineSettingsTest, SetFrameRatesTable) {
    struct Case {
        FrameRates rates;
        bool applied;
        float update;
        float render;
        int32_t vsync;
    };
    // Start: update 45, render 15, vsync 7, rates not changed; a refused call leaves exactly that.
    const std::vector<Case> cases = {
        {{0, 0, 1}, true, 60, 60, 1},   {{0, 1, 0}, true, 60, 30, 0},   {{2, 2, 1}, true, 0, 0, 1},
        {{1, 2, 3}, true, 30, 0, 3},    {{3, 0, 0}, false, 45, 15, 7},  {{0, 3, 0}, false, 45, 15, 7},
        {{-1, 0, 0}, false, 45, 15, 7}, {{0, -1, 0}, false, 45, 15, 7},
    };
    for (const Case& c : cases) {
        DisplaySettings settings;
        settings.updateRate = 45;
        settings.renderRate = 15;
        settings.vsync = 7;
        settings.ratesChanged = 0;
        EXPECT_EQ(SetFrameRates(settings, c.rates), c.applied);
        EXPECT_EQ(settings.updateRate, c.update);
        EXPECT_EQ(settings.renderRate, c.render);
        EXPECT_EQ(settings.vsync, c.vsync);
        EXPECT_EQ(settings.ratesChanged, c.applied ? 1 : 0);
    }
}

TEST(EngineSettingsTest, DisplaySettingsDefaults) {
    const DisplaySettings settings;
    EXPECT_EQ(settings.updateRate, 60.0f);
    EXPECT_EQ(settings.renderRate, 60.0f);
    EXPECT_EQ(settings.dropFrameCount, 0);
    EXPECT_EQ(settings.vsync, 1);
    EXPECT_EQ(settings.ratesChanged, 1);
    EXPECT_EQ(settings.displayCount, 1);
    for (const DisplayMode& display : settings.displays) {
        EXPECT_EQ(display.width, 0);
        EXPECT_EQ(display.height, 0);
        EXPECT_EQ(display.refreshRate, 0.0f);
    }
    EXPECT_EQ(settings.antiAliasingSamples, 1);
    EXPECT_EQ(settings.antiAliasingQuality, 0);
    EXPECT_EQ(settings.explicitResolution, 0);
    EXPECT_EQ(settings.scalingMode, 1);
    EXPECT_EQ(settings.gammaBias, 1.0f);
    EXPECT_EQ(settings.vsyncThreshold, 0);
    EXPECT_EQ(settings.fullScreenMode, 1);
}

} // namespace
} // namespace Vantor
