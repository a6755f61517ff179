#include "engine/core/EngineSettings.h"

#include "engine/core/Profile.h"
#include "platform/os/Thread.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace Vantor {
namespace {

constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// The bounds of "Graphics/GammaBias": 0.8 and 1.2 in single precision.
constexpr double kGammaBiasMinimum = static_cast<double>(0.8f);
constexpr double kGammaBiasMaximum = static_cast<double>(1.2f);

constexpr const char* kConstantBufferPattern = "Graphics/CBufferLayout/*****/";
constexpr const char* kVertexBufferNames[kConstantBufferSlots] = {"VSCB0", "VSCB1", "VSCB2", "VSCB3",
                                                                  "VSCB4", "VSCB5", "VSCB6", "VSCB7"};
constexpr const char* kPixelBufferNames[kConstantBufferSlots] = {"PSCB0", "PSCB1", "PSCB2", "PSCB3",
                                                                 "PSCB4", "PSCB5", "PSCB6", "PSCB7"};

using EnumNames = std::initializer_list<std::pair<const char*, int64_t>>;

void DeclareInteger(Profile& profile, const char* path, int64_t minimum, int64_t maximum, int64_t value,
                    bool persistent = false) {
    ProfileString* key = profile.CreateInteger(path, minimum, maximum);
    key->SetInteger(value);
    if (persistent) {
        key->SetPersistent();
    }
}

void DeclareFull(Profile& profile, const char* path, int64_t value, bool persistent = false) {
    DeclareInteger(profile, path, kInt64Min, kInt64Max, value, persistent);
}

void DeclareReal(Profile& profile, const char* path, double minimum, double maximum, double value,
                 bool persistent = false) {
    ProfileString* key = profile.CreateReal(path, minimum, maximum);
    key->SetReal(value);
    if (persistent) {
        key->SetPersistent();
    }
}

void DeclareString(Profile& profile, const char* path, const char* value) {
    profile.CreateString(path)->SetString(value);
}

void DeclareEnumeration(Profile& profile, const char* path, EnumNames names, const char* value,
                        bool persistent = false) {
    ProfileString* key = profile.CreateEnumeration(path);
    for (const auto& [name, number] : names) {
        key->AddEnumName(name, number);
    }
    key->SetString(value);
    if (persistent) {
        key->SetPersistent();
    }
}

void DeclareConstantBuffers(Profile& profile, const char* const (&names)[kConstantBufferSlots]) {
    for (int32_t slot = 0; slot < kConstantBufferSlots; ++slot) {
        const bool first = slot == 0;
        DeclareInteger(profile, MakeConstantBufferKey(names[slot], "Size").c_str(), 0, 256, first ? 256 : 0);
        DeclareInteger(profile, MakeConstantBufferKey(names[slot], "BufferCount").c_str(), 0, kInt64Max,
                       first ? 4096 : 0);
    }
}

int64_t GetInteger(Profile& profile, const char* path) {
    return profile.Get(path)->GetInteger();
}

double GetReal(Profile& profile, const char* path) {
    return profile.Get(path)->GetReal();
}

uint16_t ToUint16(int64_t value) {
    if (value < 0) {
        return 0;
    }
    if (value > std::numeric_limits<uint16_t>::max()) {
        return std::numeric_limits<uint16_t>::max();
    }
    return static_cast<uint16_t>(value);
}

void ReadConstantBuffers(Profile& profile, const char* const (&names)[kConstantBufferSlots],
                         ConstantBufferLayout (&layouts)[kConstantBufferSlots]) {
    for (int32_t slot = 0; slot < kConstantBufferSlots; ++slot) {
        layouts[slot].size = ToUint16(GetInteger(profile, MakeConstantBufferKey(names[slot], "Size").c_str()));
        layouts[slot].bufferCount =
            ToUint16(GetInteger(profile, MakeConstantBufferKey(names[slot], "BufferCount").c_str()));
    }
}

bool IsFrameRateIndex(int64_t index) {
    return index >= 0 && index < kFrameRateCount;
}

std::string DisplayKey(int32_t display, const char* field) {
    return "Graphics/Display" + std::to_string(display) + "/" + field;
}

} // namespace

std::string MakeConstantBufferKey(const char* bufferName, const char* field) {
    std::string key = kConstantBufferPattern;
    key.replace(key.find("*****"), 5, bufferName);
    key += field;
    return key;
}

