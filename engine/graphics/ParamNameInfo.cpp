#include "engine/graphics/ParamNameInfo.h"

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
