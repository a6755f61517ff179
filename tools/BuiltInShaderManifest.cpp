#include "tools/BuiltInShaderManifest.h"

#include "tools/ShaderPackWriter.h"

#include "engine/graphics/BufferTables.h"
#include "engine/graphics/D3DResourceCreators.h"

#include "platform/gpu/ShaderBlob.h"

#include <algorithm>
#include <iterator>

namespace Velk::Tools {

namespace {

// The names, in table order.
const char* const kManifestVertexShaders[] = {
    "SimpleDif_VS", "SimpleDif_W_VS", "SimpleDifColor_W_VS", "VdotN_VS", "VdotN_W_VS", "Position_VS", "Depth_VS",
    "Color_VS", "Color_W_VS", "VertexColor_VS", "VertexColor_W_VS", "VertexAlpha_VS", "Normal_VS", "Normal_W_VS",
    "Tangent_VS", "Tangent_W_VS", "Binormal_VS", "Binormal_W_VS", "EnvelopIndex_W_VS", "EnvelopWeight_W_VS",
    "Decal_VS", "Decal_W_VS", "DecalColor_VS", "DecalColor_W_VS", "ScreenDecalColor_VS", "Position_W_VS",
    "ShadowModel_VS", "ShadowModelUV_VS", "ShadowModel_W_VS", "ShadowModelUV_W_VS", "Projection_VS",
    "Projection_W_VS", "ProjectionPosOnly_VS", "ProjectionPosOnly_W_VS", "ProjectionUV_VS", "ProjectionUV_W_VS",
    "WhiteCastShadow_VS", "WhiteCastProjShadow_VS", "SpcBump_UV2_W_VS", "SpcBump_UV1_W_VS", "SpcBump_UV1_W_S_VS",
    "SpcBumpScr_UV1_W_VS", "SpcBumpSSS_UV1_W_VS", "SpcNonBump_UV1_W_VS", "SpcNonBumpSSS_UV1_W_VS", "Emission_W_VS",
    "Spc_W_VS", "SpcEye_W_VS", "SpcEyeEnv_W_VS", "SpcEyeEnvSSS_W_VS", "SpcEye2_W_VS", "SpcEnv_W_VS", "SpcEnvFog_W_VS",
    "VFX_VS", "VFX_PI_VS", "VFX_W_VS", "VFX_PI_W_VS", "VFX_MTN_VS", "VFX_MTN_FOG_VS", "VFX_MTN_DYN_VS",
    "VFX_MTN_L_VS", "VFX_MTN_PI_VS", "VFX_MTN_W_VS", "VFX_MTN_PI_W_VS", "VFX_MTN_REFRACT_VS", "Dif_W_VS",
    "BgChara_W_VS", "BgCharaEnv_W_VS", "BgCharaEnv_W_Clip_VS", "BgCharaSpc_W_VS", "BgCharaSpc_W_Clip_VS",
    "BgChara_W_S_VS", "BgCharaSpc_W_S_VS", "BgCharaTiny_W_VS", "BgCharaTexOnly_W_VS", "BgCharaTiny_VS",
    "BgCharaTexOnly_VS", "BgCharaRefract_W_VS", "Tex_W_VS", "EdgeDetect_VS", "EdgeDetectCross_VS",
    "NineConeFilter_VS", "VelocityStretch_W_VS", "Velocity_W_VS", "NonVelocity_W_VS", "DistanceVelocity_VS",
    "PostPosition_VS", "PostFilter_VS", "PostFilterScreen_VS", "PostFilterUV2_VS", "PostFilterDofUV2_VS",
    "GradFilter_VS", "DecalFade_VS", "DecalColorFade_VS", "ParticleDif_T1_VS", "ParticleDif_VS",
    "ParticleColor_T1_VS", "ParticleColor_VS", "Vfx_T1_VS", "VfxFix_T1_VS", "Vfx2D_T1_VS", "VfxRev_T1_VS",
    "ScreenRefract_VS", "Sprite_VS", "SpriteThrough_VS", "SpriteLine_VS", "SpriteSceneMask_VS", "VFX_TRC_I_VS",
    "T1_VFX_TRC_I_VS", "T2_VFX_TRC_I_VS", "T1_VFX_TRC_RI_VS", "T2_VFX_TRC_RI_VS", "ScreenMovie_VS", "T1_VS",
    "T1_Offset_VS", "T1_Clip_VS", "T1_S_VS", "T1_C_VS", "T1_C_Clip_VS", "T1_C_S_VS", "T1_C_Scroll_VS",
    "T1_C_Scroll_S_VS", "T1_C_L_VS", "T1_C_L_W_VS", "T1_C_L_S_VS", "T1_C_L_Screen_VS", "T1_C_L_ScreenScroll_VS",
    "T1_C_DYN_VS", "T1_C_DYN_S_VS", "T1_W_VS", "T1_W_Clip_VS", "T1_C_W_VS", "T1_C_W_S_VS", "T1_C_MTN_VS", "T1_L_VS",
    "T1_L_S_VS", "T1_DYN_NoSpc_VS", "T1_DYN_VS", "T1_DYN_S_VS", "T1_DYN_S_NoAmb_VS", "T1_DYN_MTN_VS", "T1_Scroll_VS",
    "T1_ScrollShimmer_VS", "T1_C_ScrollShimmer_VS", "T1_L_ScrollBlurFade_VS", "T1_L_ScrollBlurFadePixel_VS",
    "T1_TexPatternAnim_VS", "T1_TexPatternAnim2D_VS", "T1_C_Scroll_W_VS", "VdotN_ALPHA_VS", "T1_BUMP_VS",
    "T1_BUMP_DYN_VS", "T1_BUMP_DYN_S_VS", "T1_BUMP_DYN_MTN_VS", "T2_BUMP_VS", "T2_BUMP_S_VS", "T2_BUMP_W_VS", "T2_VS",
    "T2_S_VS", "T2_C_VS", "T2_C_S_VS", "T2_C_L_VS", "T2_C_L_S_VS", "T2_C_DYN_VS", "T2_C_MTN_VS", "T2_C_DYN_MTN_VS",
    "T2_C_DYN_S_VS", "T2_C_DYN_MTN_S_VS", "T2_L_VS", "T2_L_S_VS", "T2_DYN_VS", "T2_DYN_S_VS", "T2_BUMP_DYN_VS",
    "T2_BUMP_DYN_S_VS", "T2_MUV_VS", "T2_MUV_C_VS", "T2_MUV_C_L_VS", "T2_MUV_C_L_S_VS", "T2_MUV_C_L_Scroll_VS",
    "T2_MUV_C_DYN_VS", "T2_MUV_C_MTN_VS", "T2_MUV_C_DYN_MTN_VS", "T2_MUV_C_DYN_S_VS", "T2_MUV_C_MTN_S_VS",
    "T2_MUV_C_DYN_MTN_S_VS", "T2_MUV_C_Scroll_VS", "T2_MUV_C_SphScroll_VS", "T2_MUV_L_VS", "T2_MUV_L_S_VS",
    "T2_MUV_DYN_VS", "T2_MUV_BUMP_VS", "T2_MUV_BUMP_S_VS", "T2_MUV_BUMP_DYN_VS", "T2_ENVMAP_VS", "T2_ENVMAP_S_VS",
    "T3_BM_VS", "T3_BM_S_VS", "T3_BM_BUMP_VS", "T3_BM_BUMP_S_VS", "T3_BM_BUMP_DYN_VS", "T3_BM_BUMP_DYN_S_VS",
    "T3_SUV_VS", "T3_SUV_S_VS", "T3_SUV_L_VS", "T3_SUV_LS_VS", "T3_SUV_BUMP_VS", "T3_SUV_BUMP_S_VS", "T3_BM_L_VS",
    "T3_BM_LS_VS", "T3_BM_LS_Alpha_VS", "T3_BM_LS_Alpha_S_VS", "T3_BM_L_MTN_VS", "T3_BM_LS_MTN_VS",
    "LIGHT_RAY_DYN_S_VS", "Glass_VS", "Glass_TransTex_VS", "PlaneReflect_VS", "PlaneReflect_BM_VS",
    "PlaneReflect_BM_S_VS", "NeonVertexColor_VS",
};
static_assert(std::size(kManifestVertexShaders) == 220);

const char* const kManifestPixelShaders[] = {
    "SimpleDif_PS", "White_PS", "Black_PS", "Red_PS", "Green_PS", "Blue_PS", "Color_PS", "Sampler0_PS", "Sampler1_PS",
    "Sampler2_PS", "Sampler3_PS", "SamplerAlpha0_PS", "SamplerAlpha1_PS", "SamplerAlpha2_PS", "SamplerAlpha3_PS",
    "SamplerRed0_PS", "SamplerRed1_PS", "SamplerRed2_PS", "SamplerRed3_PS", "SamplerGreen0_PS", "SamplerGreen1_PS",
    "SamplerGreen2_PS", "SamplerGreen3_PS", "SamplerBlue0_PS", "SamplerBlue1_PS", "SamplerBlue2_PS",
    "SamplerBlue3_PS", "Decal_PS", "DecalAlpha_PS", "DecalColor_PS", "ScreenDecalColor_PS", "SamplerDepth_PS",
    "R001G001B001_PS", "R001G000B000_PS", "R000G001B000_PS", "R000G000B001_PS", "Position_PS", "PositionBlack_PS",
    "ShadowModel_PS", "ShadowModelAlphaKill_PS", "Projection_PS", "ProjectionAlphaOnly_PS", "ProjectionAlphaKill_PS",
    "ProjColor_PS", "WhiteCastShadow_PS", "WhiteCastProjShadow_PS", "Dif_PS", "Emission_PS", "Spc_PS", "SpcRGBxA_PS",
    "SpcMask_PS", "SpcBrush_PS", "SpcBrushSSS_PS", "SpcBrushRGBxA_PS", "SpcRimBrushSSS_PS", "SpcEye_PS",
    "SpcEyeEnv_PS", "SpcEye2_PS", "SpcEnv_PS", "SpcEnvAlpha_PS", "SpcEnvLDR_PS", "SpcBrushEnvHalo_PS",
    "SpcBrushSphHalo_PS", "SpcBump_PS", "SpcBump_S_PS", "SpcBumpWhite_PS", "SpcBumpHL_PS", "SpcBumpNoRim_PS",
    "SpcBumpFade_PS", "SpcBumpSSS_PS", "SpcBumpBrush_PS", "SpcBumpBrushCxA_PS", "SpcBumpBrushSssCxA_PS",
    "SpcBumpBrushRGBxA_PS", "SpcBumpBrushSssRGBxA_PS", "SpcBumpBrushHalo_PS", "SpcBumpBrushSph_PS",
    "SpcBumpBrushSphHalo_PS", "SpcBumpBrushSphEnvHalo_PS", "SpcBumpBrushSSS_PS", "SpcNonBumpBrushSSS_PS", "T1_VFX_PS",
    "T1_VFX_W_PS", "T1_VFX_FC_PS", "T1_VFX_DYN_PS", "T1_VFX_L_PS", "T1_VFX_PI_PS", "T1_VFX_PI_INV_PS",
    "T1_VFX_REFRACT_PS", "T2_VFX_PS", "T2_VFX_W_PS", "T2_VFX_L_PS", "T2_VFX_REFRACT_PS", "BgChara_PS",
    "BgCharaEnv_PS", "BgCharaEnv_Clip_PS", "BgChara_S_PS", "BgCharaTexSMPT_PS", "BgCharaTexFadeSMPT_PS",
    "BgCharaTexFadeSMPTColorRG_PS", "BgCharaTexFadeSMPTColorRGRim_PS", "BgCharaTexSMPT_Clip_PS",
    "BgCharaTexSMPT_S_PS", "BgCharaTexOnly_PS", "BgCharaTiny_PS", "BgCharaEmiRefract_PS", "BgCharaEmiRefractHaze_PS",
    "Tex_PS", "Tex_Mask_PS", "EdgeDetectLap_PS", "EdgeDetectAlpha_PS", "EdgeDetectColor_PS", "EdgeDetectRgb_PS",
    "EdgeDetectLapSub_PS", "EdgeDetectSubAlpha_PS", "EdgeDetectSubColor_PS", "EdgeDetectSubColorMask_PS",
    "EdgeDetectSubRgb_PS", "EdgeDetectSubColorQC_PS", "EdgeDetectSubColorQCC_PS", "EdgeDetectOnly_PS",
    "EdgeDetectBase_PS", "NineConeFilter_PS", "Velocity_PS", "DistanceVelocity_PS", "MotionBlurStretchFilter_PS",
    "MotionBlurFilter_PS", "PostFilter_PS", "AddMultiTex_PS", "GaussFilter_PS", "LuminanceFilter_PS",
    "LuminanceFilterMask_PS", "AlphaGlareFilter_PS", "AlphaGlareFilterMask_PS", "MrtGlareFilter_PS",
    "MrtGlareFilterMask_PS", "AddMrtGlareFilter_PS", "AddFilter_PS", "AddLowRez_PS", "LerpFilter_PS",
    "DepthToDofFilter_PS", "ContrastFilter_PS", "Clear_PS", "DepthToDepth_PS", "DepthToDepthPL_PS", "DepthToColor_PS",
    "GradFilterBgOnly_PS", "CompositeScene_PS", "CompositeSceneFilter_PS", "CompositeSceneDof_PS",
    "NegaposiFilter_PS", "DecalFade_PS", "DecalColorFade_PS", "Particle_T1_PS", "ParticleGlare_T1_PS",
    "ParticleDif_T1_PS", "ParticleDifGlare_T1_PS", "ParticleBlot_T1_PS", "Particle_PS", "Vfx_T1_PS", "VfxRev_T1_PS",
    "ScreenRefract_PS", "Sprite_PS", "SpriteDecal_PS", "SpriteDecalColor_PS", "SpriteDecalFade_PS",
    "SpriteFillColor_PS", "SpriteFillFade_PS", "SpriteLine_PS", "MrtSprite_PS", "MrtSpriteDecal_PS",
    "MrtSpriteDecalColor_PS", "MrtSpriteDecalFade_PS", "MrtSpriteFillColor_PS", "MrtSpriteFillFade_PS",
    "MrtSpriteLine_PS", "SpriteSceneMask_PS", "SpriteStrokeT1_PS", "SpriteStrokeT2_PS", "MrtSpriteSceneMask_PS",
    "MrtSpriteStrokeT1_PS", "MrtSpriteStrokeT2_PS", "VFX_TRC_PS", "T1_VFX_TRC_PS", "T2_VFX_TRC_PS",
    "T1_VFX_TRC_REFRACT_PS", "T2_VFX_TRC_REFRACT_PS", "I420toRGBA_PS", "T1_PS", "T1_Clip_PS", "T1_NoFog_PS",
    "T1_S_PS", "T1_Emission_PS", "T1_Emission_Clip_PS", "T1_Emission_S_PS", "T1_Emission_NoFog_PS",
    "T1_C_Emission_PS", "T1_C_Emission_S_PS", "T1_C_Emission_NoFog_PS", "T1_SmallScene_PS", "T1_C_PS", "T1_C_Clip_PS",
    "T1_C_NoFog_PS", "T1_C_S_PS", "T1_C_L_SM_PS", "T1_C_L_SM_Halo_PS", "T1_C_L_SM_S_PS", "T1_C_L_SMCA_S_PS",
    "T1_C_L_PT_PS", "T1_C_L_EmiRefract_PS", "T1_C_SM_DYN_PS", "T1_C_SM_DYN_S_PS", "T1_C_PT_DYN_PS",
    "T1_C_PT_DYN_S_PS", "T1_L_SM_PS", "T1_L_SM_S_PS", "T1_L_PT_PS", "T1_ScrollShimmer_PS", "T1_C_ScrollShimmer_PS",
    "T1_L_ScrollBlurFade_PS", "T1_L_ScrollBlurFadePixel_PS", "T1_DYN_PS", "T1_SM_DYN_PS", "T1_SM_DYN_S_PS",
    "T1_SM_DYN_MTN_PS", "T1_PT_DYN_PS", "T1_PT_DYN_S_PS", "VdotN_ALPHA_PS", "T1_BUMP_SM_PS", "T1_BUMP_PT_PS",
    "T1_BUMP_SM_DYN_PS", "T1_BUMP_SM_DYN_S_PS", "T1_BUMP_SM_DYN_MTN_PS", "T1_BUMP_PT_DYN_PS", "T2_BUMP_PS",
    "T2_BUMP_S_PS", "T2_BUMP_SM_PS", "T2_BUMP_SM_S_PS", "T2_BUMP_W_PS", "T2_PS", "T2_S_PS", "T2_C_PS", "T2_C_S_PS",
    "T2_C_L_PS", "T2_C_L_SM_PS", "T2_C_L_S_PS", "T2_C_L_SM_S_PS", "T2_C_DYN_PS", "T2_C_DYN_S_PS", "T2_C_Blend_PS",
    "T2_C_Blend_NoFog_PS", "T2_C_Blend_Emission_PS", "T2_C_Blend_EmiEnv_PS", "T2_L_PS", "T2_L_SM_PS", "T2_L_S_PS",
    "T2_L_SM_S_PS", "T2_DYN_PS", "T2_DYN_S_PS", "T2_C_L_Blend_PS", "T2_C_L_Blend_SpcCol_PS",
    "T2_C_L_Blend_SpcCol_S_PS", "T2_C_L_Blend_S_PS", "T2_C_DYN_Blend_PS", "T2_C_DYN_Blend_Halo_PS",
    "T2_C_MTN_Blend_PS", "T2_C_DYN_MTN_Blend_PS", "T2_C_DYN_Blend_S_PS", "T2_C_DYN_MTN_Blend_S_PS",
    "T2_C_MTN_Blend_S_PS", "T2_C_L_STICKER_PS", "T2_C_L_STICKER_S_PS", "T2_C_L_STICKER_ADD_PS", "T2_BUMP_DYN_PS",
    "T2_BUMP_DYN_S_PS", "T2_BUMP_SM_DYN_PS", "T2_BUMP_SM_DYN_S_PS", "T2_ENVMAP_PS", "T2_ENVMAP_S_PS", "T3_BM_PS",
    "T3_BM_S_PS", "T3_BM_L_PS", "T3_BM_LS_PS", "T3_BM_BUMP_PS", "T3_BM_BUMP_S_PS", "T3_BM_BUMP_SM_PS",
    "T3_BM_BUMP_SM_S_PS", "T3_BM_BUMP_SM_DYN_PS", "T3_BM_BUMP_SM_DYN_S_PS", "T3_BM_Emission_S_PS",
    "T3_BM_Emission_NoFog_PS", "T3_MB_PS", "T3_MB_L_PS", "T3_C_L_Blend_PS", "T3_C_L_Blend_Halo_PS",
    "T3_C_L_Blend_S_PS", "T3_C_L_Alpha_PS", "T3_C_L_Alpha_S_PS", "T3_C_L_STICKER_PS", "T3_C_L_STICKER_S_PS",
    "LIGHT_RAY_DYN_S_PS", "Glass_PS", "Glass_TransTex_PS", "PlaneReflect_PS", "PlaneRefract_PS", "PlaneReflect_BM_PS",
    "PlaneReflect_BM_S_PS", "PlaneReflectRefract_BM_PS", "NeonVertexColor_PS",
};
static_assert(std::size(kManifestPixelShaders) == 309);

// The table's techniques; the registry appends the 429th, ">", itself.
const char* const kManifestTechniques[] = {
    "SimpleDif", "SimpleDif_W", "SimpleDifColor_W", "VdotN", "VdotN_W", "White", "Black", "Red", "Green", "Blue",
    "Depth", "VertexColor", "VertexColor_W", "VertexAlpha", "Normal", "Normal_W", "Tangent", "Tangent_W", "Binormal",
    "Binormal_W", "EnvelopIndex_W", "EnvelopWeight_W", "Sampler0", "Sampler0_W", "SamplerAlpha0", "SamplerAlpha0_W",
    "Sampler1", "Sampler1_W", "SamplerAlpha1", "SamplerAlpha1_W", "Sampler2", "Sampler2_W", "SamplerAlpha2",
    "SamplerAlpha2_W", "Sampler3", "Sampler3_W", "SamplerAlpha3", "SamplerAlpha3_W", "SamplerRed0", "SamplerRed1",
    "SamplerRed2", "SamplerRed3", "SamplerGreen0", "SamplerGreen1", "SamplerGreen2", "SamplerGreen3", "SamplerBlue0",
    "SamplerBlue1", "SamplerBlue2", "SamplerBlue3", "Color", "Color_W", "Decal", "Decal_W", "DecalAlpha",
    "DecalAlpha_W", "DecalColor", "DecalColor_W", "ScreenDecalColor", "DecalColorFix", "SamplerDepth", "R001G001B001",
    "R001G001B001_W", "R001G000B000", "R001G000B000_W", "R000G001B000", "R000G001B000_W", "R000G000B001",
    "R000G000B001_W", "Emission_W", "Tex_W", "Tex_Mask_W", "Dif_W", "Spc_W", "SpcRGBxA_W", "SpcMask_W", "SpcBrush_W",
    "SpcBrushSSS_W", "SpcBrushRGBxA_W", "SpcRimBrushSSS_W", "SpcEye_W", "SpcEyeEnv_W", "SpcEyeEnvSSS_W", "SpcEye2_W",
    "SpcEnv_W", "SpcEnvAlpha_W", "SpcEnvLDR_W", "SpcBrushEnvHalo_W", "SpcBrushSphHalo_W", "SpcBump_UV2_W",
    "SpcBump_UV1_W", "SpcBump_UV1_W_S", "SpcBumpWhite_UV1_W", "SpcBumpHL_UV1_W", "SpcBumpNoRim_UV1_W",
    "SpcBumpFade_UV1_W", "SpcBumpSSS_UV1_W", "SpcBumpBrush_UV1_W", "SpcBumpBrushCxA_UV1_W",
    "SpcBumpBrushSssCxA_UV1_W", "SpcBumpBrushRGBxA_UV1_W", "SpcBumpBrushSssRGBxA_UV1_W", "SpcBumpBrushHalo_UV1_W",
    "SpcBumpBrushSphHalo_UV1_W", "SpcBumpBrushSphEnvHalo_UV1_W", "SpcBumpScrBrushSph_UV1_W", "SpcBumpBrushSSS_UV1_W",
    "SpcNonBumpBrushSSS_UV1_W", "BgChara_W", "BgCharaEnv_W", "BgCharaEnv_W_Clip", "BgChara_W_S", "BgCharaTexSMPT_W",
    "BgCharaTexFadeSMPT_W", "BgCharaTexFadeSMPTColorRG_W", "BgCharaTexFadeSMPTColorRGRim_W", "BgCharaTexSMPT_W_Clip",
    "BgCharaTexSMPT_W_S", "BgCharaTexOnly", "BgCharaTexOnly_W", "BgCharaTiny", "BgCharaTiny_W", "BgCharaEmiRefract_W",
    "BgCharaEmiRefractHaze_W", "ShadowModel", "ShadowModelAlphaKill", "ShadowModel_W", "ShadowModelAlphaKill_W",
    "Position_W", "Black_W", "ProjModel", "ProjModel_W", "ProjModelAlphaKill", "ProjModelAlphaKill_W",
    "ProjModelColor", "ProjModelColor_W", "ProjModelAlphaOnly", "ProjModelAlphaOnly_W", "WhiteCastShadow",
    "WhiteCastProjShadow", "VdotN_Alpha", "T1", "T1_W", "T1_Clip", "T1_W_Clip", "T1_NoFog", "T1_Scroll",
    "T1_ScrollShimmer", "T1_C_ScrollShimmer", "T1_L_ScrollBlurFade", "T1_L_ScrollBlurFadePixel", "T1_S",
    "T1_Emission", "T1_Emission_Clip", "T1_Emission_S", "T1_Emission_NoFog", "T1_Emission_W", "T1_C_Emission",
    "T1_C_Emission_S", "T1_C_Emission_NoFog", "T1_SmallScene", "T1_SmallSceneOffset", "T1_Scroll_Emission",
    "T1_Scroll_Emission_NoFog", "T1_C_Scroll_Emission", "T1_C_Scroll_Emission_W", "T1_TexPatternAnim",
    "T1_TexPatternAnim_NoFog", "T1_TexPatternAnim_Emission", "T1_TexPatternAnim_Emi_NoFog", "T1_TexPatternAnim2D",
    "T1_TexPatternAnim2D_NoFog", "T1_TexPatternAnim2D_Emission", "T1_TexPatternAnim2D_Emi_NoFog", "T1_C", "T1_C_Clip",
    "T1_C_NoFog", "T1_C_S", "T1_C_Scroll", "T1_C_Scroll_S", "T1_C_Scroll_NoFog", "T1_C_L_SM", "T1_C_L_SM_Halo",
    "T1_C_L_SM_W", "T1_C_L_SM_S", "T1_C_L_SMCA_S", "T1_C_L_PT", "T1_C_L_EmiRefract", "T1_C_L_Scroll_EmiRefract",
    "T1_C_SM_DYN", "T1_C_SM_DYN_S", "T1_C_PT_DYN", "T1_C_PT_DYN_S", "T1_C_W", "T1_C_W_S", "T1_C_MTN",
    "T1_C_MTN_NoFog", "T1_L_PT", "T1_L_SM", "T1_L_SM_S", "T1_DYN", "T1_PT_DYN", "T1_PT_DYN_S", "T1_SM_DYN",
    "T1_SM_DYN_S", "T1_SM_DYN_S_NoAmb", "T1_SM_DYN_MTN", "T1_BUMP_PT", "T1_BUMP_SM", "T1_BUMP_PT_DYN",
    "T1_BUMP_SM_DYN", "T1_BUMP_SM_DYN_S", "T1_BUMP_SM_DYN_MTN", "T2", "T2_S", "T2_C", "T2_C_S", "T2_C_L", "T2_C_L_S",
    "T2_C_L_SM", "T2_C_L_SM_S", "T2_C_DYN", "T2_C_DYN_S", "T2_L", "T2_LS", "T2_L_SM", "T2_L_SM_S", "T2_DYN",
    "T2_DYN_S", "T2_BUMP", "T2_BUMP_S", "T2_BUMP_DYN", "T2_BUMP_DYN_S", "T2_BUMP_W", "T2_BUMP_SM", "T2_BUMP_SM_DYN",
    "T2_BUMP_SM_DYN_S", "T2_MUV_BUMP_SM", "T2_MUV_BUMP_SM_S", "T2_MUV_BUMP_SM_DYN", "T2_MUV", "T2_MUV_BUMP",
    "T2_MUV_BUMP_S", "T2_MUV_C", "T2_MUV_C_L", "T2_MUV_C_L_S", "T2_MUV_C_L_SM", "T2_MUV_C_L_SM_S", "T2_MUV_C_DYN",
    "T2_MUV_C_Scroll", "T2_MUV_C_Scroll_Emission", "T2_MUV_C_Scroll_NoFog", "T2_MUV_C_SphScroll_EmiEnv", "T2_MUV_L",
    "T2_MUV_L_S", "T2_MUV_L_SM", "T2_MUV_L_SM_S", "T2_MUV_DYN", "T2_MUV_BUMP_DYN", "T2_MUV_SM_BLEND",
    "T2_MUV_SM_BLEND_SPCCOL", "T2_MUV_SM_BLEND_SPCCOL_S", "T2_MUV_SM_BLEND_S", "T2_MUV_SM_BLEND_DYN",
    "T2_MUV_SM_BLEND_DYN_S", "T2_MUV_SM_BLEND_MTN", "T2_MUV_SM_BLEND_MTN_S", "T2_MUV_SM_BLEND_DYN_MTN",
    "T2_MUV_SM_BLEND_DYN_MTN_S", "T2_MUV_SM_BLEND_DYN_Halo", "T2_MUV_STICKER", "T2_MUV_STICKER_Scroll",
    "T2_MUV_STICKER_ADD_Scroll", "T2_SUV_SM_BLEND", "T2_SUV_SM_BLEND_SPCCOL", "T2_SUV_SM_BLEND_SPCCOL_S",
    "T2_SUV_SM_BLEND_S", "T2_SUV_SM_BLEND_DYN", "T2_SUV_SM_BLEND_DYN_S", "T2_SUV_SM_BLEND_MTN",
    "T2_SUV_SM_BLEND_DYN_MTN", "T2_SUV_SM_BLEND_DYN_MTN_S", "T2_SUV_STICKER", "T2_ENVMAP", "T2_ENVMAP_S", "T3_BM",
    "T3_BM_S", "T3_BM_L", "T3_BM_BUMP", "T3_BM_BUMP_S", "T3_BM_BUMP_SM", "T3_BM_BUMP_SM_S", "T3_BM_BUMP_SM_DYN",
    "T3_BM_BUMP_SM_DYN_S", "T3_SUV_BUMP_SM", "T3_SUV_BUMP_SM_S", "T3_MB", "T3_MB_L", "T3_SUV", "T3_SUV_S", "T3_SUV_L",
    "T3_SUV_LS", "T3_SUV_BUMP", "T3_SUV_BUMP_S", "T3_SUV_Emission_S", "T3_SUV_Emission_NoFog", "T3_MUV_SM_BLEND",
    "T3_MUV_SM_BLEND_MTN", "T3_MUV_SM_BLEND_Halo", "T3_MUV_SM_BLEND_S", "T3_MUV_SM_BLEND_MTN_S", "T3_MUV_BLEND",
    "T3_MUV_BLEND_S", "T3_MUV_STICKER", "T3_SUV_SM_BLEND", "T3_SUV_SM_BLEND_S", "T3_SUV_STICKER", "T1_VFX",
    "T1_VFX_CLAMP", "T1_VFX_MTN", "T1_VFX_MTN_FC", "T1_VFX_MTN_DYN", "T1_VFX_MTN_L", "T1_VFX_W", "T1_VFX_MTN_W",
    "T1_VFX_PI", "T1_VFX_MTN_PI", "T1_VFX_PII_W", "T1_VFX_MTN_PII_W", "T1_VFX_MTN_REFRACT", "T2_VFX", "T2_VFX_MTN",
    "T2_VFX_MTN_L", "T2_VFX_W", "T2_VFX_MTN_W", "T2_VFX_MTN_REFRACT", "LIGHT_RAY_DYN_S", "GLASS", "GLASS_TransTex",
    "DecalFade", "DecalColorFade", "PlaneReflect", "PlaneRefract", "PlaneReflect_BM", "PlaneReflect_BM_S",
    "PlaneReflectRefract_BM", "ParticleDifDecal", "ParticleDifDecalGlare", "ParticleDifColor", "ParticleDecal",
    "ParticleBlotDecal", "ParticleColor", "VfxDecalColor", "VfxDecalColorFix", "Vfx2D", "VfxSceneRev",
    "ScreenRefract", "NeonVertexColor", "Sprite", "SpriteDecal", "SpriteDecalColor", "SpriteDecalFade",
    "SpriteFillColor", "SpriteFillFade", "SpriteLine", "SpriteSceneMask", "SpriteStrokeT1", "SpriteStrokeT2",
    "MrtSprite", "MrtSpriteDecal", "MrtSpriteDecalColor", "MrtSpriteDecalFade", "MrtSpriteFillColor",
    "MrtSpriteFillFade", "MrtSpriteLine", "MrtSpriteSceneMask", "MrtSpriteStrokeT1", "MrtSpriteStrokeT2", "VFX_TRC_I",
    "T1_VFX_TRC_I", "T2_VFX_TRC_I", "T1_VFX_TRC_RI", "T2_VFX_TRC_RI", "ScreenMovie", "EdgeDetectLap",
    "EdgeDetectAlpha", "EdgeDetectColor", "EdgeDetectRgb", "EdgeDetectLapSub", "EdgeDetectSubAlpha",
    "EdgeDetectSubColor", "EdgeDetectSubColorMask", "EdgeDetectSubRgb", "EdgeDetectQC", "EdgeDetectQCC",
    "EdgeDetectOnly", "EdgeDetectBase", "NineConeFilter", "VelocityStretch_W", "Velocity_W", "NonVelocity_W",
    "DistanceVelocity", "MotionBlurStretchFilter", "MotionBlurFilter", "PostFilterSampler0", "GaussFilter", "AddTex",
    "AddMultiTex", "LuminanceFilter", "LuminanceFilterMask", "AlphaGlareFilter", "AlphaGlareFilterMask",
    "MrtGlareFilter", "MrtGlareFilterMask", "AddMrtGlareFilter", "AddLowRez", "LerpFilter", "DepthToDofFilter",
    "ContrastFilter", "Clear", "DepthToDepth", "DepthToDepthPL", "DepthToColor", "GradFilterBgOnly", "CompositeScene",
    "CompositeSceneFilter", "CompositeSceneDof", "Negaposi",
};
static_assert(std::size(kManifestTechniques) == 428);

// The lines given whole; every other line is made by the rule in the header.
struct ManifestFixedLine {
    const char* name;
    const char* line;
};
const ManifestFixedLine kManifestFixedLines[] = {
    {"SimpleDif", "SimpleDif SimpleDif_VS\tSimpleDif_PS\t/MtxP WVP\t/GblP LightVec0_VS"},
    {"White", "White Position_VS\tWhite_PS\t/MtxP WVP"},
    {"Spc_W", "Spc_W Spc_W_VS Spc_PS\t/MtxP WVP\t/GblP AmbOclColor EyePos_VS FadeColor LightVec0_PS LightVec0_VS "
              "LightVec1_PS LightVec1_VS LightVec2_VS LightVec3_VS RimLight_PS SkinningEnable\t/VsP MatAmb_VS "
              "MatDif0_VS MatDif1_VS MatDif2_VS MatDif3_VS\t/PsP MatSpc0_PS MatSpc1_PS Spc_PS"},
};

bool ManifestHas(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}


// What each default program names: its vertex constants, pixel constants and pixel resources
// (textures, then samplers of the same count).
struct DefaultProgramNames {
    std::vector<const char*> vertexConstants;
    std::vector<const char*> pixelConstants;
    std::vector<const char*> textures;
    uint32_t textureDimension;
};

const DefaultProgramNames& DefaultProgramNamesOf(int32_t slot) {
    static const DefaultProgramNames kNames[] = {
        {{"matWVP"}, {}, {}, 0},
        {{"matWVP"}, {}, {"tex"}, 4},
        {{"matWVP"}, {}, {"tex"}, 4},
        {{"mtx_wvp", "mtx_world", "light_dir"}, {"mat_diffuse", "mat_ambient", "light_color"}, {}, 0},
        {{"mat_2d"}, {"mask_color"}, {"tex"}, 4},
        {{"mat_2d", "cube_rotation"}, {"mask_color"}, {"tex_cube"}, 9},
        {{"mat_2d"}, {}, {"tex_y", "tex_u", "tex_v"}, 4},
        {{"matWVP"}, {"Gamma"}, {"tex"}, 4},
        {{}, {"ClearColor"}, {}, 0},
    };
    return kNames[slot];
}

Platform::Gpu::ConstantBufferInfo DefaultProgramConstants(const std::vector<const char*>& names) {
    Platform::Gpu::ConstantBufferInfo buffer;
    buffer.name = "$Globals";
    for (const char* name : names) {
        Platform::Gpu::ShaderVariable variable;
        variable.name = name;
        variable.startOffset = buffer.size;
        // The matrices take four registers, every other value one.
        const std::string text = name;
        const bool matrix = text == "matWVP" || text == "mat_2d" || text == "mtx_wvp" || text == "mtx_world";
        variable.size = matrix ? 64u : 16u;
        buffer.variables.push_back(variable);
        buffer.size += variable.size;
    }
    return buffer;
}

std::vector<uint8_t> DefaultProgramBlob(int32_t slot, bool pixel) {
    const DefaultProgramNames& names = DefaultProgramNamesOf(slot);
    Platform::Gpu::ShaderBlobDesc desc;
    desc.stage = pixel ? Platform::Gpu::ShaderStage::Pixel : Platform::Gpu::ShaderStage::Vertex;
    if (!pixel) {
        uint32_t count = 0;
        const Vantor::VertexElement* elements = Vantor::DefaultShaderSet::SlotElements(slot, &count);
        for (uint32_t i = 0; i < count; ++i) {
            Platform::Gpu::SignatureParameter input;
            input.semanticName = Vantor::VertexSemanticName(elements[i].semanticKind);
            input.semanticIndex = static_cast<uint32_t>(elements[i].semanticIndex);
            input.registerIndex = i;
            desc.inputs.push_back(input);
        }
    }
    const std::vector<const char*>& constants = pixel ? names.pixelConstants : names.vertexConstants;
    if (!constants.empty()) {
        desc.constantBuffers.push_back(DefaultProgramConstants(constants));
    }
    if (pixel) {
        for (size_t i = 0; i < names.textures.size(); ++i) {
            Platform::Gpu::BoundResource texture;
            texture.name = names.textures[i];
            texture.type = Platform::Gpu::ShaderInputType::Texture;
            texture.bindPoint = static_cast<uint32_t>(i);
            texture.dimension = names.textureDimension;
            desc.boundResources.push_back(texture);
            Platform::Gpu::BoundResource sampler;
            sampler.name = std::string(names.textures[i]) + "_sampler";
            sampler.type = Platform::Gpu::ShaderInputType::Sampler;
            sampler.bindPoint = static_cast<uint32_t>(i);
            desc.boundResources.push_back(sampler);
        }
    }
    const std::string name = Vantor::DefaultShaderSet::ShaderName(slot, pixel);
    desc.code.assign(name.begin(), name.end());
    return Platform::Gpu::BuildShaderBlob(desc);
}

} // namespace

std::vector<uint8_t> BuiltInShaderBlob(Platform::Gpu::ShaderStage stage, const std::string& name) {
    Platform::Gpu::ShaderBlobDesc desc;
    desc.stage = stage;
    Platform::Gpu::SignatureParameter position;
    position.semanticName = "POSITION";
    desc.inputs.push_back(position);
    if (stage == Platform::Gpu::ShaderStage::Vertex) {
        Platform::Gpu::SignatureParameter uv;
        uv.semanticName = "TEXCOORD";
        desc.inputs.push_back(uv);
    }
    desc.code.assign(name.begin(), name.end());
    return Platform::Gpu::BuildShaderBlob(desc);
}

std::vector<uint8_t> BuildDefaultShaderPackage() {
    std::vector<EmbEntry> shaders;
    for (int32_t slot = 0; slot < Vantor::DefaultShaderSet::kFilledSlots; ++slot) {
        for (bool pixel : {false, true}) {
            shaders.push_back({Vantor::DefaultShaderSet::ShaderName(slot, pixel), DefaultProgramBlob(slot, pixel)});
        }
    }
    return BuildEmbContainer(shaders, true);
}

std::vector<std::string> BuiltInVertexShaderNames() {
    return std::vector<std::string>(std::begin(kManifestVertexShaders), std::end(kManifestVertexShaders));
}

std::vector<std::string> BuiltInPixelShaderNames() {
    return std::vector<std::string>(std::begin(kManifestPixelShaders), std::end(kManifestPixelShaders));
}

std::vector<std::string> BuiltInTechniqueLines() {
    const std::vector<std::string> vertex = BuiltInVertexShaderNames();
    const std::vector<std::string> pixel = BuiltInPixelShaderNames();
    std::vector<std::string> lines;
    for (const char* name : kManifestTechniques) {
        const std::string technique = name;
        const auto fixed = std::find_if(std::begin(kManifestFixedLines), std::end(kManifestFixedLines),
                                        [&](const ManifestFixedLine& row) { return technique == row.name; });
        if (fixed != std::end(kManifestFixedLines)) {
            lines.emplace_back(fixed->line);
            continue;
        }
        const std::string vs = ManifestHas(vertex, technique + "_VS") ? technique + "_VS" : "Position_VS";
        const std::string ps = ManifestHas(pixel, technique + "_PS") ? technique + "_PS" : "White_PS";
        lines.push_back(technique + " " + vs + "\t" + ps + "\t/MtxP WVP");
    }
    return lines;
}

bool WriteBuiltInShaderData(const std::filesystem::path& root, std::string* error) {
    std::vector<EmbEntry> vertex;
    for (const std::string& name : BuiltInVertexShaderNames()) {
        vertex.push_back({name, BuiltInShaderBlob(Platform::Gpu::ShaderStage::Vertex, name)});
    }
    std::vector<EmbEntry> pixel;
    for (const std::string& name : BuiltInPixelShaderNames()) {
        pixel.push_back({name, BuiltInShaderBlob(Platform::Gpu::ShaderStage::Pixel, name)});
    }
    return WriteBinaryFile(root / kBuiltInVertexShaderFile, BuildEmbContainer(vertex, true), error) &&
           WriteBinaryFile(root / kBuiltInPixelShaderFile, BuildEmbContainer(pixel, true), error) &&
           WriteBinaryFile(root / kBuiltInTechniqueFile, BuildTechniqueTable(BuiltInTechniqueLines()), error) &&
           WriteBinaryFile(root / kDefaultShaderFile, BuildDefaultShaderPackage(), error);
}

} // namespace Velk::Tools