void DeclareEngineSettings(Profile& profile) {
    const EnumNames rateNames = {{kFrameRateNames[0], 0}, {kFrameRateNames[1], 1}, {kFrameRateNames[2], 2}};

    DeclareInteger(profile, "System/Job/StackSize", 0, kInt64Max, 65536);
    DeclareFull(profile, "System/Keybd/Enabled", 0);
    DeclareFull(profile, "System/Mouse/Enabled", 0);
    DeclareEnumeration(profile, "System/Mouse/CursorMode", {{"None", 0}, {"Hidden", 1}, {"Locked", 2}}, "Hidden");
    DeclareReal(profile, "System/Mouse/CursorTimeout", -1.0, DBL_MAX, 0.0);
    DeclareFull(profile, "System/Pad/Enabled", 0);
    DeclareFull(profile, "System/Touch/Enabled", 0);
    DeclareFull(profile, "System/RenderingThread/Enabled", 0);
    DeclareFull(profile, "System/DefaultScene", 1);
    DeclareEnumeration(profile, "System/GameLoop/UpdateRate", rateNames, kFrameRateNames[0]);
    DeclareEnumeration(profile, "System/GameLoop/RenderRate", rateNames, kFrameRateNames[0]);
    DeclareFull(profile, "System/GameLoop/VSync", 1);
    DeclareEnumeration(profile, "System/RenderingThread/Priority",
                       {{"Highest", 0}, {"AboveNormal", 1}, {"Normal", 2}, {"BelowNormal", 3}, {"Lowest", 4}},
                       "AboveNormal");
    DeclareEnumeration(profile, "System/SplitScreenMode",
                       {{"None", 0},
                        {"2-Vertical", 1},
                        {"2-Horizontal", 2},
                        {"3-Left", 3},
                        {"3-Right", 4},
                        {"3-Top", 5},
                        {"3-Bottom", 6},
                        {"4-Tiled", 7}},
                       "None");
    DeclareEnumeration(profile, "System/AspectMode", {{"Screen", 0}, {"4:3", 1}, {"16:9", 2}, {"16:10", 3}}, "Screen");
    DeclareEnumeration(profile, "System/ScalingMode", {{"Fxied", 0}, {"FullScreen", 1}, {"LetterBox", 2}}, "LetterBox");
    DeclareString(profile, "System/Profile/Path", "");
    profile.CreateEnumeration("System/Profile/RootDir");
    DeclareFull(profile, "System/Profile/AutoSaveOnExit", 1);
    DeclareFull(profile, "Graphics/Profiling", 0);
    DeclareFull(profile, "Graphics/MultiDisplay", 0);
    DeclareFull(profile, "Graphics/DebugMode", 0);
    DeclareFull(profile, "Graphics/FullScreen", 1, true);
    DeclareInteger(profile, "Graphics/Display/Width", 0, kInt64Max, 0, true);
    DeclareInteger(profile, "Graphics/Display/Height", 0, kInt64Max, 0, true);
    DeclareReal(profile, "Graphics/Display/RefreshRate", 0.0, DBL_MAX, 0.0, true);
    DeclareInteger(profile, "Graphics/VideoLocalMemory", 0, kInt64Max, 0);
    DeclareInteger(profile, "Graphics/VideoLocalBlock", 0, kInt64Max, 0);
    DeclareInteger(profile, "Graphics/VideoMainMemory", 0, kInt64Max, 8388608);
    DeclareInteger(profile, "Graphics/VideoMainBlock", 0, kInt64Max, 4096);
    DeclareInteger(profile, "Graphics/CommandSizePerFrame", 0, kInt64Max, 2097152);
    DeclareInteger(profile, "Graphics/DropFrameCount", 0, kInt64Max, 0);
    DeclareInteger(profile, "Graphics/VSyncThreshold", 0, 100, 0);
    DeclareReal(profile, "Graphics/GammaBias", kGammaBiasMinimum, kGammaBiasMaximum, 1.0, true);
    // An anti-aliasing value is the sample count times 65536 plus the quality level.
    DeclareEnumeration(profile, "Graphics/AntiAliasing",
                       {{"None", 65536},
                        {"MSAA-2x", 131072},
                        {"MSAA-4x", 262144},
                        {"MSAA-8x", 524288},
                        {"MSAA-16x", 1048576},
                        {"MSAA-C8x", 262152},
                        {"MSAA-C8xQ", 524296},
                        {"MSAA-C16x", 262160},
                        {"MSAA-C16xQ", 524304}},
                       "None", true);
    DeclareConstantBuffers(profile, kVertexBufferNames);
    DeclareConstantBuffers(profile, kPixelBufferNames);
    DeclareInteger(profile, "Graphics/CBufferLayout/BoolCBCount", 0, kInt64Max, 2048);
}

