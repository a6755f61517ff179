#include "engine/graphics/MaterialSet.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/MaterialVariantCache.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/tests/support/ConstantUploads.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace Vantor {
namespace {

TEST(MaterialSetTest, TheDefaultSetIsMadeOnFirstUseAndDestroyedOnRequest) {
    MaterialSet::DestroyDefault();
    EXPECT_EQ(nullptr, MaterialSet::PeekDefault());
    MaterialSet* set = MaterialSet::GetDefault();
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(set, MaterialSet::GetDefault());
    set->AddSlot("White", 0);
    MaterialSet::DestroyDefault();
    EXPECT_EQ(nullptr, MaterialSet::PeekDefault());
    MaterialSet* again = MaterialSet::GetDefault();
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(0, again->GetSlotCount()); // a new, empty set
    MaterialSet::DestroyDefault();
}

TEST(MaterialSetTest, BuildDefaultMakesOneSlotPerTechniqueInRegistryOrder) {
    VertexShaderTable::GetInstance().Initialize();
    PixelShaderTable::GetInstance().Initialize();
    VertexShaderTable::GetInstance().AddEntry(nullptr, "Position_VS", 1);
    PixelShaderTable::GetInstance().AddEntry(nullptr, "White_PS", 0);
    TechniqueRegistry registry;
    registry.Initialize();
    registry.AddTechnique("White Position_VS White_PS");
    registry.AddTechnique("Black Position_VS White_PS");
    MaterialSet::GetDefault()->AddSlot("Stale", 9);

    ASSERT_EQ(0, MaterialSet::BuildDefault(registry));
    MaterialSet* set = MaterialSet::GetDefault();
    ASSERT_EQ(2, set->GetSlotCount());
    EXPECT_STREQ("Black", set->GetSlot(1)->name);
    EXPECT_EQ(1, set->GetSlot(1)->techniqueIndex);
    EXPECT_EQ(0, set->FindSlot("White"));
    EXPECT_EQ(-1, set->FindSlot("Stale"));
    EXPECT_EQ(nullptr, set->GetSlot(2));

    MaterialSet::DestroyDefault();
    registry.ClearTechniques();
    VertexShaderTable::GetInstance().ClearTable();
    PixelShaderTable::GetInstance().ClearTable();
}

TEST(MaterialSetTest, TheLastReleaseDestroysASet) {
    MaterialSet* set = MaterialSet::Create();
    ASSERT_NE(nullptr, set);
    set->AddRef();
    MaterialSet::Release(set);
    EXPECT_EQ(1, set->GetBody()->referenceCount.load());
    MaterialSet::Release(set); // destroyed
    MaterialSet::Release(nullptr);

    // Releasing the default set through its count forgets it as the default.
    MaterialSet* defaultSet = MaterialSet::GetDefault();
    MaterialSet::Release(defaultSet);
    EXPECT_EQ(nullptr, MaterialSet::PeekDefault());
}

} // namespace
} // namespace Vantor

namespace Vantor {
namespace {

// Shader tables and a registry with one technique naming all four parameter groups.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, InitSceneParamPool(8));
        ASSERT_EQ(0, InitValueParamPool(8));
        VertexShaderTable::GetInstance().Initialize();
        PixelShaderTable::GetInstance().Initialize();
        VertexShaderTable::GetInstance().AddEntry(nullptr, "Model_VS", 1);
        PixelShaderTable::GetInstance().AddEntry(nullptr, "Model_PS", 0);
        m_registry.Initialize();
        ASSERT_EQ(0, m_registry.AddTechnique("Lit Model_VS Model_PS /MtxP WVP WV /GblP EyePos_VS /VsP MatDif0_VS "
                                             "Edge_VS /PsP MatDif0_PS Rim_PS"));
        ASSERT_EQ(0, m_registry.AddTechnique("White Model_VS Model_PS"));
    }
    void TearDown() override {
        m_registry.ClearTechniques();
        VertexShaderTable::GetInstance().ClearTable();
        PixelShaderTable::GetInstance().ClearTable();
        DestroySceneParamPool();
        DestroyValueParamPool();
    }

    static ParamRecord Record(const char* name, uint16_t kind, uint16_t type, uint32_t value) {
        ParamRecord record{};
        std::strncpy(record.name, name, sizeof(record.name));
        record.kind = kind;
        record.valueType = type;
        record.value = value;
        return record;
    }

    TechniqueRegistry m_registry;
    RecordingDrawContext m_context{4096};
};

