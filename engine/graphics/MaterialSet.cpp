#include "engine/graphics/MaterialSet.h"

#include "engine/core/ImageBytes.h"
#include "engine/core/Log.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSetImage.h"
#include "engine/graphics/MaterialSetRegistry.h"
#include "engine/graphics/MaterialVariantCache.h"
#include "engine/graphics/ParamNameInfo.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/TechniqueRegistry.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <new>

namespace Vantor {

namespace {

std::atomic<MaterialSet*> g_default{nullptr};

constexpr const char* kMaterialRenderStateNames[Material::kRenderStateNameCount] = {
    "BackFace",       "TwoSidedRender", "AlphaTest",      "AlphaBlend",     "AlphaBlendType", "ZTestMask",
    "ZWriteMask",     "Glare",          "NoEdge",         "Shimmer",        "Blur",           "LowRez",
    "LowRezSmoke",    "AlphaSortMask",  "TextureFilter0", "TextureFilter1", "TextureFilter2", "TextureFilter3",
    "MipMapLod0",     "MipMapLod1",     "MipMapLod2",     "MipMapLod3",     "AnimationChannel", "Billboard",
    "BillboardType",  "CustomFlag",
};

// The switch bit of render-state names 0-13 (0: not a plain switch).
constexpr uint32_t kMaterialSwitchBits[14] = {
    MaterialFlag::kBackFace,   MaterialFlag::kTwoSidedRender, 0,
    MaterialFlag::kAlphaBlend, 0,                             MaterialFlag::kZTestMask,
    MaterialFlag::kZWriteMask, MaterialFlag::kGlare,          MaterialFlag::kNoEdge,
    MaterialFlag::kShimmer,    MaterialFlag::kBlur,           MaterialFlag::kLowRez,
    MaterialFlag::kLowRezSmoke, MaterialFlag::kAlphaSortMask,
};

// Case-insensitive equality of a record's 32-byte name field with a table name.
bool MaterialRecordNameIs(const char (&field)[32], const char* name) {
    for (size_t i = 0; i < sizeof(field); ++i) {
        if (std::tolower(static_cast<unsigned char>(field[i])) != std::tolower(static_cast<unsigned char>(name[i]))) {
            return false;
        }
        if (name[i] == '\0') {
            return true;
        }
    }
    return false;
}

void CopyMaterialName(char (&destination)[Material::kNameLength], const char* source) {
    std::memset(destination, 0, sizeof(destination));
    if (source != nullptr) {
        std::strncpy(destination, source, Material::kNameLength - 1);
    }
}

// Blend words of blend types 0-2, without and with the low-resolution buckets.
constexpr uint32_t kMaterialBlendWords[2][3] = {
    {0x06250625u, 0x02250225u, 0x02650265u},
    {0x06210625u, 0x02210225u, 0x02650265u},
};
constexpr uint32_t kMaterialBlendRestore = 0x01220122u;

// Feature bits of the view settings that materials read.
constexpr uint32_t kMaterialFarFirstKeys = 0x4;
constexpr uint32_t kMaterialExtraState = 0x40;
constexpr uint32_t kMaterialPostEffectBuckets = 0x80;
constexpr uint32_t kMaterialAlphaFeature = 0x100;
constexpr uint32_t kMaterialSinglePassBlend = 0x400;

// Write masks of colour target 1 that shimmer and the low-resolution or depth-fade draws ask for.
constexpr uint32_t kMaterialShimmerMode = 8;
constexpr uint32_t kMaterialFadeMode = 7;

// Whether a material's switches ask for the fade write mask (given the context's depth fade).
bool MaterialUsesFadeMode(const MaterialRenderState& state, int32_t depthFade) {
    const bool lowRez = (state.flags & (MaterialFlag::kLowRez | MaterialFlag::kLowRezSmoke)) != 0;
    return lowRez ? state.blendType != 0 : (state.flags & MaterialFlag::kZWriteMask) != 0 && depthFade != 0;
}

} // namespace

Material::Material() = default;

Material::~Material() {
    params.Clear();
    for (auto& stage : m_stageCallbacks) {
        stage.clear();
    }
}

int32_t Material::InitByName(const char* materialName, const char* technique, int32_t index) {
    return InitByName(materialName, technique, index, TechniqueRegistry::GetInstance());
}

int32_t Material::InitByName(const char* materialName, const char* technique, int32_t index,
                             const TechniqueRegistry& registry) {
    materialIndex = index;
    variantFlag = 0;
    variantKind = 0;
    std::memset(variantKey, 0, sizeof(variantKey));
    CopyMaterialName(name, materialName);
    CopyMaterialName(techniqueName, technique);
    const int32_t found = registry.Find(techniqueName);
    const Technique* entry = registry.GetTechnique(found);
    if (entry == nullptr) {
        return -3;
    }
    techniqueIndex = found;
    m_registry = &registry;
    std::memcpy(masks, entry->masks, sizeof(masks));
    params.Build(masks);
    return 0;
}

int32_t Material::InitFromVariant(const char* materialName, uint32_t kind, const void* data, uint32_t size,
                                  int32_t index, const TechniqueRegistry& registry) {
    const MaterialVariant* variant =
        MaterialVariantCache::GetInstance().Find(kind, data, static_cast<int32_t>(size));
    if (variant == nullptr) {
        return -3;
    }
    char technique[kNameLength] = {};
    std::memcpy(technique, variant->technique, kNameLength - 1);
    const int32_t result = InitByName(materialName, technique, index, registry);
    if (result != 0) {
        return result;
    }
    variantFlag = 1;
    variantKind = static_cast<int32_t>(kind);
    std::memcpy(variantKey, variant->key, sizeof(variantKey));
    return 0;
}

int32_t Material::InitFromRecord(const uint8_t* record, const uint8_t* variantTable, int32_t index,
                                 const TechniqueRegistry& registry) {
    const char* recordName = reinterpret_cast<const char*>(record);
    int16_t variantIndex = -1;
    uint16_t parameterCount = 0;
    std::memcpy(&variantIndex, record + MaterialSetImage::kRecordVariantIndex, 2);
    std::memcpy(&parameterCount, record + MaterialSetImage::kRecordParameterCount, 2);
    int32_t result = -3;
    uint32_t entryOffset = 0;
    uint16_t entryCount = 0;
    if (variantTable != nullptr) {
        std::memcpy(&entryCount, variantTable, 2);
        if (variantIndex >= 0 && variantIndex < entryCount) {
            std::memcpy(&entryOffset, variantTable + MaterialSetImage::kVariantEntries + 4 * variantIndex, 4);
        }
    }
    if (entryOffset != 0) {
        const uint8_t* entry = variantTable + entryOffset;
        uint32_t kind = 0;
        uint32_t dataSize = 0;
        uint32_t dataOffset = 0;
        std::memcpy(&kind, entry + MaterialSetImage::kVariantEntryKind, 4);
        std::memcpy(&dataSize, entry + MaterialSetImage::kVariantEntryDataSize, 4);
        std::memcpy(&dataOffset, entry + MaterialSetImage::kVariantEntryData, 4);
        result = InitFromVariant(recordName, kind, entry + dataOffset, dataSize, index, registry);
    } else {
        result = InitByName(recordName, reinterpret_cast<const char*>(record + MaterialSetImage::kRecordTechnique),
                            index, registry);
    }
    if (result != 0) {
        return InitByName(recordName, "White", 0, registry);
    }
    for (uint32_t i = 0; i < parameterCount; ++i) {
        ParamRecord parameter;
        std::memcpy(&parameter, record + MaterialSetImage::kRecordHeaderBytes + MaterialSetImage::kParameterBytes * i,
                    sizeof(parameter));
        SetParameter(parameter);
    }
    return 0;
}

void Material::SetParameter(const ParamRecord& record) {
    if (record.kind == 0) {
        const int32_t channel = FindParamChannel(record.name);
        if (channel < 0) {
            return;
        }
        uint32_t value = record.value;
        if (record.valueType == ParamValueType::kInteger) {
            const float converted = static_cast<float>(static_cast<int32_t>(record.value));
            std::memcpy(&value, &converted, sizeof(value));
        }
        params.SetValue(channel, &value, 1);
        return;
    }
    if (record.kind != 1) {
        return;
    }
    int32_t row = 0;
    while (row < kRenderStateNameCount && !MaterialRecordNameIs(record.name, kMaterialRenderStateNames[row])) {
        ++row;
    }
    MaterialRenderState& state = renderState;
    const uint32_t value = record.value;
    if (row < 14 && kMaterialSwitchBits[row] != 0) {
        state.flags = value != 0 ? state.flags | kMaterialSwitchBits[row] : state.flags & ~kMaterialSwitchBits[row];
    } else if (row == 2) {
        state.flags |= MaterialFlag::kAlphaTest;
        state.alphaReference = static_cast<uint8_t>(value);
    } else if (row == 4) {
        state.blendType = static_cast<uint8_t>(value);
    } else if (row >= 14 && row <= 17) {
        const int32_t n = row - 14;
        const uint16_t bit = static_cast<uint16_t>(1u << n);
        if ((state.filterMask & bit) == 0) {
            state.filterMask = static_cast<uint16_t>(state.filterMask | bit);
            ++state.changeCounter;
        }
        if (state.filters[n] != static_cast<uint8_t>(value)) {
            state.filters[n] = static_cast<uint8_t>(value);
            ++state.changeCounter;
        }
    } else if (row >= 18 && row <= 21) {
        const int32_t n = row - 18;
        float lod = static_cast<float>(static_cast<int32_t>(value));
        if (record.valueType == ParamValueType::kFloat) {
            std::memcpy(&lod, &value, sizeof(lod));
        }
        if ((state.mipLodMask & (1u << n)) == 0) {
            state.mipLodMask |= 1u << n;
            ++state.changeCounter;
        }
        if (state.mipLods[n] != lod) {
            state.mipLods[n] = lod;
            ++state.changeCounter;
        }
    } else if (row == 22) {
        state.animationChannel = value;
    } else if (row == 23) {
        state.flags = value != 0 ? state.flags | MaterialFlag::kBillboard : state.flags & ~MaterialFlag::kBillboard;
    } else if (row == 24) {
        state.billboardType = static_cast<uint8_t>(value);
    } else if (row == 25) {
        state.customFlag = value;
    }
}

void Material::Apply(Kestra::EmDrawContext& context) const {
    if (!context.commandContext.HasWriter()) {
        return;
    }
    if (m_registry != nullptr) {
        m_registry->Bind(context, techniqueIndex);
    }
    params.Apply(context);
}

float Material::ViewDepth(Kestra::EmDrawContext& context, const float* point, const MaterialSkinning* skinning) {
    const Matrix44& m = context.viewState.GetWorldView();
    float p[4] = {point[0], point[1], point[2], 1.0f};
    if (skinning != nullptr && skinning->matrices != nullptr && context.viewState.skinningFlag != 0 &&
        skinning->paletteNode >= 0 && static_cast<uint32_t>(skinning->paletteNode) < skinning->matrixCount) {
        // Rows 0-2 of the kept (transposed) matrix are the columns of the skinning matrix; its
        // fourth column is (0, 0, 0, 1).
        const Matrix44& t = skinning->matrices[skinning->paletteNode];
        float skinned[4];
        for (int c = 0; c < 3; ++c) {
            skinned[c] = p[0] * t.m[c][0] + p[1] * t.m[c][1] + p[2] * t.m[c][2] + t.m[c][3];
        }
        skinned[3] = 1.0f;
        std::memcpy(p, skinned, sizeof(p));
    }
    return p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + p[3] * m.m[3][2];
}

uint32_t Material::SelectPass(Kestra::EmDrawContext& context, const float* point, const MaterialSkinning* skinning) {
    RenderCommandContext& commands = context.commandContext;
    const RenderCommandContext::State& current = commands.GetState();
    const uint32_t passClass = current.group;
    if (passClass != 0 && passClass != 2 && passClass != 6 && passClass != 7 && passClass != 8) {
        return 0;
    }
    const uint32_t features = context.viewSettings.flags;
    const uint32_t flags = renderState.flags;
    const auto bucketEntry = [&](int32_t entry) {
        const int32_t bucket = context.bucketTable[static_cast<size_t>(entry)];
        if (bucket >= 0) {
            commands.SetLayer(static_cast<uint32_t>(bucket));
        }
    };
    if ((flags & 0x1F00u) != 0 || renderState.animationChannel != 0) {
        if ((features & kMaterialPostEffectBuckets) != 0) {
            if ((flags & MaterialFlag::kBlur) != 0) {
                bucketEntry(36);
            } else if ((flags & MaterialFlag::kLowRez) != 0) {
                bucketEntry(37);
            } else if ((flags & MaterialFlag::kLowRezSmoke) != 0) {
                bucketEntry(38);
            } else if ((flags & (MaterialFlag::kNoEdge | MaterialFlag::kShimmer)) != 0) {
                bucketEntry(35);
            } else {
                for (int32_t i = 0; i < 8; ++i) {
                    if ((renderState.animationChannel & (1u << i)) != 0 && context.bucketTable[39 + i] != -1) {
                        bucketEntry(39 + i);
                        break;
                    }
                }
            }
        } else if ((flags & (MaterialFlag::kBlur | MaterialFlag::kLowRez | MaterialFlag::kLowRezSmoke)) != 0) {
            return MaterialBegin::kSkip | MaterialBegin::kSortedPass;
        }
    } else if ((flags & MaterialFlag::kAlphaBlend) != 0 && (features & 0x10u) != 0) {
        bucketEntry(34);
    }
    uint32_t result = MaterialBegin::kSortedPass;
    bool nearFirst = true;
    if ((flags & MaterialFlag::kAlphaBlend) == 0) {
        if ((flags & MaterialFlag::kAlphaTest) != 0) {
            commands.SetGroup(4);
        }
    } else if ((features & kMaterialSinglePassBlend) != 0) {
        commands.SetGroup(5);
        nearFirst = false;
        result = 0;
    } else if (renderState.blendType == 0) {
        commands.SetGroup(6);
        nearFirst = false;
    } else if (renderState.blendType == 1) {
        commands.SetGroup(7);
    } else if (renderState.blendType == 2) {
        commands.SetGroup(8);
    }
    uint32_t key = 1;
    if (point != nullptr) {
        const Matrix44& p = context.viewState.projection;
        const float n = -p.m[3][2] / p.m[2][2];
        const float f = n * p.m[2][2] / (p.m[2][2] - 1.0f);
        float key01 = -1.0f;
        if (nearFirst) {
            const float d = std::clamp(f - ViewDepth(context, point, skinning), n, f);
            key01 = (f - d) / (f - n);
        } else if ((features & kMaterialFarFirstKeys) != 0 && (flags & MaterialFlag::kAlphaSortMask) == 0) {
            const float z = std::clamp(ViewDepth(context, point, skinning), n, f);
            key01 = (f - z) / (f - n);
        }
        if (key01 >= 0.0f) {
            key = static_cast<uint32_t>(key01 * 1048573.0) + 1;
        } else if (!nearFirst && (features & kMaterialFarFirstKeys) != 0) {
            key = current.order; // the sort mask keeps the key as it is
        }
    }
    commands.SetOrder(key);
    commands.ApplyState();
    return result;
}

void Material::RestoreSort(Kestra::EmDrawContext& context) const {
    RenderCommandContext& commands = context.commandContext;
    commands.SetPass(static_cast<uint32_t>(savedSort[0]));
    commands.SetLayer(static_cast<uint32_t>(savedSort[1]));
    commands.SetGroup(static_cast<uint32_t>(savedSort[2]));
    commands.SetOrder(static_cast<uint32_t>(savedSort[3]));
}

void Material::RunStage(Kestra::EmDrawContext& context, int32_t stage) {
    for (auto& [key, callback] : m_stageCallbacks[stage]) {
        callback->Invoke(context, *this, stage);
    }
}

void Material::SetStageCallback(int32_t stage, uint64_t key, MaterialStageCallback* callback) {
    if (stage < 0 || stage > 3) {
        return;
    }
    if (callback == nullptr) {
        m_stageCallbacks[stage].erase(key);
    } else {
        m_stageCallbacks[stage][key] = callback;
    }
}

uint32_t Material::Begin(Kestra::EmDrawContext& context, const float* point, const MaterialSkinning* skinning) {
    const uint32_t flags = renderState.flags;
    if ((flags & MaterialFlag::kHidden) != 0) {
        return MaterialBegin::kSkip;
    }
    RenderCommandContext& commands = context.commandContext;
    const RenderCommandContext::State& current = commands.GetState();
    savedSort[0] = static_cast<int32_t>(current.pass);
    savedSort[1] = static_cast<int32_t>(current.layer);
    savedSort[2] = static_cast<int32_t>(current.group);
    savedSort[3] = static_cast<int32_t>(current.order);
    uint32_t result = SelectPass(context, point, skinning);
    RunStage(context, 0);
    if ((result & MaterialBegin::kSkip) != 0) {
        RestoreSort(context);
        return result;
    }
    sortedPass = (result & MaterialBegin::kSortedPass) != 0 ? 1 : 0;
    CommandWriter* writer = commands.GetWriter();
    const uint32_t features = context.viewSettings.flags;
    ViewState& view = context.viewState;
    if ((flags & MaterialFlag::kAlphaTest) != 0) {
        if ((features & kMaterialAlphaFeature) != 0 && writer != nullptr) {
            RenderPackets::WriteSetAlphaToCoverage(*writer, 1);
        }
        savedAlphaTestEnable = current.alphaTestEnabled;
        savedAlphaFunction = current.alphaTestFunction;
        savedAlphaReference = current.alphaReference;
        commands.EnableAlphaTest(1);
        commands.SetAlphaTest(7, renderState.alphaReference);
    } else {
        commands.RefreshAlphaReference();
        commands.ReapplyAlphaTest();
    }
    if (sortedPass == 0) {
        if ((flags & MaterialFlag::kAlphaBlend) != 0) {
            const int lowRez = (flags & (MaterialFlag::kLowRez | MaterialFlag::kLowRezSmoke)) != 0 ? 1 : 0;
            if (renderState.blendType <= 2) {
                commands.SetBlend(0, kMaterialBlendWords[lowRez][renderState.blendType]);
            }
        } else {
            commands.ReapplyBlend();
        }
    }
    if ((features & kMaterialExtraState) != 0) {
        commands.SetStencilTest(current.stencilTest);
        commands.ReapplyStencilFunc();
        commands.SetStencilOps(current.stencilFail, current.stencilDepthFail, current.stencilPass);
    }
    if ((flags & MaterialFlag::kBackFace) != 0) {
        savedCull = current.cullMode;
        if ((flags & MaterialFlag::kTwoSidedRender) != 0) {
            result |= MaterialBegin::kTwoSided;
        } else {
            commands.SetCullMode(0);
        }
    } else {
        commands.ReapplyCullMode();
    }
    const bool shimmer = (flags & MaterialFlag::kShimmer) != 0;
    if (shimmer) {
        savedMode = current.colourWriteMasks[1];
        commands.SetColorWriteMask(kMaterialShimmerMode);
    }
    if ((flags & (MaterialFlag::kZTestMask | MaterialFlag::kZWriteMask)) != 0) {
        savedDepthTest = current.depthTest;
        savedDepthWrite = current.depthWrite;
        commands.SetDepthState((flags & MaterialFlag::kZTestMask) == 0 ? 1 : 0,
                               (flags & MaterialFlag::kZWriteMask) == 0 ? 1 : 0);
    } else {
        commands.ReapplyDepthState();
        commands.SetColorWriteMask(current.colourWriteMasks[1]);
    }
    context.animationChannel = renderState.animationChannel;
    if ((flags & MaterialFlag::kGlare) != 0 && view.glareOutput != 0 && writer != nullptr) {
        view.SetPixelOption(1);
    }
    savedDepthFade = view.depthFadeOn;
    if (MaterialUsesFadeMode(renderState, view.depthFadeOn)) {
        // With shimmer the mask to come back to was saved above, before shimmer changed it.
        if (!shimmer) {
            savedMode = current.colourWriteMasks[1];
        }
        commands.SetColorWriteMask(kMaterialFadeMode);
    }
    if (view.depthFadeOn != 0 && writer != nullptr) {
        view.SetDepthFade(1);
    }
    if ((flags & MaterialFlag::kBillboard) != 0 && renderState.billboardType <= 1) {
        const Matrix44 world = view.world;
        float scale[3];
        for (int r = 0; r < 3; ++r) {
            scale[r] = std::sqrt(world.m[r][0] * world.m[r][0] + world.m[r][1] * world.m[r][1] +
                                 world.m[r][2] * world.m[r][2]);
        }
        Matrix44 rotation = Matrix44::Identity();
        if (renderState.billboardType == 0) {
            Matrix44::TransposeRotation(rotation, view.view);
        } else {
            const float x = view.view.m[0][0];
            const float z = view.view.m[2][0];
            constexpr float kPi = 3.14159265358979f;
            float angle;
            if (x > 0.0f) {
                angle = -std::atan(z / x);
            } else if (x == 0.0f) {
                angle = z > 0.0f ? 1.5f * kPi : 0.5f * kPi;
            } else {
                angle = kPi - std::atan(z / x);
            }
            rotation.RotateYAngle(angle);
        }
        Matrix44 billboard = Matrix44::Identity();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                billboard.m[r][c] = rotation.m[r][c] * scale[r];
            }
        }
        billboard.m[3][0] = world.m[3][0];
        billboard.m[3][1] = world.m[3][1];
        billboard.m[3][2] = world.m[3][2];
        view.world = billboard;
        view.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
        RunStage(context, 1);
        view.PushMatrix(world);
        return result;
    }
    RunStage(context, 1);
    return result;
}

