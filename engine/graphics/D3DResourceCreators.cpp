#include "engine/graphics/D3DResourceCreators.h"

#include "platform/gpu/Device.h"
#include "platform/gpu/Formats.h"

#include "platform/os/Sync.h"

#include <iterator>

namespace Vantor {

namespace Gpu = Platform::Gpu;

namespace {

constexpr Gpu::Format kFormatCodes[kFormatCodeCount] = {
    Gpu::Format::Unknown,                    // 0
    Gpu::Format::R8G8B8A8_Unorm,             // 1
    Gpu::Format::B8G8R8A8_Unorm,             // 2
    Gpu::Format::B8G8R8X8_Unorm,             // 3
    Gpu::Format::B5G6R5_Unorm,               // 4
    Gpu::Format::B5G5R5A1_Unorm,             // 5
    Gpu::Format::R8G8_Unorm,                 // 6
    Gpu::Format::R8_Unorm,                   // 7
    Gpu::Format::A8_Unorm,                   // 8
    Gpu::Format::BC1_Unorm,                  // 9
    Gpu::Format::BC1_Unorm_Srgb,             // 10
    Gpu::Format::BC2_Unorm,                  // 11
    Gpu::Format::BC2_Unorm_Srgb,             // 12
    Gpu::Format::BC3_Unorm,                  // 13
    Gpu::Format::BC3_Unorm_Srgb,             // 14
    Gpu::Format::BC4_Unorm,                  // 15
    Gpu::Format::BC4_Snorm,                  // 16
    Gpu::Format::BC5_Unorm,                  // 17
    Gpu::Format::BC5_Snorm,                  // 18
    Gpu::Format::BC6H_UF16,                  // 19
    Gpu::Format::BC6H_SF16,                  // 20
    Gpu::Format::BC7_Unorm,                  // 21
    Gpu::Format::BC7_Unorm_Srgb,             // 22
    Gpu::Format::R10G10B10_XR_Bias_A2_Unorm, // 23
    Gpu::Format::Unknown,                    // 24
    Gpu::Format::Unknown,                    // 25
    Gpu::Format::Unknown,                    // 26
    Gpu::Format::Unknown,                    // 27
    Gpu::Format::Unknown,                    // 28
    Gpu::Format::D24_Unorm_S8_Uint,          // 29
    Gpu::Format::R24_Unorm_X8_Typeless,      // 30
    Gpu::Format::R16_Uint,                   // 31
    Gpu::Format::R32_Uint,                   // 32
};

constexpr const char* kSemanticNames[] = {"POSITION", "BLENDINDICES", "BLENDWEIGHT", "NORMAL",   "POINTSIZE",
                                          "TANGENT",  "BINORMAL",     "COLOR",       "TEXCOORD", "INSTDATA"};

constexpr Gpu::Format kElementFormats[] = {
    Gpu::Format::R32_Float,          Gpu::Format::R32G32_Float,       Gpu::Format::R32G32B32_Float,
    Gpu::Format::R32G32B32A32_Float, Gpu::Format::B8G8R8A8_Unorm,     Gpu::Format::R8G8B8A8_Uint,
    Gpu::Format::R16G16_Float,       Gpu::Format::R16G16B16A16_Float,
};

struct PublishedDevice {
    Platform::Os::SrwLock lock;
    NativeDevice device;
};

PublishedDevice& Published() {
    static PublishedDevice published;
    return published;
}

int32_t CreateBuffer(const BufferDescription& description, uint32_t bindFlags, uint32_t stride, Gpu::Buffer** out) {
    *out = nullptr;
    Gpu::Device* device = CurrentNativeDevice().device;
    if (device == nullptr) {
        return GpuResult::kInvalidCall;
    }
    const BufferUsage usage = BufferUsageFromFlags(description.flags);
    Gpu::BufferDesc desc;
    desc.byteWidth = description.byteSize;
    desc.usage = usage.usage;
    desc.bindFlags = bindFlags;
    desc.cpuAccessFlags = usage.cpuAccess;
    desc.miscFlags = 0;
    desc.structureByteStride = stride;
    Gpu::SubresourceData data;
    data.sysMem = description.initialData;
    return MapNativeResult(device->CreateBuffer(&desc, description.initialData != nullptr ? &data : nullptr, out));
}

template <class T>
int32_t CreateShader(const void* bytecode, uint64_t length, ShaderRecord** out,
                     Gpu::Status (Gpu::Device::*create)(const void*, size_t, void*, T**)) {
    *out = nullptr;
    ShaderRecord* record = new ShaderRecord();
    if (record == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    record->bytecode = bytecode;
    record->length = length;
    *out = record;
    Gpu::Device* device = CurrentNativeDevice().device;
    if (device == nullptr) {
        return GpuResult::kInvalidCall;
    }
    T* shader = nullptr;
    const Gpu::Status status = (device->*create)(bytecode, static_cast<size_t>(length), nullptr, &shader);
    record->shader = Gpu::Ref<Gpu::Shader>::Adopt(shader);
    return MapNativeResult(status);
}

} // namespace

int32_t MapNativeResult(Gpu::Status status, bool invalidArgumentIsOwnCode) {
    if (Gpu::Succeeded(status)) {
        return GpuResult::kOk;
    }
    switch (status) {
    case Gpu::Status::OutOfMemory:
        return GpuResult::kOutOfMemory;
    case Gpu::Status::InvalidCall:
        return GpuResult::kInvalidCall;
    case Gpu::Status::InvalidArg:
        return invalidArgumentIsOwnCode ? GpuResult::kInvalidArgument : GpuResult::kFailed;
    default:
        return GpuResult::kFailed;
    }
}

Gpu::Format FormatFromCode(uint32_t code) {
    return code < kFormatCodeCount ? kFormatCodes[code] : Gpu::Format::Unknown;
}

uint32_t CodeFromFormat(Gpu::Format format) {
    for (uint32_t code = 0; code < kFormatCodeCount; ++code) {
        if (kFormatCodes[code] == format) {
            return code;
        }
    }
    return 0;
}

void PublishNativeDevice(const NativeDevice& device) {
    PublishedDevice& published = Published();
    published.lock.AcquireExclusive();
    published.device = device;
    published.lock.ReleaseExclusive();
}

NativeDevice CurrentNativeDevice() {
    PublishedDevice& published = Published();
    published.lock.AcquireExclusive();
    NativeDevice device = published.device;
    published.lock.ReleaseExclusive();
    return device;
}

BufferUsage BufferUsageFromFlags(uint32_t flags) {
    BufferUsage result;
    if ((flags & (BufferFlag::kImmutable | BufferFlag::kImmutableAlso)) != 0) {
        result.usage = Gpu::Usage::Immutable;
    } else if ((flags & BufferFlag::kDefault) != 0) {
        result.usage = Gpu::Usage::Default;
    } else if ((flags & BufferFlag::kDynamic) != 0) {
        result.usage = Gpu::Usage::Dynamic;
        result.cpuAccess = Gpu::CpuAccess::Write;
    }
    return result;
}

int32_t CreateD3DVertexBuffer(const BufferDescription& description, Gpu::Buffer** out) {
    return CreateBuffer(description, Gpu::BindFlag::VertexBuffer, description.strideOrFormat, out);
}

int32_t CreateD3DIndexBuffer(const BufferDescription& description, Gpu::Buffer** out) {
    const Gpu::Format format = FormatFromCode(description.strideOrFormat & 0xFFu);
    return CreateBuffer(description, Gpu::BindFlag::IndexBuffer, Gpu::FormatBits(format) / 8, out);
}

const char* VertexSemanticName(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kSemanticNames))) {
        return nullptr;
    }
    return kSemanticNames[kind];
}

