#pragma once
// The display settings the application, the options screens and the graphics device exchange, the
// parameters the graphics device is created with, and the frame-rate request of the options screens.
// Plain records: copy them freely; no locking (they belong to the main thread).

#include <cstdint>

namespace Vantor {

// Number of displays (windows) the engine can drive, and so the size of the per-display tables.
constexpr int32_t kMaxDisplays = 4;

// One display's mode: size in pixels and refresh rate in Hz (0 = let the device choose).
struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    float refreshRate = 0.0f;
};

// Full-screen modes of DisplaySettings::fullScreenMode.
enum class FullScreenMode : int32_t {
    Window = 0,
    Exclusive = 1,
    Borderless = 2, // a borderless window covering the screen
};

// The display settings record; fields in this order, with these defaults.
struct DisplaySettings {
    float updateRate = 60.0f;   // game updates per second; 0 = as fast as possible
    float renderRate = 60.0f;   // rendered frames per second; 0 = as fast as possible
    int32_t dropFrameCount = 0; // "Graphics/DropFrameCount"
    int32_t vsync = 1;          // "System/GameLoop/VSync"
    int32_t ratesChanged = 1;   // set to 1 whenever the rates are set
    int32_t displayCount = 1;   // displays (windows) in use
    DisplayMode displays[kMaxDisplays] = {};
    int32_t antiAliasingSamples = 1;
    int32_t antiAliasingQuality = 0;
    int32_t explicitResolution = 0; // 1 when the configured width and height are both non-zero
    int32_t scalingMode = 1;        // "System/ScalingMode"
    float gammaBias = 1.0f;
    int32_t vsyncThreshold = 0; // percent, 0 to 100
    int32_t fullScreenMode = 1; // a FullScreenMode value
};
static_assert(sizeof(DisplaySettings) == 100, "DisplaySettings is 25 four-byte fields");

// The rate table: index 0 "60FPS" = 60, 1 "30FPS" = 30, 2 "HighestPossible" = 0 (as fast as possible).
constexpr int32_t kFrameRateCount = 3;
constexpr const char* kFrameRateNames[kFrameRateCount] = {"60FPS", "30FPS", "HighestPossible"};
constexpr float kFrameRates[kFrameRateCount] = {60.0f, 30.0f, 0.0f};

// The request of SetFrameRates: indices into the rate table, and the vsync switch.
struct FrameRates {
    int32_t updateRateIndex = 0;
    int32_t renderRateIndex = 0;
    int32_t vsync = 1;
};

// One constant-buffer slot of the device: size (in 16-byte registers) and number of buffers.
struct ConstantBufferLayout {
    uint16_t size = 0;
    uint16_t bufferCount = 0;
};

constexpr int32_t kConstantBufferSlots = 8;

// Bits of DeviceCreateParams::flags.
enum class DeviceCreateFlag : uint32_t {
    Profiling = 1u << 0,      // "Graphics/Profiling"
    AttachedDevice = 1u << 1, // use a device attached from outside instead of creating one
    MultiDisplay = 1u << 2,   // "Graphics/MultiDisplay"
    DebugMode = 1u << 3,      // "Graphics/DebugMode"
};

// What the graphics device is created with; built once from the profile at start-up.
struct DeviceCreateParams {
    int32_t adapter = 0;     // "Graphics/Adapter"
    int32_t deviceType = 0;  // "Graphics/DeviceType"
    uint32_t flags = 0;      // DeviceCreateFlag bits
    int32_t bufferCount = 3; // command buffers: 4 with a rendering thread, else 3
    uint64_t videoLocalMemory = 0;
    uint64_t videoLocalBlock = 0;
    uint64_t videoMainMemory = 0;
    uint64_t videoMainBlock = 0;
    uint64_t commandSizePerFrame = 0;
    ConstantBufferLayout vertexConstantBuffers[kConstantBufferSlots] = {};
    ConstantBufferLayout pixelConstantBuffers[kConstantBufferSlots] = {};
    uint16_t boolConstantBufferCount = 0;
};

} // namespace Vantor
