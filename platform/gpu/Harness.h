#pragma once
// Harness face of the gpu layer, for tests: configure adapters, outputs and feature levels, inject
// failures, choose what Present answers, and read what happened (calls, draws, presents, live
// objects, resource contents). Every function is thread-safe. Reset() restores the defaults.

#include "platform/gpu/Dxgi.h"
#include "platform/gpu/Recording.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Platform::Gpu {
class DeviceContext;
class Resource;
class Shader;
} // namespace Platform::Gpu

namespace Platform::Gpu::Harness {

// The adapter configured after Reset(): "Recording Adapter", level 11_0, one output 1920 x 1080
// listing 640x480, 800x600, 1024x768, 1280x720, 1280x800, 1920x1080 at 60 Hz ({60, 1}) in format
// R8G8B8A8_UNORM and again in B8G8R8A8_UNORM.
AdapterConfig DefaultAdapter();
// Adapters that factories created afterwards list (an empty list: no adapter).
void SetAdapters(std::vector<AdapterConfig> adapters);
// Highest feature level of every configured adapter and of the software drivers.
void SetMaxFeatureLevel(FeatureLevel level);
// Highest feature level of the reference, null and WARP drivers (default 11_0).
void SetSoftwareFeatureLevel(FeatureLevel level);
// Quality levels CheckMultisampleQualityLevels reports for a sample count (default: 1 for counts
// 2, 4 and 8 on renderable formats, 0 for other counts; always 1 for count 1).
void SetMultisampleQualityLevels(uint32_t sampleCount, uint32_t levels);
// What CheckFormatSupport answers for a format (replacing the layer's own answer until Reset).
void SetFormatSupport(Format format, uint32_t support);
// Creation calls of state objects of a kind since Reset, shared objects included: the device
// returns the same object for an equal description, so this tells the calls apart.
uint64_t CreationCalls(ObjectKind kind);
// Size a swap chain takes when its description gives 0 (the window's client area; default 1280 x 720).
void SetDefaultWindowSize(uint32_t width, uint32_t height);

// Calls that can be made to fail.
enum class Fault : uint32_t {
    Factory,         // CreateFactory
    Device,          // CreateDevice
    InterfaceQuery,  // QueryDxgiDevice and QueryResource
    SwapChain,       // CreateSwapChain
    GetBuffer,       // SwapChain::GetBuffer
    ResizeBuffers,   // SwapChain::ResizeBuffers
    ResizeTarget,    // SwapChain::ResizeTarget
    FullscreenState, // SwapChain::SetFullscreenState
    Buffer,
    Texture1D,
    Texture2D,
    Texture3D,
    ShaderResourceView,
    RenderTargetView,
    DepthStencilView,
    UnorderedAccessView,
    VertexShader,
    HullShader,
    DomainShader,
    GeometryShader,
    PixelShader,
    ComputeShader,
    InputLayout,
    BlendState,
    DepthStencilState,
    RasterizerState,
    SamplerState,
    Query,
    Map,     // DeviceContext::Map
    Reflect, // Reflect
    Count
};
// The next count calls of that kind fail with status (replacing what was pending for the kind);
// later calls succeed again. A failed creation writes null and makes nothing.
void FailNext(Fault fault, uint32_t count, Status status);
// How many injected failures of the kind are still pending.
uint32_t PendingFailures(Fault fault);

// What every Present answers (default Ok). Queued results are used first, one per Present call,
// test presents included.
void SetPresentResult(Status status);
void QueuePresentResults(std::vector<Status> results);
// What Device::GetDeviceRemovedReason answers (default Ok).
void SetDeviceRemovedReason(Status reason);

// GPU clock read by timestamp queries at End (default 0, frequency 1,000,000,000, not disjoint).
void SetGpuTimestamp(uint64_t ticks);
void AdvanceGpuTimestamp(uint64_t ticks);
// Ticks the clock moves on after each timestamp read (default 0: it moves only when told).
void SetGpuTimestampStep(uint64_t ticks);
void SetTimestampFrequency(uint64_t frequency);
void SetTimestampDisjoint(bool disjoint);
// Number of GetData calls after End that answer False (not ready) before the data is there
// (default 0: ready at once).
void SetQueryDelay(uint32_t polls);

// Logs. Recording is off at process start (the program keeps no logs) and on after Reset(); the
// oldest records are dropped beyond the limits
// (default 100,000 calls, 4,096 draws, 4,096 presents).
std::vector<CallRecord> Calls();
std::vector<CallRecord> CallsOf(Call call);
size_t CountCalls(Call call);
std::vector<DrawRecord> Draws();
std::vector<PresentRecord> Presents();
void ClearLogs();
void SetRecording(bool enabled);
void SetLogLimits(size_t calls, size_t draws, size_t presents);
uint64_t DroppedRecords();

// Objects not yet destroyed (an object lives while it has outside or inside references).
size_t LiveObjectCount();
size_t LiveObjectCount(ObjectKind kind);
// Outside references of an object (what AddRef/Release count).
uint32_t OutsideReferences(const Object* object);

// Resource memory. Buffers have one subresource; textures subresource mip + slice * mipLevels.
struct SubresourceLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t rowPitch = 0;
    uint32_t depthPitch = 0;
    size_t size = 0;
    bool mapped = false;
};
// A copy of the bytes (empty for a null resource or a subresource out of range).
std::vector<uint8_t> Contents(const Resource* resource, uint32_t subresource = 0);
SubresourceLayout Layout(const Resource* resource, uint32_t subresource = 0);
// Byte a write-discard Map fills fresh memory with, so stale reads show.
constexpr uint8_t kDiscardFill = 0xCD;

// The bytecode a shader was created from.
std::vector<uint8_t> Bytecode(const Shader* shader);
// The pipeline as bound on a context now, in the form of a draw record (call Flush, no arguments).
DrawRecord CurrentBindings(const DeviceContext* context);

// Restores every default above, clears the logs and pending failures. Live objects stay alive.
void Reset();

} // namespace Platform::Gpu::Harness