void Material::End(Kestra::EmDrawContext& context) {
    const uint32_t flags = renderState.flags;
    RenderCommandContext& commands = context.commandContext;
    Matrix44 world = Matrix44::Identity();
    const bool billboard = (flags & MaterialFlag::kBillboard) != 0;
    if (billboard) {
        context.viewState.PopMatrix(&world);
    }
    RunStage(context, 2);
    CommandWriter* writer = commands.GetWriter();
    ViewState& view = context.viewState;
    if ((flags & MaterialFlag::kAlphaTest) != 0) {
        if ((context.viewSettings.flags & kMaterialAlphaFeature) != 0 && writer != nullptr) {
            RenderPackets::WriteSetAlphaToCoverage(*writer, 0);
        }
        commands.EnableAlphaTest(savedAlphaTestEnable);
        commands.SetAlphaTest(savedAlphaFunction, savedAlphaReference);
    }
    if (sortedPass == 0 && (flags & MaterialFlag::kAlphaBlend) != 0) {
        commands.SetBlend(0, kMaterialBlendRestore);
    }
    if ((flags & MaterialFlag::kBackFace) != 0) {
        commands.SetCullMode(savedCull);
    }
    if ((flags & MaterialFlag::kShimmer) != 0) {
        commands.SetColorWriteMask(savedMode);
    }
    if ((flags & (MaterialFlag::kZTestMask | MaterialFlag::kZWriteMask)) != 0) {
        commands.SetDepthState(savedDepthTest, savedDepthWrite);
    }
    if ((flags & MaterialFlag::kGlare) != 0 && view.glareOutput != 0 && writer != nullptr) {
        view.SetPixelOption(0);
    }
    if (MaterialUsesFadeMode(renderState, savedDepthFade)) {
        commands.SetColorWriteMask(savedMode);
    }
    if (savedDepthFade != 0 && writer != nullptr) {
        view.SetDepthFade(0);
    }
    if (billboard) {
        context.viewState.world = world;
        context.viewState.matrixDirty |= ViewDirty::kWorldView | ViewDirty::kWorldViewProjection;
    }
    RunStage(context, 3);
    RestoreSort(context);
}

