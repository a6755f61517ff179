#pragma once
// The render command stream: 64-bit packets grouped into blocks, each block under a 32-bit sort
// key. Word 0 of a packet is its header (opcode in bits 16 and up, length in words in bits 0-15,
// header included); every field after it fills one whole word (integers and enumerations in the
// low 32 bits, floats as their 32-bit pattern in the low half, addresses in the whole word).
// A block ends with the EndBlock header; a Link packet (header 0x00020000, length 0) continues the
// stream at the address in its next word.

#include <cstdint>

namespace Vantor {

struct CommandBlockEntry;

enum class PacketOpcode : uint32_t {
    Skip = 0x00,
    EndBlock = 0x01,
    Link = 0x02,
    Callback = 0x03,
    SetRenderTarget = 0x04,
    SetDepthTarget = 0x05,
    ApplyTargets = 0x06,
    SetViewTargets = 0x07,
    Clear = 0x08,
    ClearUavUint = 0x09,
    ClearUavFloat = 0x0A,
    ClearUavUintPart = 0x0B,
    ClearUavFloatPart = 0x0C,
    CopyStructureCount = 0x0D,
    SetViewport = 0x0E,
    SetColorWriteMask = 0x0F,
    SetDepthTest = 0x10,
    SetDepthWrite = 0x11,
    SetDepthFunc = 0x12,
    SetAuxValue = 0x13,
    SetAlphaTest = 0x14,
    SetStencilTest = 0x15,
    SetStencilFunc = 0x16,
    SetStencilWriteMask = 0x17,
    SetStencilOps = 0x18,
    SetFillMode = 0x19,
    SetCullMode = 0x1A,
    SetDepthBias = 0x1B,
    SetBlend = 0x1C,
    SetSampler = 0x1D,
    SetAlphaToCoverage = 0x1E,
    Draw = 0x1F,
    DrawInstancedIndirect = 0x20,
    DrawIndexed = 0x21,
    DrawIndexedInstanced = 0x22,
    DrawIndexedInstancedIndirect = 0x23,
    DrawUser = 0x24,
    DrawIndexedUser = 0x25,
    Dispatch = 0x26,
    DispatchIndirect = 0x27,
    SetVertexBuffer = 0x28,
    SetIndexBuffer = 0x29,
    SetInputLayout = 0x2A,
    SetVertexShader = 0x2B,
    SetPixelShader = 0x2C,
    SetComputeShader = 0x2D,
    SetVertexConstants = 0x2E,
    SetVertexConstant = 0x2F,
    SetVertexConstantsFrom = 0x30,
    SetVertexIntConstants = 0x31,
    SetPixelConstants = 0x32,
    SetPixelConstant = 0x33,
    SetPixelConstantsFrom = 0x34,
    SetPixelIntConstants = 0x35,
    SetConstantBuffer = 0x36,
    SetConstantBufferData = 0x37,
    SetShaderResource = 0x38,
    SetUav = 0x39,
    SetShaderResourcePart = 0x3A,
    SetUavPart = 0x3B,
    // 0x3C-0x40: no operation.
    SetRenderTargetView = 0x41,
    SetDepthTargetView = 0x42,
    SetSamplerNative = 0x43,
    SetVertexBufferNative = 0x44,
    SetIndexBufferNative = 0x45,
    SetInputLayoutNative = 0x46,
    SetVertexShaderNative = 0x47,
    SetPixelShaderNative = 0x48,
    SetConstantBufferNative = 0x49,
    SetShaderResourceNative = 0x4A,
    SetUavNative = 0x4B,
    SetShaderResourceNativePart = 0x4C,
    SetUavNativeCount = 0x4D,
    // 0x4E: no operation.
};

// Opcodes 0..78 have an entry in the executor's tables.
constexpr uint32_t kPacketOpcodeCount = 79;

constexpr uint64_t EncodePacketHeader(PacketOpcode opcode, uint32_t length) {
    return (static_cast<uint64_t>(opcode) << 16) | (length & 0xFFFFu);
}
constexpr uint32_t PacketOpcodeOf(uint64_t header) {
    return static_cast<uint32_t>(header >> 16);
}
constexpr uint32_t PacketLengthOf(uint64_t header) {
    return static_cast<uint32_t>(header & 0xFFFFu);
}

constexpr uint64_t kEndBlockHeader = 0x00010000;
constexpr uint64_t kLinkHeader = 0x00020000;

// Field words: integers in the low 32 bits (high bits 0), floats as their bit pattern.
uint64_t PacketWordFromFloat(float value);
float PacketWordToFloat(uint64_t word);
constexpr uint64_t PacketWord(uint32_t value) {
    return value;
}
constexpr uint64_t PacketWordSigned(int32_t value) {
    return static_cast<uint32_t>(value);
}

// Block sort key: pass in bits 30-31, layer 24-29, group 20-23, order 0-19. Blocks run in
// ascending key order (unsigned); equal keys keep their recording order.
struct SortKey {
    uint32_t pass = 0;
    uint32_t layer = 0;
    uint32_t group = 0;
    uint32_t order = 0;