TEST_F(MaterialTest, InitByNameCopiesTheMasksAndBuildsTheLists) {
    Material material;
    EXPECT_EQ(-3, material.InitByName("Skin", "Missing", 4, m_registry));
    EXPECT_EQ(-1, material.techniqueIndex);
    EXPECT_EQ(4, material.materialIndex);
    EXPECT_STREQ("Missing", material.techniqueName);

    Material lit;
    ASSERT_EQ(0, lit.InitByName("Skin with a name longer than thirty-one characters", "lit", 2, m_registry));
    EXPECT_EQ(0, lit.techniqueIndex);
    EXPECT_EQ(31u, std::strlen(lit.name));
    EXPECT_EQ(m_registry.GetTechnique(0)->masks[4], lit.masks[4]);
    EXPECT_EQ(3, lit.params.CountScene());
    EXPECT_EQ(4, lit.params.CountValue());
}

TEST_F(MaterialTest, SetParameterReachesValueBindingsAndRenderStates) {
    Material material;
    ASSERT_EQ(0, material.InitByName("Skin", "Lit", 0, m_registry));
    material.SetParameter(Record("matdifr", 0, 1, 3)); // integer 3 becomes 3.0
    material.SetParameter(Record("RimCoeff", 0, 0, std::bit_cast<uint32_t>(0.5f)));
    material.SetParameter(Record("NoSuchChannel", 0, 0, 1));
    material.SetParameter(Record("AlphaTest", 1, 1, 0));
    material.SetParameter(Record("alphablend", 1, 1, 1));
    material.SetParameter(Record("AlphaBlendType", 1, 1, 0x102));
    material.SetParameter(Record("BackFace", 2, 1, 1)); // unknown kind
    EXPECT_EQ(MaterialFlag::kAlphaTest | MaterialFlag::kAlphaBlend, material.renderState.flags);
    EXPECT_EQ(0, material.renderState.alphaReference);
    EXPECT_EQ(2, material.renderState.blendType);
    material.SetParameter(Record("AlphaBlend", 1, 1, 0));
    EXPECT_EQ(MaterialFlag::kAlphaTest, material.renderState.flags);

    material.SetParameter(Record("TextureFilter1", 1, 1, 3));
    EXPECT_EQ(2u, material.renderState.changeCounter);
    material.SetParameter(Record("TextureFilter1", 1, 1, 3));
    EXPECT_EQ(2u, material.renderState.changeCounter);
    material.SetParameter(Record("MipMapLod1", 1, 0, std::bit_cast<uint32_t>(-0.5f)));
    EXPECT_EQ(4u, material.renderState.changeCounter);

    SamplerDescription description;
    material.FillSamplerDescription(description, 1);
    EXPECT_EQ(2, description.minFilter);
    EXPECT_EQ(2, description.mipFilter);
    EXPECT_EQ(1, description.anisotropic);
    EXPECT_EQ(8, description.maxAnisotropy);
    EXPECT_EQ(-8.0f, description.mipLodBias);
    SamplerDescription untouched;
    material.FillSamplerDescription(untouched, 0);
    EXPECT_EQ(SamplerDescription().minFilter, untouched.minFilter);
    EXPECT_EQ(0.0f, untouched.mipLodBias);

    material.Apply(m_context.draw);
    const auto uploads = TestSupport::DecodeConstantUploads(m_context.packets.data());
    // Three scene bindings, four value bindings (the test shaders have no objects to bind).
    ASSERT_EQ(7u, uploads.size());
    EXPECT_EQ(59u, uploads[3].reg); // MatDif0_VS with R = 3
    EXPECT_EQ(3.0f, uploads[3].At(0));
    EXPECT_EQ(35u, uploads[6].reg); // Rim_PS
    EXPECT_EQ(0.5f, uploads[6].At(0));
}