void Material::FillSamplerDescription(SamplerDescription& description, int32_t slot) const {
    if (slot < 0 || slot > 3) {
        return;
    }
    if ((renderState.filterMask & (1u << slot)) != 0) {
        // Filter 0 is point minification without mipmaps; 1 and above anisotropic.
        const uint8_t v = renderState.filters[slot];
        const bool anisotropic = v != 0;
        description.minFilter = anisotropic ? 2 : 1;
        description.magFilter = 2;
        description.mipFilter = anisotropic ? 2 : 0;
        description.anisotropic = anisotropic ? 1 : 0;
        description.maxAnisotropy = v < 31 ? 1 << v : 1 << 30;
    }
    if ((renderState.mipLodMask & (1u << slot)) != 0) {
        const float b = std::clamp(renderState.mipLods[slot], -1.0f, 1.0f);
        description.mipLodBias = b >= 0.0f ? 15.96875f * b : 16.0f * b;
    }
}

MaterialSet::MaterialSet() : m_body(new (std::nothrow) MaterialSetBody()) {}

MaterialSet::~MaterialSet() {
    ClearMaterials();
}

MaterialSet* MaterialSet::Create() {
    auto* set = new (std::nothrow) MaterialSet();
    if (set != nullptr && set->m_body == nullptr) {
        delete set;
        return nullptr;
    }
    return set;
}

