#include "engine/graphics/ParamNameInfo.h"

#include <cctype>
#include <cstddef>

namespace Vantor {

const ParamNameInfo kMatrixParamNames[kMatrixParamCount] = {
    {"WVP", 16}, {"VP", 16}, {"WLP_PM", 16}, {"WLPB_PM", 16}, {"WVP_Prev", 16},
    {"WIT", 16}, {"WV", 12}, {"W", 12},      {"WLP_SM", 16},  {"WLPB_SM", 16},
};

const ParamNameInfo kGlobalParamNames[kGlobalParamCount] = {
    {"Elapsed_VS", 4},   {"Elapsed_PS", 4},   {"FadeColor", 3},    {"SkinningEnable", 1}, {"AmbOclColor", 3},
    {"ProjScale", 1},    {"LightVec0_VS", 3}, {"LightVec1_VS", 3}, {"LightVec2_VS", 3},   {"LightVec3_VS", 3},
    {"LightVec0_PS", 3}, {"LightVec1_PS", 3}, {"LightVec2_PS", 3}, {"LightVec3_PS", 3},   {"EyePos_VS", 4},
    {"EyePos_PS", 4},    {"RimLight_VS", 4},  {"RimLight_PS", 4},  {"UserFlag0_VS", 1},   {"UserFlag1_VS", 1},
    {"UserFlag2_VS", 1}, {"UserFlag3_VS", 1},
};

const ParamNameInfo kVertexValueParamNames[kVertexValueParamCount] = {
    {"MatDif0_VS", 4},    {"MatDif1_VS", 4},    {"MatDif2_VS", 4},    {"MatDif3_VS", 4},     {"MatSpc0_VS", 3},
    {"MatSpc1_VS", 3},    {"MatSpc2_VS", 3},    {"MatSpc3_VS", 3},    {"MatAmbUni_VS", 4},   {"MatAmb_VS", 4},
    {"Spc_VS", 2},        {"Rim_VS", 2},        {"SSS_VS", 4},        {"TexScrl0_VS", 2},    {"TexScrl1_VS", 2},
    {"TexScrl2_VS", 2},   {"TexScrl3_VS", 2},   {"MatCol0_VS", 4},    {"MatCol1_VS", 4},     {"MatCol2_VS", 4},
    {"MatCol3_VS", 4},    {"MatCol4_VS", 4},    {"MatCol5_VS", 4},    {"MatCol6_VS", 4},     {"MatCol7_VS", 4},
    {"MatScale0_VS", 4},  {"MatScale1_VS", 4},  {"MatOffset0_VS", 4}, {"MatOffset1_VS", 4},  {"VsFlag", 4},
    {"Reflection_VS", 3}, {"Fade_VS", 2},       {"Incd_VS", 2},       {"Grad_VS", 3},        {"GlareCol_VS", 4},
    {"Brush_VS", 4},      {"Edge_VS", 5},
};

const ParamNameInfo kPixelValueParamNames[kPixelValueParamCount] = {
    {"MatDif0_PS", 4},    {"MatDif1_PS", 4},    {"MatDif2_PS", 4},    {"MatDif3_PS", 4},    {"MatSpc0_PS", 3},
    {"MatSpc1_PS", 3},    {"MatSpc2_PS", 3},    {"MatSpc3_PS", 3},    {"MatAmbUni_PS", 4},  {"MatAmb_PS", 4},
    {"Spc_PS", 2},        {"Rim_PS", 2},        {"SSS_PS", 4},        {"TexScrl0_PS", 2},   {"TexScrl1_PS", 2},
    {"TexScrl2_PS", 2},   {"TexScrl3_PS", 2},   {"MatCol0_PS", 4},    {"MatCol1_PS", 4},    {"MatCol2_PS", 4},
    {"MatCol3_PS", 4},    {"MatCol4_PS", 4},    {"MatCol5_PS", 4},    {"MatCol6_PS", 4},    {"MatCol7_PS", 4},
    {"MatScale0_PS", 4},  {"MatScale1_PS", 4},  {"MatOffset0_PS", 4}, {"MatOffset1_PS", 4}, {"Reflection_PS", 3},
    {"Fade_PS", 2},       {"Incd_PS", 2},       {"Grad_PS", 3},       {"GlareCol_PS", 4},   {"Brush_PS", 4},
    {"Edge_PS", 5},
};

} // namespace Vantor

