#pragma once
// Creation descriptions and small value records of the device and its context, field for field as
// the Windows graphics interfaces define them. Boolean fields are int32 (0 or non-zero).

#include "platform/gpu/Enums.h"
#include "platform/gpu/Formats.h"

#include <cstdint>

namespace Platform::Gpu {

struct SubresourceData {
    const void* sysMem = nullptr;
    uint32_t sysMemPitch = 0;      // bytes from one row (of blocks) to the next
    uint32_t sysMemSlicePitch = 0; // bytes from one depth slice to the next (3D textures)
};

struct MappedSubresource {
    void* data = nullptr;
    uint32_t rowPitch = 0;
    uint32_t depthPitch = 0;
};

struct SampleDesc {
    uint32_t count = 1;
    uint32_t quality = 0;
};

struct BufferDesc {
    uint32_t byteWidth = 0;
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
    uint32_t structureByteStride = 0;
};

struct Texture1DDesc {
    uint32_t width = 0;
    uint32_t mipLevels = 1; // 0: the full chain down to 1 pixel
    uint32_t arraySize = 1;
    Format format = Format::Unknown;
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
};

struct Texture2DDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t mipLevels = 1; // 0: the full chain down to 1 x 1
    uint32_t arraySize = 1;
    Format format = Format::Unknown;
    SampleDesc sampleDesc;
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
};

struct Texture3DDesc {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t mipLevels = 1; // 0: the full chain down to 1 x 1 x 1
    Format format = Format::Unknown;
    Usage usage = Usage::Default;
    uint32_t bindFlags = 0;
    uint32_t cpuAccessFlags = 0;
    uint32_t miscFlags = 0;
};

// Box within a subresource: [left, right) x [top, bottom) x [front, back), in pixels.
struct Box {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t front = 0;
    uint32_t right = 0;
    uint32_t bottom = 0;
    uint32_t back = 0;
};

// View descriptions. Instead of a union, each holds every field any dimension uses; a dimension
// reads only its own (listed beside each field).
struct ShaderResourceViewDesc {
    Format format = Format::Unknown;
    SrvDimension viewDimension = SrvDimension::Unknown;
    uint32_t mostDetailedMip = 0; // textures
    uint32_t mipLevels = 0;       // textures; 0xFFFFFFFF: down to the last level
    uint32_t firstArraySlice = 0; // arrays; for cube arrays the first 2D face
    uint32_t arraySize = 0;       // arrays; for cube arrays the number of cubes
    uint32_t firstElement = 0;    // buffers
    uint32_t numElements = 0;     // buffers
    uint32_t flags = 0;           // BufferEx: 1 raw
};

struct RenderTargetViewDesc {
    Format format = Format::Unknown;
    RtvDimension viewDimension = RtvDimension::Unknown;
    uint32_t mipSlice = 0;
    uint32_t firstArraySlice = 0; // arrays; 3D: first depth slice
    uint32_t arraySize = 0;       // arrays; 3D: number of depth slices (0xFFFFFFFF: all)
    uint32_t firstElement = 0;    // buffers
    uint32_t numElements = 0;     // buffers
};

struct DepthStencilViewDesc {
    Format format = Format::Unknown;
    DsvDimension viewDimension = DsvDimension::Unknown;
    uint32_t flags = 0; // DsvFlag
    uint32_t mipSlice = 0;
    uint32_t firstArraySlice = 0;
    uint32_t arraySize = 0;
};

struct UnorderedAccessViewDesc {
    Format format = Format::Unknown;
    UavDimension viewDimension = UavDimension::Unknown;
    uint32_t mipSlice = 0;
    uint32_t firstArraySlice = 0; // arrays; 3D: first depth slice
    uint32_t arraySize = 0;       // arrays; 3D: number of depth slices (0xFFFFFFFF: all)
    uint32_t firstElement = 0;    // buffers
    uint32_t numElements = 0;     // buffers
    uint32_t flags = 0;           // buffers: UavFlag
};

struct InputElementDesc {
    const char* semanticName = nullptr;
    uint32_t semanticIndex = 0;
    Format format = Format::Unknown;
    uint32_t inputSlot = 0;
    uint32_t alignedByteOffset = 0; // or kAppendAlignedElement
    InputClassification inputSlotClass = InputClassification::PerVertexData;
    uint32_t instanceDataStepRate = 0;
};

struct RenderTargetBlendDesc {
    int32_t blendEnable = 0;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
    BlendOp blendOp = BlendOp::Add;
    Blend srcBlendAlpha = Blend::One;
    Blend destBlendAlpha = Blend::Zero;
    BlendOp blendOpAlpha = BlendOp::Add;
    uint8_t renderTargetWriteMask = ColorWriteEnable::All;
};

struct BlendDesc {
    int32_t alphaToCoverageEnable = 0;
    int32_t independentBlendEnable = 0; // 0: every target uses renderTarget[0]
    RenderTargetBlendDesc renderTarget[8];
};

struct DepthStencilOpDesc {
    StencilOp stencilFailOp = StencilOp::Keep;
    StencilOp stencilDepthFailOp = StencilOp::Keep;
    StencilOp stencilPassOp = StencilOp::Keep;
    ComparisonFunc stencilFunc = ComparisonFunc::Always;
};

struct DepthStencilDesc {
    int32_t depthEnable = 1;
    DepthWriteMask depthWriteMask = DepthWriteMask::All;
    ComparisonFunc depthFunc = ComparisonFunc::Less;
    int32_t stencilEnable = 0;
    uint8_t stencilReadMask = 0xFF;
    uint8_t stencilWriteMask = 0xFF;
    DepthStencilOpDesc frontFace;
    DepthStencilOpDesc backFace;
};

struct RasterizerDesc {
    FillMode fillMode = FillMode::Solid;
    CullMode cullMode = CullMode::Back;
    int32_t frontCounterClockwise = 0;
    int32_t depthBias = 0;
    float depthBiasClamp = 0.0f;
    float slopeScaledDepthBias = 0.0f;
    int32_t depthClipEnable = 1;
    int32_t scissorEnable = 0;
    int32_t multisampleEnable = 0;
    int32_t antialiasedLineEnable = 0;
};

struct SamplerDesc {
    Filter filter = Filter::MinMagMipLinear;
    TextureAddressMode addressU = TextureAddressMode::Clamp;
    TextureAddressMode addressV = TextureAddressMode::Clamp;
    TextureAddressMode addressW = TextureAddressMode::Clamp;
    float mipLodBias = 0.0f;
    uint32_t maxAnisotropy = 1;
    ComparisonFunc comparisonFunc = ComparisonFunc::Never;
    float borderColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float minLod = -3.402823466e+38f;
    float maxLod = 3.402823466e+38f;
};

struct QueryDesc {
    QueryType query = QueryType::Event;
    uint32_t miscFlags = 0;
};

// What GetData writes for a TimestampDisjoint query (16 bytes).
struct QueryDataTimestampDisjoint {
    uint64_t frequency = 0;
    int32_t disjoint = 0;
};

struct Viewport {
    float topLeftX = 0.0f;
    float topLeftY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

} // namespace Platform::Gpu