void MaterialSet::Release(MaterialSet* set) {
    if (set == nullptr || set->m_body == nullptr || set->m_body->referenceCount.load() <= 0) {
        return;
    }
    if (set->m_body->referenceCount.fetch_sub(1, std::memory_order_acq_rel) > 1) {
        return;
    }
    MaterialSetRegistry* registry = MaterialSetRegistry::Get();
    if (registry != nullptr && set->m_body->registryHandle != 0) {
        registry->Unregister(set->m_body->registryHandle);
        set->m_body->registryHandle = 0;
    }
    MaterialSet* expected = set;
    g_default.compare_exchange_strong(expected, nullptr);
    delete set;
}

MaterialSet* MaterialSet::GetDefault() {
    MaterialSet* set = g_default.load(std::memory_order_acquire);
    if (set == nullptr) {
        set = Create();
        g_default.store(set, std::memory_order_release);
    }
    return set;
}

MaterialSet* MaterialSet::PeekDefault() {
    return g_default.load(std::memory_order_acquire);
}

void MaterialSet::DestroyDefault() {
    MaterialSet* set = g_default.exchange(nullptr, std::memory_order_acq_rel);
    if (set != nullptr) {
        set->ClearMaterials();
        delete set;
    }
}

int32_t MaterialSet::BuildDefault(const TechniqueRegistry& registry) {
    MaterialSet* set = GetDefault();
    if (set == nullptr) {
        return -3;
    }
    set->ClearMaterials();
    set->m_body->slots.reserve(kDefaultReserve);
    for (int32_t i = 0; i < registry.GetCount(); ++i) {
        auto material = std::make_unique<Material>();
        const char* techniqueName = registry.GetTechnique(i)->name;
        if (material->InitByName(techniqueName, techniqueName, i, registry) != 0) {
            material->techniqueIndex = i;
        }
        set->AddMaterial(std::move(material));
    }
    return 0;
}

