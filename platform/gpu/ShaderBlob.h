#pragma once
// The layer's own shader blob: what stands in for compiled shader bytecode. No shader compiler
// exists here, so a blob carries, next to opaque code bytes, the facts reflection reports: the
// stage, the input and output signatures, the constant buffers with their variables and the bound
// resources. Tools write blobs with BuildShaderBlob; the device and Reflect read them.
//
// Layout (little-endian; "str" is a u16 byte length followed by that many UTF-8 bytes):
//   0  char[4] magic "VSHB"
//   4  u32 version (1)
//   8  u32 stage (ShaderStage)
//   12 u32 input parameter count      16 u32 output parameter count
//   20 u32 constant buffer count      24 u32 bound resource count
//   28 u32 code size
//   32 inputs, then outputs, each:  str semantic name, u32 semantic index, u32 register,
//                                   u32 system value, u32 component type, u32 mask
//      constant buffers, each:      str name, u32 size, u32 type, u32 variable count, then per
//                                   variable: str name, u32 start offset, u32 size, u32 flags
//      bound resources, each:       str name, u32 type, u32 bind point, u32 bind count,
//                                   u32 dimension
//      code bytes
// The blob ends exactly after the code; anything else is malformed.

#include "platform/gpu/Enums.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Gpu {

constexpr uint32_t kShaderBlobVersion = 1;

enum class RegisterComponentType : uint32_t { Unknown = 0, Uint32 = 1, Sint32 = 2, Float32 = 3 };

enum class ShaderInputType : uint32_t {
    ConstantBuffer = 0,
    TextureBuffer = 1,
    Texture = 2,
    Sampler = 3,
    UavTyped = 4,
    Structured = 5,
    UavStructured = 6,
    ByteAddress = 7,
    UavByteAddress = 8,
    UavAppendStructured = 9,
    UavConsumeStructured = 10,
    UavStructuredWithCounter = 11,
};

// Variable flag: the shader reads the variable.
constexpr uint32_t kVariableUsed = 0x2;

struct SignatureParameter {
    std::string semanticName;
    uint32_t semanticIndex = 0;
    uint32_t registerIndex = 0;
    uint32_t systemValue = 0; // 0: none; 1: position; 64: render target
    RegisterComponentType componentType = RegisterComponentType::Float32;
    uint32_t mask = 0xF;
};

struct ShaderVariable {
    std::string name;
    uint32_t startOffset = 0;
    uint32_t size = 0;
    uint32_t flags = kVariableUsed;
};

struct ConstantBufferInfo {
    std::string name;
    uint32_t size = 0; // bytes, a multiple of 16
    uint32_t type = 0; // 0 cbuffer, 1 tbuffer
    std::vector<ShaderVariable> variables;
};

struct BoundResource {
    std::string name;
    ShaderInputType type = ShaderInputType::Texture;
    uint32_t bindPoint = 0;
    uint32_t bindCount = 1;
    uint32_t dimension = 0; // SrvDimension value for textures, 0 otherwise
};

struct ShaderBlobDesc {
    ShaderStage stage = ShaderStage::Vertex;
    std::vector<SignatureParameter> inputs;
    std::vector<SignatureParameter> outputs;
    std::vector<ConstantBufferInfo> constantBuffers;
    std::vector<BoundResource> boundResources;
    std::vector<uint8_t> code;
};

// Writes a blob. Names longer than 65,535 bytes are cut to that length.
std::vector<uint8_t> BuildShaderBlob(const ShaderBlobDesc& desc);

// True when the bytes start with the blob magic (whether or not the rest is well formed).
bool HasShaderBlobMagic(const void* data, size_t size);

// Reads a blob, checking every count and length against the size. False (and out untouched)
// for anything malformed: wrong magic or version, an unknown stage, a record running past the
// end, or bytes left over.
bool ParseShaderBlob(const void* data, size_t size, ShaderBlobDesc& out);

} // namespace Platform::Gpu