TEST_F(MaterialTest, BeginChoosesThePassAndEndRestores) {
    std::vector<CommandBlockEntry> blocks(64);
    m_context.fixed->SetBuffers(m_context.packets.data(), blocks.data());
    Material material;
    ASSERT_EQ(0, material.InitByName("Glass", "White", 0, m_registry));
    material.renderState.flags = MaterialFlag::kAlphaBlend;
    RenderCommandContext& commands = m_context.draw.commandContext;

    // A pass class outside 0, 2, 6, 7, 8: no sort field changes, the blend word is the material's.
    commands.SetGroup(3);
    EXPECT_EQ(0u, material.Begin(m_context.draw, nullptr));
    EXPECT_EQ(3u, commands.GetState().group);
    EXPECT_EQ(0x06250625u, commands.GetState().blendWords[0]);
    material.End(m_context.draw);
    EXPECT_EQ(0x01220122u, commands.GetState().blendWords[0]);

    // A normal context: pass class 6, sorted pass, no blend word.
    commands.SetGroup(0);
    commands.SetBlend(0, 0x11111111u);
    EXPECT_EQ(MaterialBegin::kSortedPass, material.Begin(m_context.draw, nullptr));
    EXPECT_EQ(6u, commands.GetState().group);
    EXPECT_EQ(0x11111111u, commands.GetState().blendWords[0]);
    material.End(m_context.draw);
    EXPECT_EQ(0u, commands.GetState().group);

    // Single-pass blending: class 5 and the blend word.
    m_context.draw.viewSettings.flags |= 0x400u;
    EXPECT_EQ(0u, material.Begin(m_context.draw, nullptr));
    EXPECT_EQ(5u, commands.GetState().group);
    EXPECT_EQ(0x06250625u, commands.GetState().blendWords[0]);
    material.End(m_context.draw);

    material.renderState.flags |= MaterialFlag::kHidden;
    EXPECT_EQ(MaterialBegin::kSkip, material.Begin(m_context.draw, nullptr));
    material.renderState.flags = MaterialFlag::kBlur;
    m_context.draw.viewSettings.flags &= ~0x80u;
    EXPECT_EQ(MaterialBegin::kSkip | MaterialBegin::kSortedPass,
              material.Begin(m_context.draw, nullptr));
    EXPECT_EQ(0u, commands.GetState().group);
}

TEST_F(MaterialTest, DepthKeysFollowTheDrawOrder) {
    std::vector<CommandBlockEntry> blocks(64);
    m_context.fixed->SetBuffers(m_context.packets.data(), blocks.data());
    Material material;
    ASSERT_EQ(0, material.InitByName("Solid", "White", 0, m_registry));
    ViewState& view = m_context.draw.viewState;
    view.world = Matrix44::Identity();
    view.view = Matrix44::Identity();
    view.matrixDirty = ViewDirty::kAllMatrices;
    Matrix44::PerspectiveFov(&view.projection, 1.0f, 1.0f, 1.0f, 101.0f);
    RenderCommandContext& commands = m_context.draw.commandContext;
    struct Case {
        uint32_t blendFlags;
        float z;
        uint32_t key;
    };
    const Case cases[] = {
        {0, 1.0f, 10486},                               // near-first
        {MaterialFlag::kAlphaBlend, 1.0f, 1048574},     // far-first
        {0, 500.0f, 1048574},                           // beyond the far plane
        {MaterialFlag::kAlphaBlend, 500.0f, 1},
    };
    for (const Case& c : cases) {
        material.renderState.flags = c.blendFlags;
        commands.SetGroup(0);
        const float point[3] = {0.0f, 0.0f, c.z};
        material.Begin(m_context.draw, point);
        EXPECT_EQ(c.key, commands.GetState().order) << c.z;
        material.End(m_context.draw);
    }
}

TEST_F(MaterialTest, TheDefaultSetReleasesEveryBinding) {
    ASSERT_EQ(0, MaterialSet::BuildDefault(m_registry));
    MaterialSet* set = MaterialSet::GetDefault();
    ASSERT_EQ(2, set->GetSlotCount());
    EXPECT_EQ(3, set->GetSlot(0)->params.CountScene());
    EXPECT_EQ(1, set->GetSlot(1)->materialIndex);
    EXPECT_GT(GetSceneParamPool()->table.GetUsed(), 0);
    MaterialSet::DestroyDefault();
    EXPECT_EQ(0, GetSceneParamPool()->table.GetUsed());
    EXPECT_EQ(0, GetValueParamPool()->table.GetUsed());
}