    // Each field is masked to its width, never carried into the next.
    static constexpr uint32_t Pack(uint32_t pass, uint32_t layer, uint32_t group, uint32_t order) {
        return ((pass & 0x3u) << 30) | ((layer & 0x3Fu) << 24) | ((group & 0xFu) << 20) | (order & 0xFFFFFu);
    }
    static constexpr SortKey Unpack(uint32_t key) {
        return SortKey{key >> 30, (key >> 24) & 0x3Fu, (key >> 20) & 0xFu, key & 0xFFFFFu};
    }
    constexpr uint32_t Packed() const { return Pack(pass, layer, group, order); }
};

// Blend groups inside a layer, as the pass reset sets them up.
namespace BlendGroup {
constexpr uint32_t kOpaque = 0;
constexpr uint32_t kAlphaBlend = 6;
constexpr uint32_t kAdditive = 7;
constexpr uint32_t kSubtractive = 8;
} // namespace BlendGroup

// The order of the state-restoring block at the end of a layer.
constexpr uint32_t kStateRestoreOrder = 0xFFFFF;

// Blend word of one render target: colour source factor bits 0-4, colour operation 5-7, colour
// destination factor 8-15, alpha source 16-20, alpha operation 21-23, alpha destination 24-31.
// Factors and operations use the Direct3D 11 numbers.
namespace BlendWord {
constexpr uint32_t Pack(uint32_t sourceColour, uint32_t operationColour, uint32_t destinationColour,
                        uint32_t sourceAlpha, uint32_t operationAlpha, uint32_t destinationAlpha) {
    return (sourceColour & 0x1Fu) | ((operationColour & 0x7u) << 5) | ((destinationColour & 0xFFu) << 8) |
           ((sourceAlpha & 0x1Fu) << 16) | ((operationAlpha & 0x7u) << 21) | ((destinationAlpha & 0xFFu) << 24);
}
constexpr uint32_t SourceColour(uint32_t word) {
    return word & 0x1Fu;
}
constexpr uint32_t OperationColour(uint32_t word) {
    return (word >> 5) & 0x7u;
}
constexpr uint32_t DestinationColour(uint32_t word) {
    return (word >> 8) & 0xFFu;
}
constexpr uint32_t SourceAlpha(uint32_t word) {
    return (word >> 16) & 0x1Fu;
}
constexpr uint32_t OperationAlpha(uint32_t word) {
    return (word >> 21) & 0x7u;
}
constexpr uint32_t DestinationAlpha(uint32_t word) {
    return (word >> 24) & 0xFFu;
}

constexpr uint32_t kDisabled = 0x01220122;    // one, add, zero: blending off for the target
constexpr uint32_t kAlphaBlend = 0x06250625;  // source alpha, add, inverse source alpha
constexpr uint32_t kAdditive = 0x02250225;    // source alpha, add, one
constexpr uint32_t kSubtractive = 0x02650265; // source alpha, reverse subtract, one
// True for every word but kDisabled.
constexpr bool EnablesBlending(uint32_t word) {
    return word != kDisabled;
}
} // namespace BlendWord

// Bits of the Clear packet's flags.
namespace ClearFlag {
constexpr uint32_t kColourMask = 0x0F; // any of these clears every bound colour target
constexpr uint32_t kDepth = 0x10;
constexpr uint32_t kStencil = 0x20;
} // namespace ClearFlag

// Shader stages as packets number them.
namespace PacketStage {
constexpr uint32_t kVertex = 0;
constexpr uint32_t kPixel = 4;
constexpr uint32_t kCompute = 5;
} // namespace PacketStage

// Cull modes of SetCullMode (the executor maps them to the Direct3D 11 values 1, 3, 2).
namespace PacketCullMode {
constexpr uint32_t kNone = 0;
constexpr uint32_t kBack = 1;
constexpr uint32_t kFront = 2;
} // namespace PacketCullMode

// Vertices a draw of count primitives issues for a topology: line list count x 2, line strip
// count + 1, triangle list count x 3, triangle strip count + 2, any other topology 0.
constexpr uint32_t VertexCountForPrimitives(uint32_t topology, uint32_t primitiveCount) {
    switch (topology) {
    case 2: // line list
        return primitiveCount * 2;
    case 3: // line strip
        return primitiveCount + 1;
    case 4: // triangle list
        return primitiveCount * 3;
    case 5: // triangle strip
        return primitiveCount + 2;
    default:
        return 0;
    }
}

// Words of a packet that hold a referenced GPU object: bit n set means word n. 0 for opcodes
// whose packets hold none (and for opcodes of 79 or more).
uint32_t PacketObjectWordMask(uint32_t opcode);

// Drops the references one packet holds on GPU objects (null fields are skipped). Each release
// may retire its object (see GpuObject::Release). Thread-safe as far as the objects are.
void ReleasePacketObjects(const uint64_t* packet);

// The release walk of one block: from its first packet to its EndBlock, following links, drops
// the references every packet holds. A packet of length 0 that is not a link ends the walk (the
// stream is damaged there). Returns the number of packets walked, EndBlock included.
uint64_t ReleaseBlockObjects(const uint64_t* blockStart);

// The release walk of a block list [begin, end), in order.
void ReleaseBlockListObjects(const CommandBlockEntry* begin, const CommandBlockEntry* end);

} // namespace Vantor
