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

namespace Vantor {

// One value channel of the material value bindings: the scalar a material file sets by name.
// Minimum, maximum and default are integer steps of `scale`; a binding starts at default x scale.
// Minimum, maximum and step describe the editing range for tools only.
struct ParamChannelInfo {
    char name[32]; // zero-padded
    int32_t minimum;
    int32_t maximum;
    int32_t defaultValue;
    float scale;
    int32_t step;
};

constexpr int32_t kParamChannelCount = 102;
// Channels 103-122 address whole constants; 102 belongs to no family.
constexpr int32_t kFirstVectorChannel = 103;

extern const ParamChannelInfo kParamChannels[kParamChannelCount];

// The channel whose name equals `name` ignoring case (first match; at most 32 bytes of `name` are
// read), or -1.
int32_t FindParamChannel(const char* name);
// default x scale of a channel (0 for a channel outside the table).
float ParamChannelDefault(int32_t channel);

} // namespace Vantor
