#pragma once
// Codes and flags of the graphics interfaces, with the numbers Windows uses. Value kinds are scoped
// enums; flag sets are named constants combined with |.

#include <cstdint>

namespace Platform::Gpu {

enum class FeatureLevel : uint32_t {
    Level9_1 = 0x9100,
    Level9_2 = 0x9200,
    Level9_3 = 0x9300,
    Level10_0 = 0xA000,
    Level10_1 = 0xA100,
    Level11_0 = 0xB000,
    Level11_1 = 0xB100,
};

enum class DriverType : uint32_t { Unknown = 0, Hardware = 1, Reference = 2, Null = 3, Software = 4, Warp = 5 };

namespace CreateDeviceFlag {
constexpr uint32_t SingleThreaded = 0x1;
constexpr uint32_t Debug = 0x2;
constexpr uint32_t BgraSupport = 0x20;
} // namespace CreateDeviceFlag

// The only interface version CreateDevice accepts.
constexpr uint32_t kSdkVersion = 7;

enum class Usage : uint32_t { Default = 0, Immutable = 1, Dynamic = 2, Staging = 3 };

// What CheckFormatSupport reports (Direct3D 11 values).
namespace FormatSupport {
constexpr uint32_t Buffer = 0x1;
constexpr uint32_t Texture1D = 0x10;
constexpr uint32_t Texture2D = 0x20;
constexpr uint32_t Texture3D = 0x40;
constexpr uint32_t TextureCube = 0x80;
constexpr uint32_t ShaderLoad = 0x100;
constexpr uint32_t ShaderSample = 0x200;
constexpr uint32_t Mip = 0x1000;
constexpr uint32_t RenderTarget = 0x4000;
constexpr uint32_t Blendable = 0x8000;
constexpr uint32_t DepthStencil = 0x10000;
} // namespace FormatSupport

namespace BindFlag {
constexpr uint32_t VertexBuffer = 0x1;
constexpr uint32_t IndexBuffer = 0x2;
constexpr uint32_t ConstantBuffer = 0x4;
constexpr uint32_t ShaderResource = 0x8;
constexpr uint32_t StreamOutput = 0x10;
constexpr uint32_t RenderTarget = 0x20;
constexpr uint32_t DepthStencil = 0x40;
constexpr uint32_t UnorderedAccess = 0x80;
} // namespace BindFlag

namespace CpuAccess {
constexpr uint32_t Write = 0x10000;
constexpr uint32_t Read = 0x20000;
} // namespace CpuAccess

namespace ResourceMisc {
constexpr uint32_t GenerateMips = 0x1;
constexpr uint32_t Shared = 0x2;
constexpr uint32_t TextureCube = 0x4;
constexpr uint32_t DrawIndirectArgs = 0x10;
constexpr uint32_t BufferAllowRawViews = 0x20;
constexpr uint32_t BufferStructured = 0x40;
} // namespace ResourceMisc

enum class ResourceDimension : uint32_t { Unknown = 0, Buffer = 1, Texture1D = 2, Texture2D = 3, Texture3D = 4 };

enum class MapType : uint32_t { Read = 1, Write = 2, ReadWrite = 3, WriteDiscard = 4, WriteNoOverwrite = 5 };

namespace MapFlag {
constexpr uint32_t DoNotWait = 0x100000;
} // namespace MapFlag

enum class PrimitiveTopology : uint32_t {
    Undefined = 0,
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    LineListAdj = 10,
    LineStripAdj = 11,
    TriangleListAdj = 12,
    TriangleStripAdj = 13,
    PatchList1 = 33, // 33..64: patch lists of 1..32 control points
};

enum class InputClassification : uint32_t { PerVertexData = 0, PerInstanceData = 1 };

// Byte offset of an input element that directly follows the previous element of its slot.
constexpr uint32_t kAppendAlignedElement = 0xFFFFFFFF;

enum class Filter : uint32_t {
    MinMagMipPoint = 0x00,
    MinMagPointMipLinear = 0x01,
    MinPointMagLinearMipPoint = 0x04,
    MinPointMagMipLinear = 0x05,
    MinLinearMagMipPoint = 0x10,
    MinLinearMagPointMipLinear = 0x11,
    MinMagLinearMipPoint = 0x14,
    MinMagMipLinear = 0x15,
    Anisotropic = 0x55,
    ComparisonMinMagMipPoint = 0x80,
    ComparisonMinMagPointMipLinear = 0x81,
    ComparisonMinPointMagLinearMipPoint = 0x84,
    ComparisonMinPointMagMipLinear = 0x85,
    ComparisonMinLinearMagMipPoint = 0x90,
    ComparisonMinLinearMagPointMipLinear = 0x91,
    ComparisonMinMagLinearMipPoint = 0x94,
    ComparisonMinMagMipLinear = 0x95,
    ComparisonAnisotropic = 0xD5,
};

enum class TextureAddressMode : uint32_t { Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5 };

enum class ComparisonFunc : uint32_t {
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};

enum class Blend : uint32_t {
    Zero = 1,
    One = 2,
    SrcColor = 3,
    InvSrcColor = 4,
    SrcAlpha = 5,
    InvSrcAlpha = 6,
    DestAlpha = 7,
    InvDestAlpha = 8,
    DestColor = 9,
    InvDestColor = 10,
    SrcAlphaSat = 11,
    BlendFactor = 14,
    InvBlendFactor = 15,
    Src1Color = 16,
    InvSrc1Color = 17,
    Src1Alpha = 18,
    InvSrc1Alpha = 19,
};

enum class BlendOp : uint32_t { Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5 };

namespace ColorWriteEnable {
constexpr uint8_t Red = 1;
constexpr uint8_t Green = 2;
constexpr uint8_t Blue = 4;
constexpr uint8_t Alpha = 8;
constexpr uint8_t All = 15;
} // namespace ColorWriteEnable

enum class FillMode : uint32_t { Wireframe = 2, Solid = 3 };
enum class CullMode : uint32_t { None = 1, Front = 2, Back = 3 };
enum class DepthWriteMask : uint32_t { Zero = 0, All = 1 };

enum class StencilOp : uint32_t {
    Keep = 1,
    Zero = 2,
    Replace = 3,
    IncrSat = 4,
    DecrSat = 5,
    Invert = 6,
    Incr = 7,
    Decr = 8,
};

namespace ClearFlag {
constexpr uint32_t Depth = 0x1;
constexpr uint32_t Stencil = 0x2;
} // namespace ClearFlag

enum class QueryType : uint32_t {
    Event = 0,
    Occlusion = 1,
    Timestamp = 2,
    TimestampDisjoint = 3,
    PipelineStatistics = 4,
    OcclusionPredicate = 5,
};

namespace AsyncGetDataFlag {
constexpr uint32_t DoNotFlush = 0x1;
} // namespace AsyncGetDataFlag

enum class SrvDimension : uint32_t {
    Unknown = 0,
    Buffer = 1,
    Texture1D = 2,
    Texture1DArray = 3,
    Texture2D = 4,
    Texture2DArray = 5,
    Texture2DMS = 6,
    Texture2DMSArray = 7,
    Texture3D = 8,
    TextureCube = 9,
    TextureCubeArray = 10,
    BufferEx = 11,
};

enum class RtvDimension : uint32_t {
    Unknown = 0,
    Buffer = 1,
    Texture1D = 2,
    Texture1DArray = 3,
    Texture2D = 4,
    Texture2DArray = 5,
    Texture2DMS = 6,
    Texture2DMSArray = 7,
    Texture3D = 8,
};

enum class DsvDimension : uint32_t {
    Unknown = 0,
    Texture1D = 1,
    Texture1DArray = 2,
    Texture2D = 3,
    Texture2DArray = 4,
    Texture2DMS = 5,
    Texture2DMSArray = 6,
};

enum class UavDimension : uint32_t {
    Unknown = 0,
    Buffer = 1,
    Texture1D = 2,
    Texture1DArray = 3,
    Texture2D = 4,
    Texture2DArray = 5,
    Texture3D = 8,
};

namespace DsvFlag {
constexpr uint32_t ReadOnlyDepth = 0x1;
constexpr uint32_t ReadOnlyStencil = 0x2;
} // namespace DsvFlag

namespace UavFlag {
constexpr uint32_t Raw = 0x1;
constexpr uint32_t Append = 0x2;
constexpr uint32_t Counter = 0x4;
} // namespace UavFlag

// The six programmable stages, numbered as the engine numbers them.
enum class ShaderStage : uint32_t { Vertex = 0, Hull = 1, Domain = 2, Geometry = 3, Pixel = 4, Compute = 5 };
constexpr uint32_t kStageCount = 6;

// Slot counts of the pipeline.
constexpr uint32_t kConstantBufferSlots = 14;
constexpr uint32_t kShaderResourceSlots = 128;
constexpr uint32_t kSamplerSlots = 16;
constexpr uint32_t kVertexBufferSlots = 32;
constexpr uint32_t kRenderTargetSlots = 8;
constexpr uint32_t kUnorderedAccessSlots = 8;
constexpr uint32_t kViewportSlots = 16;
constexpr uint32_t kInputElementLimit = 32;

// Display interface codes.
namespace PresentFlag {
constexpr uint32_t Test = 0x1;
constexpr uint32_t DoNotSequence = 0x2;
constexpr uint32_t Restart = 0x4;
} // namespace PresentFlag

namespace WindowAssociation {
constexpr uint32_t NoWindowChanges = 0x1;
constexpr uint32_t NoAltEnter = 0x2;
constexpr uint32_t NoPrintScreen = 0x4;
} // namespace WindowAssociation

namespace DxgiUsage {
constexpr uint32_t ShaderInput = 0x10;
constexpr uint32_t RenderTargetOutput = 0x20;
constexpr uint32_t BackBuffer = 0x40;
constexpr uint32_t UnorderedAccess = 0x400;
} // namespace DxgiUsage

namespace SwapChainFlag {
constexpr uint32_t NonPrerotated = 0x1;
constexpr uint32_t AllowModeSwitch = 0x2;
constexpr uint32_t GdiCompatible = 0x4;
} // namespace SwapChainFlag

namespace EnumModes {
constexpr uint32_t Interlaced = 0x1;
constexpr uint32_t Scaling = 0x2;
} // namespace EnumModes

enum class SwapEffect : uint32_t { Discard = 0, Sequential = 1, FlipSequential = 3, FlipDiscard = 4 };
enum class ScanlineOrder : uint32_t { Unspecified = 0, Progressive = 1, UpperFieldFirst = 2, LowerFieldFirst = 3 };
enum class ModeScaling : uint32_t { Unspecified = 0, Centered = 1, Stretched = 2 };

} // namespace Platform::Gpu