namespace Vantor {

const ParamChannelInfo kParamChannels[kParamChannelCount] = {
    {"MatDifR", 0, 100, 100, 0.01f, 1},
    {"MatDifG", 0, 100, 100, 0.01f, 1},
    {"MatDifB", 0, 100, 100, 0.01f, 1},
    {"MatDifScale", 0, 1000, 100, 0.01f, 1},
    {"MatSpcR", 0, 100, 100, 0.01f, 1},
    {"MatSpcG", 0, 100, 100, 0.01f, 1},
    {"MatSpcB", 0, 100, 100, 0.01f, 1},
    {"MatAmbR", 0, 100, 100, 0.01f, 1},
    {"MatAmbG", 0, 100, 100, 0.01f, 1},
    {"MatAmbB", 0, 100, 100, 0.01f, 1},
    {"MatAmbScale", 0, 1000, 100, 0.01f, 1},
    {"SpcCoeff", 0, 10000, 100, 0.01f, 1},
    {"SpcPower", 1, 12800, 800, 0.01f, 100},
    {"RimCoeff", -1000, 1000, 0, 0.01f, 1},
    {"RimPower", 1, 12800, 800, 0.01f, 100},
    {"SssR", 0, 100, 100, 0.01f, 1},
    {"SssG", 0, 100, 50, 0.01f, 1},
    {"SssB", 0, 100, 50, 0.01f, 1},
    {"SssA", 0, 100, 50, 0.01f, 1},
    {"TexScrl0U", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl0V", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl1U", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl1V", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl2U", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl2V", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl3U", -10000, 10000, 0, 0.01f, 1},
    {"TexScrl3V", -10000, 10000, 0, 0.01f, 1},
    {"MatCol0R", 0, 100, 100, 0.01f, 1},
    {"MatCol0G", 0, 100, 100, 0.01f, 1},
    {"MatCol0B", 0, 100, 100, 0.01f, 1},
    {"MatCol0A", 0, 100, 100, 0.01f, 1},
    {"MatCol1R", 0, 100, 100, 0.01f, 1},
    {"MatCol1G", 0, 100, 100, 0.01f, 1},
    {"MatCol1B", 0, 100, 100, 0.01f, 1},
    {"MatCol1A", 0, 100, 100, 0.01f, 1},
    {"MatCol2R", 0, 100, 100, 0.01f, 1},
    {"MatCol2G", 0, 100, 100, 0.01f, 1},
    {"MatCol2B", 0, 100, 100, 0.01f, 1},
    {"MatCol2A", 0, 100, 100, 0.01f, 1},
    {"MatCol3R", 0, 100, 100, 0.01f, 1},
    {"MatCol3G", 0, 100, 100, 0.01f, 1},
    {"MatCol3B", 0, 100, 100, 0.01f, 1},
    {"MatCol3A", 0, 100, 100, 0.01f, 1},
    {"MatCol4R", 0, 100, 100, 0.01f, 1},
    {"MatCol4G", 0, 100, 100, 0.01f, 1},
    {"MatCol4B", 0, 100, 100, 0.01f, 1},
    {"MatCol4A", 0, 100, 100, 0.01f, 1},
    {"MatCol5R", 0, 100, 100, 0.01f, 1},
    {"MatCol5G", 0, 100, 100, 0.01f, 1},
    {"MatCol5B", 0, 100, 100, 0.01f, 1},
    {"MatCol5A", 0, 100, 100, 0.01f, 1},
    {"MatCol6R", 0, 100, 100, 0.01f, 1},
    {"MatCol6G", 0, 100, 100, 0.01f, 1},
    {"MatCol6B", 0, 100, 100, 0.01f, 1},
    {"MatCol6A", 0, 100, 100, 0.01f, 1},
    {"MatCol7R", 0, 100, 100, 0.01f, 1},
    {"MatCol7G", 0, 100, 100, 0.01f, 1},
    {"MatCol7B", 0, 100, 100, 0.01f, 1},
    {"MatCol7A", 0, 100, 100, 0.01f, 1},
    {"MatScale0X", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale0Y", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale0Z", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale0W", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale1X", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale1Y", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale1Z", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatScale1W", -1000000, 1000000, 1000, 0.001f, 1},
    {"MatOffset0X", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset0Y", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset0Z", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset0W", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset1X", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset1Y", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset1Z", -1000000, 1000000, 0, 0.001f, 1},
    {"MatOffset1W", -1000000, 1000000, 0, 0.001f, 1},
    {"VsFlag0", 0, 1, 0, 1.0f, 1},
    {"VsFlag1", 0, 1, 0, 1.0f, 1},
    {"VsFlag2", 0, 1, 0, 1.0f, 1},
    {"VsFlag3", 0, 1, 0, 1.0f, 1},
    {"ReflectCoeff", 0, 100, 100, 0.01f, 1},
    {"ReflectFresnelBias", 0, 100, 0, 0.01f, 1},
    {"ReflectFresnelCoeff", 1, 12800, 100, 0.01f, 1},
    {"FadeInit", -200, 200, 0, 0.01f, 1},
    {"FadeSpeed", -500, 500, 0, 0.01f, 1},
    {"IncidencePower", 1, 128, 8, 1.0f, 1},
    {"IncidenceAlphaBias", 0, 100, 100, 0.01f, 1},
    {"IncidenceAlphaPower", 1, 128, 8, 1.0f, 1},
    {"GradientInit", -200, 200, 0, 0.01f, 1},
    {"GradientSpeed", -500, 500, 0, 0.01f, 1},
    {"GlareColR", 0, 10000, 100, 0.01f, 1},
    {"GlareColG", 0, 10000, 100, 0.01f, 1},
    {"GlareColB", 0, 10000, 100, 0.01f, 1},
    {"GlareColA", 0, 10000, 100, 0.01f, 1},
    {"BrushA", 0, 10000, 200, 0.01f, 1},
    {"BrushB", 0, 10000, 100, 0.01f, 1},
    {"BrushC", 0, 10000, 260, 0.01f, 1},
    {"BrushD", 0, 10000, 150, 0.01f, 1},
    {"EdgeR", 0, 10000, 100, 0.01f, 1},
    {"EdgeG", 0, 10000, 100, 0.01f, 1},
    {"EdgeB", 0, 10000, 100, 0.01f, 1},
    {"EdgeScale", -10000, 10000, 100, 0.01f, 1},
    {"EdgeOffset", -10000, 10000, 100, 0.01f, 1},
};

int32_t FindParamChannel(const char* name) {
    if (name == nullptr) {
        return -1;
    }
    for (int32_t channel = 0; channel < kParamChannelCount; ++channel) {
        const char* row = kParamChannels[channel].name;
        size_t i = 0;
        while (i < sizeof(kParamChannels[channel].name) &&
               std::tolower(static_cast<unsigned char>(row[i])) == std::tolower(static_cast<unsigned char>(name[i])) &&
               row[i] != '\0') {
            ++i;
        }
        if (i == sizeof(kParamChannels[channel].name) || (row[i] == '\0' && name[i] == '\0')) {
            return channel;
        }
    }
    return -1;
}

float ParamChannelDefault(int32_t channel) {
    if (channel < 0 || channel >= kParamChannelCount) {
        return 0.0f;
    }
    return static_cast<float>(kParamChannels[channel].defaultValue) * kParamChannels[channel].scale;
}

} // namespace Vantor