Gpu::Format VertexElementFormat(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kElementFormats))) {
        return Gpu::Format::Unknown;
    }
    return kElementFormats[kind];
}

int32_t BuildInputElements(const VertexElement* elements, uint32_t count, InputElementBlock** out) {
    *out = nullptr;
    const uint32_t used = count < kMaxInputElements ? count : kMaxInputElements;
    for (uint32_t i = 0; i < used; ++i) {
        if (VertexSemanticName(elements[i].semanticKind) == nullptr ||
            VertexElementFormat(elements[i].formatKind) == Gpu::Format::Unknown) {
            return GpuResult::kInvalidArgument;
        }
    }
    InputElementBlock* block = new InputElementBlock();
    if (block == nullptr) {
        return GpuResult::kOutOfMemory;
    }
    block->count = used;
    for (uint32_t i = 0; i < used; ++i) {
        const VertexElement& element = elements[i];
        Gpu::InputElementDesc& desc = block->elements[i];
        desc.semanticName = VertexSemanticName(element.semanticKind);
        desc.semanticIndex = static_cast<uint32_t>(element.semanticIndex);
        desc.format = VertexElementFormat(element.formatKind);
        desc.inputSlot = static_cast<uint32_t>(element.inputSlot);
        desc.alignedByteOffset = static_cast<uint32_t>(element.byteOffset);
        if (element.inputSlot == 0) {
            desc.inputSlotClass = Gpu::InputClassification::PerVertexData;
            desc.instanceDataStepRate = 0;
        } else {
            desc.inputSlotClass = Gpu::InputClassification::PerInstanceData;
            desc.instanceDataStepRate = 1;
        }
    }
    *out = block;
    return GpuResult::kOk;
}