namespace {

// The shader-variant table's offset by the version rule (0: the image has none); not checked
// against the image.
uint32_t VariantTableOffset(const ImageBytes& bytes) {
    uint16_t a = 0;
    uint16_t b = 0;
    uint32_t offset = 0;
    if (!bytes.Read(MaterialSetImage::kVersionA, &a) || !bytes.Read(MaterialSetImage::kVersionB, &b) ||
        !bytes.Read(MaterialSetImage::kVariantTable, &offset)) {
        return 0;
    }
    const uint32_t version = MaterialSetImage::PackVersion(a, b) & 0x7FFFu;
    return version >= MaterialSetImage::kFirstVariantVersion ? offset : 0;
}

} // namespace

const uint8_t* MaterialSet::FindVariantTable(const uint8_t* image, uint64_t size) {
    const ImageBytes bytes(image, size);
    const uint32_t offset = VariantTableOffset(bytes);
    return offset != 0 && bytes.Fits(offset, 2) ? image + offset : nullptr;
}

namespace {

constexpr const char* kMaterialSetLogChannel = "Material";

bool RefuseMaterialSetImage(const char* what) {
    LogPrint(kMaterialSetLogChannel, "material-set image refused: %s", what);
    return false;
}

// Checks every offset, count, name end and parameter list of a material-set image against its
// size; true when Load may read it without further checks.
bool CheckMaterialSetImage(const ImageBytes& bytes) {
    uint16_t marker = 0;
    if (!bytes.Fits(0, MaterialSetImage::kHeaderBytes)) {
        return RefuseMaterialSetImage("shorter than its header");
    }
    bytes.Read(MaterialSetImage::kMarkerOffset, &marker);
    if (std::memcmp(bytes.Data(), MaterialSetImage::kMagic, sizeof(MaterialSetImage::kMagic)) != 0 ||
        marker != MaterialSetImage::kMarker) {
        return RefuseMaterialSetImage("not a material-set image (magic or marker)");
    }
    uint32_t table = 0;
    uint16_t count = 0;
    bytes.Read(MaterialSetImage::kMaterialTable, &table);
    if (!bytes.Read(table, &count) ||
        !bytes.FitsArray(uint64_t{table} + MaterialSetImage::kTableHeaderBytes, count, 4)) {
        return RefuseMaterialSetImage("material table outside the image");
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        uint16_t parameters = 0;
        bytes.Read(uint64_t{table} + MaterialSetImage::kTableHeaderBytes + 4 * uint64_t{i}, &offset);
        const uint64_t record = uint64_t{table} + offset;
        if (!bytes.Fits(record, MaterialSetImage::kRecordHeaderBytes)) {
            return RefuseMaterialSetImage("material record outside the image");
        }
        const uint8_t* at = bytes.Data() + record;
        if (std::memchr(at, 0, MaterialSetImage::kNameBytes) == nullptr ||
            std::memchr(at + MaterialSetImage::kRecordTechnique, 0, MaterialSetImage::kNameBytes) == nullptr) {
            return RefuseMaterialSetImage("material or technique name without its end");
        }
        bytes.Read(record + MaterialSetImage::kRecordParameterCount, &parameters);
        if (!bytes.FitsArray(record + MaterialSetImage::kRecordHeaderBytes, parameters,
                             MaterialSetImage::kParameterBytes)) {
            return RefuseMaterialSetImage("parameters outside the image");
        }
    }
    const uint64_t base = VariantTableOffset(bytes);
    if (base == 0) {
        return true;
    }
    uint16_t entries = 0;
    if (!bytes.Read(base, &entries) || !bytes.FitsArray(base + MaterialSetImage::kVariantEntries, entries, 4)) {
        return RefuseMaterialSetImage("shader-variant table outside the image");
    }
    for (uint32_t i = 0; i < entries; ++i) {
        uint32_t offset = 0;
        bytes.Read(base + MaterialSetImage::kVariantEntries + 4 * uint64_t{i}, &offset);
        if (offset == 0) {
            continue;
        }
        const uint64_t entry = base + offset;
        uint32_t dataSize = 0;
        uint32_t data = 0;
        if (!bytes.Fits(entry, MaterialSetImage::kVariantEntryBytes)) {
            return RefuseMaterialSetImage("shader-variant entry outside the image");
        }
        bytes.Read(entry + MaterialSetImage::kVariantEntryDataSize, &dataSize);
        bytes.Read(entry + MaterialSetImage::kVariantEntryData, &data);
        if (!bytes.Fits(entry + data, dataSize)) {
            return RefuseMaterialSetImage("shader-variant data outside the image");
        }
    }
    return true;
}

} // namespace

