#pragma once
// Creators that turn the engine's descriptions of buffers, vertex declarations, shaders and
// samplers into native objects of the gpu layer, with one usage rule, one vertex-element mapping
// and one sampler-filter rule. Every creator takes the native device from the published current
// device and maps native results to engine codes: 0 success; -3 no device or an invalid call;
// -6 out of memory; -1 any other failure. The creators keep no state; they may run on any thread
// (callers that create while others draw hold the device lock).

#include "engine/core/Heap.h"

#include "platform/gpu/Descriptions.h"
#include "platform/gpu/Object.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"
#include "platform/gpu/Status.h"

#include <cstdint>

namespace Vantor {

// Engine result codes of native creation.
namespace GpuResult {
constexpr int32_t kOk = 0;
constexpr int32_t kFailed = -1;
constexpr int32_t kNoLoader = -2;
constexpr int32_t kInvalidCall = -3;
constexpr int32_t kInvalidArgument = -4;
constexpr int32_t kOutOfMemory = -6;
} // namespace GpuResult

// Native status -> engine code: success 0, out of memory -6, invalid call -3, invalid argument -4
// when invalidArgumentIsOwnCode (surface views) else -1, any other failure -1.
int32_t MapNativeResult(Platform::Gpu::Status status, bool invalidArgumentIsOwnCode = false);

// Engine format codes (33): 0 unknown, 1 R8G8B8A8_UNORM, 2 B8G8R8A8_UNORM, 3 B8G8R8X8_UNORM,
// 4 B5G6R5, 5 B5G5R5A1, 6 R8G8, 7 R8, 8 A8, 9-22 the BC formats, 23 R10G10B10_XR_BIAS_A2,
// 24-28 unknown, 29 D24_UNORM_S8_UINT, 30 R24_UNORM_X8_TYPELESS, 31 R16_UINT, 32 R32_UINT.
constexpr uint32_t kFormatCodeCount = 33;
// The native format of a code; Unknown for codes of 33 or more.
Platform::Gpu::Format FormatFromCode(uint32_t code);
// The first code whose format is the given one; 0 when none is.
uint32_t CodeFromFormat(Platform::Gpu::Format format);

// The native device the creators use, published by the concrete device when it creates, resets
// or releases its native device. Reads and writes are thread-safe.
struct NativeDevice {
    Platform::Gpu::Device* device = nullptr;         // not owned
    Platform::Gpu::DeviceContext* context = nullptr; // the immediate context, not owned
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
};
void PublishNativeDevice(const NativeDevice& device);
NativeDevice CurrentNativeDevice();

// Buffer description of the engine (24 bytes). Flags: bit 0 or bit 25 immutable; otherwise bit 24
// default; otherwise bit 16 dynamic with CPU write; otherwise default.
struct BufferDescription {
    uint32_t byteSize = 0;
    uint32_t flags = 0;
    uint32_t strideOrFormat = 0; // vertex buffers: stride; index buffers: low byte = format code
    const void* initialData = nullptr;
};
static_assert(sizeof(BufferDescription) == 24);

namespace BufferFlag {
constexpr uint32_t kImmutable = 0x1;
constexpr uint32_t kDynamic = 0x10000;
constexpr uint32_t kDefault = 0x1000000;
constexpr uint32_t kImmutableAlso = 0x2000000;
} // namespace BufferFlag

struct BufferUsage {
    Platform::Gpu::Usage usage = Platform::Gpu::Usage::Default;
    uint32_t cpuAccess = 0;
};
BufferUsage BufferUsageFromFlags(uint32_t flags);

int32_t CreateD3DVertexBuffer(const BufferDescription& description, Platform::Gpu::Buffer** out);
// Stride = bits of the index format (format code 31: 16-bit, 32: 32-bit) / 8.
int32_t CreateD3DIndexBuffer(const BufferDescription& description, Platform::Gpu::Buffer** out);

// One element of a vertex declaration (five int32).
struct VertexElement {
    int32_t semanticKind = 0; // 0 POSITION .. 9 INSTDATA
    int32_t semanticIndex = 0;
    int32_t inputSlot = 0;
    int32_t formatKind = 0; // 0 R32_FLOAT .. 7 R16G16B16A16_FLOAT
    int32_t byteOffset = 0;
};

constexpr uint32_t kMaxInputElements = 32;

// A built vertex declaration: the native element descriptions, at most 32.
struct InputElementBlock : HeapObject {
    uint32_t count = 0;
    Platform::Gpu::InputElementDesc elements[kMaxInputElements];
};

// Semantic name of a kind, null for kinds outside 0..9.
const char* VertexSemanticName(int32_t kind);
// Native format of an element format kind, Unknown for kinds outside 0..7.
Platform::Gpu::Format VertexElementFormat(int32_t kind);

// Builds the element block: names, indices, formats, slots and offsets; slot 0 per-vertex data
// with step rate 0, other slots per-instance data with step rate 1. Elements after the 32nd are
// left out. -4 (nothing written) for a semantic or format kind outside its table; -6 when the
// block cannot be allocated. The caller owns *out.
int32_t BuildInputElements(const VertexElement* elements, uint32_t count, InputElementBlock** out);

// A created shader: the bytecode it was made from (not owned; the caller keeps it alive for the
// holder's life) and the native shader.
struct ShaderRecord : HeapObject {
    const void* bytecode = nullptr;
    uint64_t length = 0;
    Platform::Gpu::Ref<Platform::Gpu::Shader> shader;
};

// Each fills a new holder (bytecode and length set, the shader null on failure) and returns the
// code; *out receives the holder (owned by the caller) whenever it could be allocated.
int32_t CreateD3DVertexShader(const void* bytecode, uint64_t length, ShaderRecord** out);
int32_t CreateD3DPixelShader(const void* bytecode, uint64_t length, ShaderRecord** out);
int32_t CreateD3DComputeShader(const void* bytecode, uint64_t length, ShaderRecord** out);

// Sampler description of the engine (13 words).
struct SamplerDescription {
    int32_t minFilter = 1; // 1 point, 2 linear
    int32_t magFilter = 1;
    int32_t mipFilter = 0; // 0 no mipmapping
    int32_t anisotropic = 0;
    int32_t addressU = 1; // Direct3D address modes
    int32_t addressV = 1;
    int32_t addressW = 1;
    float mipLodBias = 0.0f;
    int32_t maxAnisotropy = 1;
    int32_t comparison = 1;             // Direct3D comparison functions; 1 never
    uint32_t borderColour = 0xFFFFFFFF; // 0xAARRGGBB
    float minLod = -3.4028235e38f;
    float maxLod = 3.4028235e38f;
};
static_assert(sizeof(SamplerDescription) == 52);

// Linear filtering with mipmaps, U and V clamped, W wrapped, no comparison, the whole LOD range: the
// sampler of text pages and movie planes.
SamplerDescription LinearClampSamplerDescription();

// The native description: filter by the filter rule (comparison variant unless the comparison is
// 1), border colour channels / 255, maximum LOD equal to the minimum without mipmapping.
Platform::Gpu::SamplerDesc BuildNativeSamplerDesc(const SamplerDescription& description);

// A sampler holder: the native state, replaced only by a successful creation.
struct SamplerHolder : HeapObject {
    Platform::Gpu::Ref<Platform::Gpu::SamplerState> state;
};
int32_t CreateD3DSampler(const SamplerDescription& description, SamplerHolder* holder);

} // namespace Vantor
