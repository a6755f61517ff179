#pragma once
// The display side: factory, adapters and outputs with their display modes. What adapters and
// outputs exist is configured through the harness (Harness.h); a factory lists the configuration
// in force when it was created.

#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gpu {

class Adapter;
class Device;
class Output;
class SwapChain;

// A window of the window layer, passed through as an opaque value.
using WindowHandle = void*;

struct Rational {
    uint32_t numerator = 0;
    uint32_t denominator = 0;
};

struct ModeDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    Rational refreshRate;
    Format format = Format::Unknown;
    ScanlineOrder scanlineOrdering = ScanlineOrder::Unspecified;
    ModeScaling scaling = ModeScaling::Unspecified;
};

struct SwapChainDesc {
    ModeDesc bufferDesc;
    SampleDesc sampleDesc;
    uint32_t bufferUsage = 0; // DxgiUsage
    uint32_t bufferCount = 0;
    WindowHandle outputWindow = nullptr;
    int32_t windowed = 1;
    SwapEffect swapEffect = SwapEffect::Discard;
    uint32_t flags = 0; // SwapChainFlag
};

struct Luid {
    uint32_t lowPart = 0;
    int32_t highPart = 0;
};

struct AdapterDesc {
    char16_t description[128] = {};
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
    uint64_t dedicatedVideoMemory = 0;
    uint64_t dedicatedSystemMemory = 0;
    uint64_t sharedSystemMemory = 0;
    Luid adapterLuid;
};

struct OutputDesc {
    char16_t deviceName[32] = {};
    Rect desktopCoordinates;
    int32_t attachedToDesktop = 1;
    uint32_t rotation = 1; // identity
};

// Configuration of one output (a monitor) and of one adapter, as the harness sets them.
struct OutputConfig {
    std::u16string deviceName = u"\\\\.\\DISPLAY1";
    Rect desktopCoordinates{0, 0, 1920, 1080};
    std::vector<ModeDesc> modes; // in the order GetDisplayModeList lists them
};

struct AdapterConfig {
    std::u16string description = u"Recording Adapter";
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint64_t dedicatedVideoMemory = 512ull << 20;
    uint64_t sharedSystemMemory = 1024ull << 20;
    FeatureLevel maxFeatureLevel = FeatureLevel::Level11_0; // highest level a device on it gets
    std::vector<OutputConfig> outputs;
};

class Factory : public Object {
public:
    // Adapter index: a new reference, or NotFound past the last adapter.
    Status EnumAdapters(uint32_t index, Adapter** out);
    // Creates a swap chain for a window; the device must be one of this layer's devices.
    // InvalidCall for a missing device, description or window, a buffer count outside 1..16 or a
    // format that cannot be displayed.
    Status CreateSwapChain(Device* device, const SwapChainDesc* desc, SwapChain** out);
    // Records the association; InvalidCall for unknown flags.
    Status MakeWindowAssociation(WindowHandle window, uint32_t flags);
    WindowHandle AssociatedWindow() const { return m_window; }
    uint32_t AssociationFlags() const { return m_associationFlags; }

    // Made by CreateFactory or by a device created without an adapter.
    explicit Factory(std::vector<AdapterConfig> adapters);
    const std::vector<AdapterConfig>& Adapters() const { return m_adapters; }

protected:
    ~Factory() override = default;

private:
    std::vector<AdapterConfig> m_adapters;
    WindowHandle m_window = nullptr;
    uint32_t m_associationFlags = 0;
};

// Creates a factory listing the configured adapters. Fails only when a fault is injected.
Status CreateFactory(Factory** out);

class Adapter : public Object {
public:
    Status GetDesc(AdapterDesc* desc) const;
    // Output index: a new reference, or NotFound past the last output.
    Status EnumOutputs(uint32_t index, Output** out);
    Status GetParent(Factory** out) const;

    // Made by the factory (index into its adapters) or, for the software drivers, by the device
    // (a software adapter without outputs).
    Adapter(Factory* factory, uint32_t index);
    Adapter(Factory* factory, AdapterConfig softwareConfig);
    const AdapterConfig& Config() const { return m_config; }
    bool IsSoftware() const { return m_software; }

protected:
    ~Adapter() override = default;

private:
    Hold<Factory> m_factory;
    AdapterConfig m_config;
    uint32_t m_index = 0;
    bool m_software = false;
};

class Output : public Object {
public:
    Status GetDesc(OutputDesc* desc) const;
    // The modes of the given format, in configured order. With modes null writes the count; else
    // fills up to *count modes and writes how many it filled, answering MoreData when more exist.
    // InvalidCall when count is null.
    Status GetDisplayModeList(Format format, uint32_t flags, uint32_t* count, ModeDesc* modes) const;
    Status GetParent(Adapter** out) const;

    Output(Adapter* adapter, uint32_t index);
    uint32_t Index() const { return m_index; }

protected:
    ~Output() override = default;

private:
    Hold<Adapter> m_adapter;
    OutputConfig m_config;
    uint32_t m_index = 0;
};

} // namespace Platform::Gpu