int32_t MaterialSet::Load(const uint8_t* image, uint64_t size) {
    return Load(image, size, TechniqueRegistry::GetInstance());
}

int32_t MaterialSet::Load(const uint8_t* image, uint64_t size, const TechniqueRegistry& registry) {
    if (m_body == nullptr) {
        return -4;
    }
    MaterialSetBody& body = *m_body;
    if (image != body.boundImage) {
        ClearMaterials();
        body.boundImage = image;
        body.boundSize = size;
    }
    if (body.boundImage == nullptr) {
        return 0;
    }
    const ImageBytes bytes(image, size);
    if (!CheckMaterialSetImage(bytes)) {
        return -4;
    }
    uint32_t table = 0;
    uint16_t count = 0;
    bytes.Read(MaterialSetImage::kMaterialTable, &table);
    bytes.Read(table, &count);
    body.materialTable = image + table;
    body.variantTable = FindVariantTable(image, size);
    body.slots.reserve(body.slots.size() + count);

    int32_t result = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        bytes.Read(uint64_t{table} + MaterialSetImage::kTableHeaderBytes + 4 * uint64_t{i}, &offset);
        std::unique_ptr<MaterialSlot> slot = MaterialSlot::Create();
        if (slot == nullptr) {
            result = -6;
            break;
        }
        const int32_t r = slot->AddFromRecord(body.materialTable + offset, body.variantTable, GetSlotCount(), registry);
        body.slots.push_back(std::move(slot));
        if (r != 0) {
            result = r;
        }
    }

    MaterialSetRegistry* sets = MaterialSetRegistry::Get();
    if (sets != nullptr && body.registryHandle == 0) {
        const uint32_t handle = sets->Register(this);
        if (handle == GpuHandle::kNone) {
            LogPrint(kMaterialSetLogChannel, "material-set registry full: set not registered");
        } else {
            body.registryHandle = handle;
        }
    }
    return result;
}