void DeclareWindowsSettings(Profile& profile, const ProfileRootFolders& folders, uint64_t processAffinityMask) {
    constexpr int64_t kLetSystemPlace = -2147483648LL;
    const int64_t processors = CountProcessors(processAffinityMask);
    const int64_t mask = static_cast<int64_t>(processAffinityMask);

    DeclareString(profile, "System/Windows/ClassName", "dummy");
    DeclareString(profile, "System/Windows/TitleName", "");
    DeclareFull(profile, "System/Windows/WindowPosX", kLetSystemPlace);
    DeclareFull(profile, "System/Windows/WindowPosY", kLetSystemPlace);
    DeclareFull(profile, "System/Windows/AppIconID", 0);
    DeclareFull(profile, "System/Windows/SingleInstance", 1);
    DeclareFull(profile, "System/Windows/ExecutablePath", 1);
    DeclareFull(profile, "System/Windows/Resizable", 0);
    DeclareFull(profile, "System/Windows/IgnoreClose", 0);
    DeclareFull(profile, "System/Windows/CommandLineMode", 0);
    DeclareFull(profile, "System/Windows/SuppressErrorDialog", 0);
    DeclareInteger(profile, "System/Windows/MaxScreenWidth", 0, kInt64Max, 0);
    DeclareInteger(profile, "System/Windows/MaxScreenHeight", 0, kInt64Max, 0);
    DeclareInteger(profile, "System/Job/ConcurrencyLevel", 1, processors, processors);
    DeclareInteger(profile, "System/Job/AffinityMask", 0, mask, mask);

    ProfileString* rootDir = profile.Get("System/Profile/RootDir");
    rootDir->AddEnumName("None", "");
    rootDir->AddEnumName("Boot", folders.programFolder.c_str());
    rootDir->AddEnumName("Current", folders.currentFolder.c_str());
    rootDir->AddEnumName("AppLocal", folders.localAppDataFolder.c_str());
    rootDir->SetString("None");

    DeclareEnumeration(profile, "System/Windows/DisableWindowsKey", {{"None", 0}, {"Always", 1}, {"FullScreenOnly", 2}},
                       "None");
    DeclareFull(profile, "Graphics/Adapter", 0);
    DeclareFull(profile, "Graphics/DeviceType", 0);

    profile.Get("Graphics/Display/Width")->SetInteger(800);
    profile.Get("Graphics/Display/Height")->SetInteger(600);
    profile.Get("Graphics/FullScreen")->SetInteger(static_cast<int64_t>(FullScreenMode::Window));
}

uint64_t ReadProcessAffinityMask() {
    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    if (!Platform::Os::GetProcessAffinityMask(&processMask, &systemMask)) {
        return 0;
    }
    return processMask;
}

int32_t CountProcessors(uint64_t affinityMask) {
    return std::popcount(affinityMask);
}