// The packets of the switches Begin and End work (written from packet `from` on) as short texts.
std::vector<std::string> SwitchPackets(const RecordingDrawContext& recording, size_t from) {
    std::vector<std::string> texts;
    const std::vector<RecordedPacket> packets = ReadRecordedPackets(recording);
    for (size_t i = from; i < packets.size(); ++i) {
        const RecordedPacket& p = packets[i];
        const auto word = [&](size_t k) { return std::to_string(p.words[k]); };
        switch (static_cast<PacketOpcode>(p.opcode)) {
        case PacketOpcode::SetAlphaToCoverage:
            texts.push_back("alpha feature " + word(0));
            break;
        case PacketOpcode::SetStencilTest:
            texts.push_back("stencil " + word(0));
            break;
        case PacketOpcode::SetStencilFunc:
            texts.push_back("stencil function " + word(0) + " " + word(1) + " " + word(2));
            break;
        case PacketOpcode::SetStencilWriteMask:
            texts.push_back("stencil mask " + word(0));
            break;
        case PacketOpcode::SetStencilOps:
            texts.push_back("stencil ops " + word(0) + " " + word(1) + " " + word(2));
            break;
        case PacketOpcode::SetColorWriteMask:
            texts.push_back("mode " + word(0) + " " + word(1));
            break;
        case PacketOpcode::SetPixelIntConstants:
            texts.push_back("feature " + std::to_string(p.words[0] >> 16) + " " + std::to_string(p.words[2] & 0xFFFFFFFFu));
            break;
        case PacketOpcode::SetPixelConstant:
            if (p.words[0] == 7) {
                texts.push_back("pixel 7");
            }
            break;
        case PacketOpcode::SetVertexConstant:
            if (p.words[0] == 44) {
                texts.push_back("vertex 44");
            }
            break;
        default:
            break;
        }
    }
    return texts;
}