void MaterialSet::ClearMaterials() {
    if (m_body != nullptr) {
        m_body->slots.clear();
        m_body->slots.shrink_to_fit();
        m_body->materialTable = nullptr;
        m_body->variantTable = nullptr;
        m_body->boundImage = nullptr;
        m_body->boundSize = 0;
    }
}

int32_t MaterialSet::AddSlot(const char* name, int32_t techniqueIndex) {
    auto material = std::make_unique<Material>();
    CopyMaterialName(material->name, name);
    material->techniqueIndex = techniqueIndex;
    material->materialIndex = GetSlotCount();
    return AddMaterial(std::move(material));
}

int32_t MaterialSet::AddMaterial(std::unique_ptr<Material> material) {
    if (material == nullptr || m_body == nullptr) {
        return -1;
    }
    std::unique_ptr<MaterialSlot> slot = MaterialSlot::Create();
    if (slot == nullptr) {
        return -1;
    }
    slot->Add(std::move(material));
    m_body->slots.push_back(std::move(slot));
    return GetSlotCount() - 1;
}

int32_t MaterialSet::FindSlot(const char* name) const {
    if (name == nullptr || m_body == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < m_body->slots.size(); ++i) {
        const Material* current = m_body->slots[i]->GetCurrent();
        if (current != nullptr && std::strncmp(current->name, name, Material::kNameLength) == 0) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

MaterialSlot* MaterialSet::GetMaterialSlot(int32_t index) const {
    return index >= 0 && index < GetSlotCount() ? m_body->slots[static_cast<size_t>(index)].get() : nullptr;
}

const Material* MaterialSet::GetSlot(int32_t index) const {
    const MaterialSlot* slot = GetMaterialSlot(index);
    return slot != nullptr ? slot->GetCurrent() : nullptr;
}

Material* MaterialSet::GetMaterial(int32_t index) {
    MaterialSlot* slot = GetMaterialSlot(index);
    return slot != nullptr ? slot->GetCurrent() : nullptr;
}

} // namespace Vantor