void ReadDisplaySettings(Profile& profile, DisplaySettings& settings) {
    const int64_t antiAliasing = GetInteger(profile, "Graphics/AntiAliasing");
    settings.antiAliasingSamples = static_cast<int32_t>(antiAliasing >> 16);
    settings.antiAliasingQuality = static_cast<int32_t>(antiAliasing & 0xFFFF);

    const int64_t updateIndex = GetInteger(profile, "System/GameLoop/UpdateRate");
    if (IsFrameRateIndex(updateIndex)) {
        settings.updateRate = kFrameRates[updateIndex];
    }
    const int64_t renderIndex = GetInteger(profile, "System/GameLoop/RenderRate");
    if (IsFrameRateIndex(renderIndex)) {
        settings.renderRate = kFrameRates[renderIndex];
    }
    settings.vsync = static_cast<int32_t>(GetInteger(profile, "System/GameLoop/VSync"));
    settings.ratesChanged = 1;

    settings.dropFrameCount = static_cast<int32_t>(GetInteger(profile, "Graphics/DropFrameCount"));

    DisplayMode& first = settings.displays[0];
    first.width = static_cast<int32_t>(GetInteger(profile, "Graphics/Display/Width"));
    first.height = static_cast<int32_t>(GetInteger(profile, "Graphics/Display/Height"));
    first.refreshRate = static_cast<float>(GetReal(profile, "Graphics/Display/RefreshRate"));

    settings.scalingMode = static_cast<int32_t>(GetInteger(profile, "System/ScalingMode"));
    settings.gammaBias = static_cast<float>(GetReal(profile, "Graphics/GammaBias"));
    settings.vsyncThreshold = static_cast<int32_t>(GetInteger(profile, "Graphics/VSyncThreshold"));
    settings.fullScreenMode = static_cast<int32_t>(GetInteger(profile, "Graphics/FullScreen"));

    if (first.width != 0 && first.height != 0) {
        settings.explicitResolution = 1;
    }

    if (GetInteger(profile, "Graphics/MultiDisplay") != 0) {
        for (int32_t display = 1; display < kMaxDisplays; ++display) {
            DisplayMode& mode = settings.displays[display];
            mode.width = static_cast<int32_t>(GetInteger(profile, DisplayKey(display, "Width").c_str()));
            mode.height = static_cast<int32_t>(GetInteger(profile, DisplayKey(display, "Height").c_str()));
            mode.refreshRate = static_cast<float>(GetReal(profile, DisplayKey(display, "RefreshRate").c_str()));
        }
    }
}

DeviceCreateParams BuildDeviceCreateParams(Profile& profile) {
    DeviceCreateParams params;
    params.adapter = static_cast<int32_t>(GetInteger(profile, "Graphics/Adapter"));
    params.deviceType = static_cast<int32_t>(GetInteger(profile, "Graphics/DeviceType"));

    params.flags = 0;
    if ((GetInteger(profile, "Graphics/Profiling") & 1) != 0) {
        params.flags |= static_cast<uint32_t>(DeviceCreateFlag::Profiling);
    }
    if ((GetInteger(profile, "Graphics/MultiDisplay") & 1) != 0) {
        params.flags |= static_cast<uint32_t>(DeviceCreateFlag::MultiDisplay);
    }
    if ((GetInteger(profile, "Graphics/DebugMode") & 1) != 0) {
        params.flags |= static_cast<uint32_t>(DeviceCreateFlag::DebugMode);
    }
    params.bufferCount = GetInteger(profile, "System/RenderingThread/Enabled") != 0 ? 4 : 3;

    params.videoLocalMemory = static_cast<uint64_t>(GetInteger(profile, "Graphics/VideoLocalMemory"));
    params.videoLocalBlock = static_cast<uint64_t>(GetInteger(profile, "Graphics/VideoLocalBlock"));
    params.videoMainMemory = static_cast<uint64_t>(GetInteger(profile, "Graphics/VideoMainMemory"));
    params.videoMainBlock = static_cast<uint64_t>(GetInteger(profile, "Graphics/VideoMainBlock"));
    params.commandSizePerFrame = static_cast<uint64_t>(GetInteger(profile, "Graphics/CommandSizePerFrame"));

    ReadConstantBuffers(profile, kVertexBufferNames, params.vertexConstantBuffers);
    ReadConstantBuffers(profile, kPixelBufferNames, params.pixelConstantBuffers);
    params.boolConstantBufferCount = ToUint16(GetInteger(profile, "Graphics/CBufferLayout/BoolCBCount"));
    return params;
}

bool SetFrameRates(DisplaySettings& settings, const FrameRates& rates) {
    if (!IsFrameRateIndex(rates.updateRateIndex) || !IsFrameRateIndex(rates.renderRateIndex)) {
        return false;
    }
    settings.updateRate = kFrameRates[rates.updateRateIndex];
    settings.renderRate = kFrameRates[rates.renderRateIndex];
    settings.vsync = rates.vsync;
    settings.ratesChanged = 1;
    return true;
}

int32_t GetSubStepsPerFrame(float updateRate, float renderRate) {
    if (updateRate <= 0.0f || renderRate <= 0.0f) {
        return 1;
    }
    if (std::trunc(updateRate) != updateRate || std::trunc(renderRate) != renderRate) {
        return 1;
    }
    if (updateRate <= renderRate) {
        return 1;
    }
    const float quotient = updateRate / renderRate;
    if (std::trunc(quotient) != quotient || quotient > static_cast<float>(std::numeric_limits<int32_t>::max() / 2)) {
        return 1;
    }
    return static_cast<int32_t>(quotient);
}

} // namespace Vantor