TEST_F(MaterialTest, BeginAndEndWriteTheSwitchesOfTheMaterialAndTheContext) {
    using Texts = std::vector<std::string>;
    struct Case {
        const char* name;
        uint32_t flags;
        uint8_t blendType;
        uint32_t features; // added to the context's view flags
        int32_t glare;
        int32_t fade;
        Texts begin;
        Texts end;
        uint32_t modeAfter;
    };
    const Case cases[] = {
        {"alpha test with the alpha feature", MaterialFlag::kAlphaTest, 0, 0x100, 0, 0,
         {"alpha feature 1", "mode 1 15"}, {"alpha feature 0"}, 15},
        {"alpha test without it", MaterialFlag::kAlphaTest, 0, 0, 0, 0, {"mode 1 15"}, {}, 15},
        {"extra state", 0, 0, 0x40, 0, 0,
         {"stencil 1", "stencil function 3 5 240", "stencil mask 15", "stencil ops 2 3 4", "mode 1 15"}, {}, 15},
        {"shimmer", MaterialFlag::kShimmer, 0, 0, 0, 0, {"mode 1 8", "mode 1 8"}, {"mode 1 15"}, 15},
        {"depth write mask under depth fade", MaterialFlag::kZWriteMask, 0, 0, 0, 1,
         {"mode 1 7", "feature 4 1", "vertex 44"}, {"mode 1 15", "feature 4 0"}, 15},
        {"depth write mask without depth fade", MaterialFlag::kZWriteMask, 0, 0, 0, 0, {}, {}, 15},
        {"shimmer and depth fade", MaterialFlag::kShimmer | MaterialFlag::kZWriteMask, 0, 0, 0, 1,
         {"mode 1 8", "mode 1 7", "feature 4 1", "vertex 44"}, {"mode 1 15", "mode 1 15", "feature 4 0"}, 15},
        {"low resolution, blend type 1", MaterialFlag::kLowRez, 1, 0, 0, 0, {"mode 1 15", "mode 1 7"}, {"mode 1 15"},
         15},
        {"low resolution, blend type 0", MaterialFlag::kLowRezSmoke, 0, 0, 0, 0, {"mode 1 15"}, {}, 15},
        {"glare with the glare output", MaterialFlag::kGlare, 0, 0, 1, 0, {"mode 1 15", "feature 3 1", "pixel 7"},
         {"feature 3 0"}, 15},
        {"glare without it", MaterialFlag::kGlare, 0, 0, 0, 0, {"mode 1 15"}, {}, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDrawContext recording(4096);
        RenderCommandContext& commands = recording.draw.commandContext;
        commands.SetStencilTest(1);
        commands.SetStencilFunc(5, 3, 0xF0, 0x0F);
        commands.SetStencilOps(2, 3, 4);
        recording.draw.viewSettings.flags |= c.features;
        recording.draw.viewState.glareOutput = c.glare;
        recording.draw.viewState.depthFadeOn = c.fade;
        recording.draw.viewState.depthFadeNear = 2.0f;
        recording.draw.viewState.depthFadeFar = 6.0f;
        Material material;
        material.renderState.flags = c.flags;
        material.renderState.blendType = c.blendType;
        material.renderState.animationChannel = 0x5;
        const size_t start = ReadRecordedPackets(recording).size();
        EXPECT_EQ(0u, material.Begin(recording.draw, nullptr) & MaterialBegin::kSkip);
        const size_t middle = ReadRecordedPackets(recording).size();
        EXPECT_EQ(c.begin, SwitchPackets(recording, start));
        EXPECT_EQ(0x5u, recording.draw.animationChannel);
        material.End(recording.draw);
        EXPECT_EQ(c.end, SwitchPackets(recording, middle));
        EXPECT_EQ(c.modeAfter, commands.GetState().colourWriteMasks[1]);
    }
}

TEST_F(MaterialTest, InitFromVariantTakesTheTechniqueAndKeyOfTheRegisteredVariant) {
    MaterialVariantCache& cache = MaterialVariantCache::GetInstance();
    const uint8_t defaults[4] = {0, 0, 5, 5};
    cache.AddKind(2, defaults, 4);
    const uint8_t data[4] = {1, 1, 5, 5};
    ASSERT_TRUE(cache.AddVariant(2, "Lit", data, 4));
    Material material;
    EXPECT_EQ(0, material.InitFromVariant("Coat", 2, data, 2, 4, m_registry));
    EXPECT_EQ(1, material.variantFlag);
    EXPECT_EQ(2, material.variantKind);
    EXPECT_STREQ("Lit", material.techniqueName);
    EXPECT_EQ(0, material.techniqueIndex);
    EXPECT_EQ(0, std::memcmp(cache.Find(2, data, 4)->key, material.variantKey, 16));
    Material unknown;
    const uint8_t missing[4] = {2, 2, 5, 5};
    EXPECT_EQ(-3, unknown.InitFromVariant("Coat", 2, missing, 4, 4, m_registry));
    EXPECT_EQ(0, unknown.variantFlag);
    cache.Clear();
}

TEST_F(MaterialTest, DepthFadeUploadsItsDistances) {
    RecordingDrawContext recording(4096);
    recording.draw.viewState.depthFadeOn = 1;
    recording.draw.viewState.depthFadeNear = 2.0f;
    recording.draw.viewState.depthFadeFar = 6.0f;
    Material material;
    material.Begin(recording.draw, nullptr);
    const auto constants = RecordedPacketsOf(ReadRecordedPackets(recording), PacketOpcode::SetVertexConstant);
    ASSERT_EQ(1u, constants.size());
    float values[4];
    std::memcpy(values, &constants[0].words[3], sizeof(values));
    EXPECT_EQ((std::vector<float>{2.0f, 4.0f, 1.5f, -0.25f}), std::vector<float>(values, values + 4));
    material.End(recording.draw);
}

TEST_F(MaterialTest, SkinnedDepthKeysPlaceThePointByThePaletteNode) {
    Material material;
    ASSERT_EQ(0, material.InitByName("Solid", "White", 0, m_registry));
    // Node 0 moves points 49 further away; its matrix is kept transposed.
    Matrix44 moved = Matrix44::Identity();
    moved.m[3][2] = 49.0f;
    const Matrix44 kept[1] = {moved.Transpose()};
    struct Case {
        const char* name;
        int32_t skinningSwitch;
        int32_t node;
        uint32_t key;
    };
    const Case cases[] = {
        {"skinned", 1, 0, 0}, // 0: the key of the point at depth 50
        {"switch off", 0, 0, 10486},
        {"no palette node", 1, -1, 10486},
        {"node beyond the matrices", 1, 1, 10486},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDrawContext recording(4096);
        ViewState& view = recording.draw.viewState;
        view.world = Matrix44::Identity();
        view.view = Matrix44::Identity();
        view.matrixDirty = ViewDirty::kAllMatrices;
        view.skinningFlag = c.skinningSwitch;
        Matrix44::PerspectiveFov(&view.projection, 1.0f, 1.0f, 1.0f, 101.0f);
        MaterialSkinning skinning;
        skinning.paletteNode = c.node;
        skinning.matrices = kept;
        skinning.matrixCount = 1;
        uint32_t expected = c.key;
        if (expected == 0) {
            const float far[3] = {0.0f, 0.0f, 50.0f};
            material.Begin(recording.draw, far);
            expected = recording.draw.commandContext.GetState().order;
            material.End(recording.draw);
            EXPECT_NEAR(524287.0, expected, 2.0);
        }
        const float point[3] = {0.0f, 0.0f, 1.0f};
        material.Begin(recording.draw, point, &skinning);
        EXPECT_EQ(expected, recording.draw.commandContext.GetState().order);
        material.End(recording.draw);
    }
}

} // namespace
} // namespace Vantor
