#pragma once
// The four shader-parameter name tables: transform, global, vertex material value and pixel
// material value parameters. Row k of a table is bit k of that group's mask in a technique, and
// the kind index of the parameter within its group. Shared by the technique parser and the
// material parameter bindings.

#include <cstdint>

namespace Vantor {

struct ParamNameInfo {
    char name[32];      // zero-padded
    int32_t components; // floats or integers the shader constant carries
};

constexpr uint32_t kMatrixParamCount = 10;
constexpr uint32_t kGlobalParamCount = 22;
constexpr uint32_t kVertexValueParamCount = 37;
constexpr uint32_t kPixelValueParamCount = 36;

extern const ParamNameInfo kMatrixParamNames[kMatrixParamCount];           // "/MtxP"
extern const ParamNameInfo kGlobalParamNames[kGlobalParamCount];           // "/GblP"
extern const ParamNameInfo kVertexValueParamNames[kVertexValueParamCount]; // "/VsP"
extern const ParamNameInfo kPixelValueParamNames[kPixelValueParamCount];   // "/PsP"

} // namespace Vantor