int32_t CreateD3DVertexShader(const void* bytecode, uint64_t length, ShaderRecord** out) {
    return CreateShader<Gpu::VertexShader>(bytecode, length, out, &Gpu::Device::CreateVertexShader);
}

int32_t CreateD3DPixelShader(const void* bytecode, uint64_t length, ShaderRecord** out) {
    return CreateShader<Gpu::PixelShader>(bytecode, length, out, &Gpu::Device::CreatePixelShader);
}

int32_t CreateD3DComputeShader(const void* bytecode, uint64_t length, ShaderRecord** out) {
    return CreateShader<Gpu::ComputeShader>(bytecode, length, out, &Gpu::Device::CreateComputeShader);
}

Gpu::SamplerDesc BuildNativeSamplerDesc(const SamplerDescription& description) {
    const uint32_t mip = description.mipFilter != 0 ? static_cast<uint32_t>(description.mipFilter) : 1u;
    const uint32_t key = (static_cast<uint32_t>(description.minFilter) & 0xFFu) |
                         ((static_cast<uint32_t>(description.magFilter) & 0xFFu) << 8) | ((mip & 0xFFu) << 16) |
                         (description.anisotropic != 0 ? 1u << 24 : 0u);
    uint32_t filter = 0;
    switch (key) {
    case 0x010101:
        filter = 0x00;
        break;
    case 0x010102:
        filter = 0x10;
        break;
    case 0x010201:
        filter = 0x04;
        break;
    case 0x010202:
        filter = 0x14;
        break;
    case 0x020102:
        filter = 0x11;
        break;
    case 0x020201:
        filter = 0x05;
        break;
    case 0x020202:
        filter = 0x15;
        break;
    default:
        filter = description.anisotropic != 0 ? 0x55 : 0x01;
        break;
    }
    if (description.comparison != 1) {
        filter |= 0x80;
    }

    Gpu::SamplerDesc desc;
    desc.filter = static_cast<Gpu::Filter>(filter);
    desc.addressU = static_cast<Gpu::TextureAddressMode>(description.addressU);
    desc.addressV = static_cast<Gpu::TextureAddressMode>(description.addressV);
    desc.addressW = static_cast<Gpu::TextureAddressMode>(description.addressW);
    desc.mipLodBias = description.mipLodBias;
    desc.maxAnisotropy = static_cast<uint32_t>(description.maxAnisotropy);
    desc.comparisonFunc = static_cast<Gpu::ComparisonFunc>(description.comparison);
    const uint32_t border = description.borderColour;
    desc.borderColor[0] = static_cast<float>((border >> 16) & 0xFFu) / 255.0f;
    desc.borderColor[1] = static_cast<float>((border >> 8) & 0xFFu) / 255.0f;
    desc.borderColor[2] = static_cast<float>(border & 0xFFu) / 255.0f;
    desc.borderColor[3] = static_cast<float>((border >> 24) & 0xFFu) / 255.0f;
    desc.minLod = description.minLod;
    desc.maxLod = description.mipFilter != 0 ? description.maxLod : description.minLod;
    return desc;
}

int32_t CreateD3DSampler(const SamplerDescription& description, SamplerHolder* holder) {
    Gpu::Device* device = CurrentNativeDevice().device;
    if (device == nullptr) {
        return GpuResult::kInvalidCall;
    }
    const Gpu::SamplerDesc desc = BuildNativeSamplerDesc(description);
    Gpu::SamplerState* state = nullptr;
    const Gpu::Status status = device->CreateSamplerState(&desc, &state);
    if (Gpu::Failed(status)) {
        return MapNativeResult(status);
    }
    holder->state = Gpu::Ref<Gpu::SamplerState>::Adopt(state);
    return GpuResult::kOk;
}

SamplerDescription LinearClampSamplerDescription() {
    SamplerDescription description;
    description.minFilter = 2;
    description.magFilter = 2;
    description.mipFilter = 2;
    description.anisotropic = 0;
    description.addressU = 3;
    description.addressV = 3;
    description.addressW = 1;
    description.mipLodBias = 0.0f;
    description.maxAnisotropy = 1;
    description.comparison = 1;
    description.borderColour = 0xFFFFFFFFu;
    description.minLod = -3.4028235e38f;
    description.maxLod = 3.4028235e38f;
    return description;
}

} // namespace Vantor
