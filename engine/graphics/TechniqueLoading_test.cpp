// Shader tables filled from compiled blobs and packages, and techniques over them: reflection of
// the input flags, the built-in loading rules, the line grammar's masks, table images and binding.

#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/DrawContextTestSupport.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/NativeDeviceTestSupport.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/ShaderPackTestSupport.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vantor {
namespace {

namespace Gpu = Platform::Gpu;
namespace Harness = Platform::Gpu::Harness;
using ShaderPackTest::Blob;
using ShaderPackTest::Emb;
using ShaderPackTest::Techniques;

class TechniqueLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.Create());
        vertex.ClearTable();
        pixel.ClearTable();
        vertex.SetBuiltInPackage(nullptr, 0);
        pixel.SetBuiltInPackage(nullptr, 0);
    }
    void TearDown() override {
        registry.ClearTechniques();
        vertex.ClearTable();
        pixel.ClearTable();
        manager.Shutdown();
        device.Destroy();
    }

    // Built-in tables with the shaders the lines below use.
    void LoadShaders() {
        const std::string vs = Blob(Gpu::ShaderStage::Vertex);
        const std::string ps = Blob(Gpu::ShaderStage::Pixel);
        const std::vector<uint8_t> vertexPackage = Emb({{"Position_VS", vs}, {"Color_VS", vs}, {"Spc_W_VS", vs}});
        const std::vector<uint8_t> pixelPackage = Emb({{"White_PS", ps}, {"Color_PS", ps}, {"Spc_PS", ps}});
        vertex.SetBuiltInPackage(vertexPackage.data(), vertexPackage.size());
        pixel.SetBuiltInPackage(pixelPackage.data(), pixelPackage.size());
        ASSERT_EQ(0, vertex.LoadBuiltIn());
        ASSERT_EQ(0, pixel.LoadBuiltIn());
    }

    GpuObjectManager manager;
    PublishedTestDevice device;
    VertexShaderTable& vertex = VertexShaderTable::GetInstance();
    PixelShaderTable& pixel = PixelShaderTable::GetInstance();
    TechniqueRegistry registry;
};

TEST_F(TechniqueLoadingTest, VertexInputFlagsComeFromTheReflectedSignature) {
    struct Case {
        std::vector<std::pair<std::string, uint32_t>> inputs;
        uint32_t flags;
    };
    const Case cases[] = {
        {{{"POSITION", 0}, {"TEXCOORD", 0}, {"COLOR", 1}}, 0x405},
        {{{"NORMAL", 0}, {"TANGENT", 0}, {"BINORMAL", 0}}, 0x182},
        {{{"TEXCOORD", 1}, {"TEXCOORD", 3}, {"TEXCOORD", 4}}, 0x028},
        {{{"BLENDINDICES", 0}, {"BLENDWEIGHT", 0}, {"COLOR", 2}}, 0x200},
        {{{"POINTSIZE", 0}, {"INSTDATA", 2}}, 0x000},
        {{{"SV_VertexID", 0}}, 0x001}, // any other name counts as a position
    };
    for (const Case& c : cases) {
        const std::string blob = Blob(Gpu::ShaderStage::Vertex, c.inputs);
        EXPECT_EQ(c.flags, ReflectVertexInputFlags(blob.data(), blob.size())) << c.inputs[0].first;
    }
    // A blob that cannot be reflected is still a shader, with no flags.
    Harness::FailNext(Harness::Fault::Reflect, 1, Gpu::Status::Fail);
    const std::string blob = Blob(Gpu::ShaderStage::Vertex);
    ASSERT_EQ(0, vertex.AddVertexShader(blob.data(), blob.size(), "Plain_VS.hlsl"));
    EXPECT_STREQ("Plain_VS", vertex.GetEntry(0)->name);
    EXPECT_EQ(0u, vertex.GetEntry(0)->inputFlags);
    ASSERT_NE(nullptr, vertex.GetEntry(0)->shader);
    EXPECT_EQ(-4, vertex.AddVertexShader(nullptr, 4, "X_VS"));
    EXPECT_EQ(-4, pixel.AddPixelShader(blob.data(), blob.size(), nullptr));
}

TEST_F(TechniqueLoadingTest, TheVertexTableStopsAtItsFirstFailureAndThePixelTableTriesAll) {
    const std::string vs = Blob(Gpu::ShaderStage::Vertex);
    const std::string ps = Blob(Gpu::ShaderStage::Pixel);
    // The second entry of each package is absent: no bytecode.
    const std::vector<uint8_t> vertexPackage = Emb({{"A_VS", vs}, {"B_VS", ""}, {"C_VS", vs}});
    const std::vector<uint8_t> pixelPackage = Emb({{"A_PS", ps}, {"B_PS", ""}, {"C_PS", ps}});
    vertex.SetBuiltInPackage(vertexPackage.data(), vertexPackage.size());
    pixel.SetBuiltInPackage(pixelPackage.data(), pixelPackage.size());
    EXPECT_EQ(-4, vertex.LoadBuiltIn());
    EXPECT_EQ(-4, pixel.LoadBuiltIn());
    EXPECT_EQ(1, vertex.GetBuiltInCount());
    EXPECT_EQ(2, pixel.GetBuiltInCount());
    EXPECT_EQ(-1, vertex.Find("C_VS"));
    EXPECT_EQ(1, pixel.Find("C_PS"));
    EXPECT_GE(vertex.GetCapacity(), VertexShaderTable::kBuiltInCapacity);
    EXPECT_GE(pixel.GetCapacity(), PixelShaderTable::kBuiltInCapacity);

    // A package: copied and kept; later names win lookups; the built-ins keep their indices.
    std::vector<uint8_t> package = Emb({{"A_VS.hlsl", vs}, {"D_VS", vs}});
    ASSERT_EQ(0, vertex.AddFromPackage(package.data(), package.size()));
    package.assign(package.size(), 0); // the table reads its own copy
    EXPECT_EQ(1u, vertex.GetPackageCount());
    EXPECT_EQ(1, vertex.Find("A_VS"));
    EXPECT_EQ(2, vertex.Find("D_VS"));
    EXPECT_EQ(1, vertex.GetBuiltInCount());

    // Refused packages add nothing: a wrong magic, a name offset past the end.
    const std::vector<uint8_t> wrong = {'#', 'E', 'M', 'X', 0, 0, 0, 0};
    EXPECT_EQ(-1, vertex.AddFromPackage(wrong.data(), wrong.size()));
    std::vector<uint8_t> badName = Emb({{"E_VS", vs}});
    ShaderPackTest::PutU32(&badName, 32 + 8, 0x7FFFFFF0);
    EXPECT_EQ(-1, vertex.AddFromPackage(badName.data(), badName.size()));
    EXPECT_EQ(3, vertex.GetCount());

    vertex.ClearTable();
    EXPECT_EQ(0, vertex.GetCount());
    EXPECT_EQ(0u, vertex.GetPackageCount());
    EXPECT_EQ(-1, vertex.GetBuiltInCount());
    EXPECT_TRUE(vertex.HasBuiltInPackage()); // the next start reads it again
}

TEST_F(TechniqueLoadingTest, DefinitionLinesSetTheMaskBitsOfTheirLists) {
    LoadShaders();
    struct Case {
        const char* line;
        uint32_t masks[6];
    };
    const Case cases[] = {
        {"White Position_VS\tWhite_PS\t/MtxP WVP", {0x1, 0, 0, 0, 0, 0}},
        {"A Position_VS White_PS /VsP Edge_VS", {0, 0, 0, 0x10, 0, 0}},
        {"B Position_VS White_PS /MtxP wlpb_sm vp /GblP UserFlag3_VS", {0x202, 0x200000, 0, 0, 0, 0}},
        {"C Position_VS White_PS /PsP Edge_PS MatDif0_PS /Other Reflection_PS", {0, 0, 0, 0, 0x20000001, 0x8}},
        {"Spc_W Spc_W_VS Spc_PS\t/MtxP WVP\t/GblP AmbOclColor EyePos_VS FadeColor LightVec0_PS LightVec0_VS "
         "LightVec1_PS LightVec1_VS LightVec2_VS LightVec3_VS RimLight_PS SkinningEnable\t/VsP MatAmb_VS MatDif0_VS "
         "MatDif1_VS MatDif2_VS MatDif3_VS\t/PsP MatSpc0_PS MatSpc1_PS Spc_PS",
         {0x1, 0x24FDC, 0x20F, 0, 0x430, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(0, registry.AddTechnique(c.line));
        const Technique* technique = registry.GetTechnique(registry.GetCount() - 1);
        for (int w = 0; w < 6; ++w) {
            EXPECT_EQ(c.masks[w], technique->masks[w]) << "word " << w;
        }
    }
    const Technique* spc = registry.GetTechnique(registry.Find("spc_w"));
    ASSERT_NE(nullptr, spc);
    EXPECT_EQ(4, spc->id);
    EXPECT_EQ(vertex.Find("Spc_W_VS"), spc->vertexShaderIndex);
    EXPECT_EQ(vertex.GetEntry(spc->vertexShaderIndex), spc->vertexShader);
    EXPECT_EQ(pixel.GetEntry(pixel.Find("Spc_PS")), spc->pixelShader);

    struct Bad {
        const char* line;
        int32_t result;
    };
    const Bad bad[] = {
        {nullptr, -3},
        {"   ", -3},
        {"N Position_VS", -3},
        {"N Missing_VS White_PS", -3},
        {"N Position_VS Missing_PS", -3},
        {"N Position_VS White_PS /MtxP", -4},
        {"N Position_VS White_PS WVP", -4},
        {"N Position_VS White_PS /MtxP Unknown", -4},
        {"N Position_VS White_PS /VsP VsFlag /PsP VsFlag", -4}, // no flags row among the pixel names
    };
    const int32_t before = registry.GetCount();
    for (const Bad& b : bad) {
        EXPECT_EQ(b.result, registry.AddTechnique(b.line)) << (b.line != nullptr ? b.line : "null");
    }
    EXPECT_EQ(before, registry.GetCount());
}

TEST_F(TechniqueLoadingTest, BuiltInTablesEndWithTheClosingTechniqueAndGameTablesStopAtTheirFirstError) {
    LoadShaders();
    const std::vector<uint8_t> builtIn =
        Techniques({"White Position_VS\tWhite_PS\t/MtxP WVP", "Broken Position_VS", "Color Color_VS Color_PS"});
    registry.SetBuiltInTable(builtIn.data(), builtIn.size());
    registry.LoadBuiltIn();
    ASSERT_EQ(3, registry.GetCount()); // the broken line is skipped
    EXPECT_EQ(3, registry.GetBuiltInCount());
    EXPECT_GE(registry.GetCapacity(), TechniqueRegistry::kBuiltInCapacity);
    const Technique* closing = registry.GetTechnique(registry.Find(">"));
    ASSERT_NE(nullptr, closing);
    EXPECT_EQ(2, closing->id);
    EXPECT_STREQ("Color_VS", closing->vertexShader->name);
    EXPECT_STREQ("Color_PS", closing->pixelShader->name);
    EXPECT_EQ(1u, closing->masks[0]);

    // A game table: a later "White" wins lookups, the built-in keeps its index; the row after the
    // failing one is never read.
    const std::vector<uint8_t> game =
        Techniques({"WHITE Color_VS White_PS", "Bad Position_VS White_PS /GblP Nope", "Late Color_VS Color_PS"});
    EXPECT_EQ(-4, registry.AddFromTable(game.data(), game.size()));
    EXPECT_EQ(3, registry.Find("White"));
    EXPECT_STREQ("White", registry.GetTechnique(0)->name);
    EXPECT_EQ(-1, registry.Find("Late"));

    // Tables whose rows lie outside the image are refused.
    std::vector<uint8_t> outside = Techniques({"Late Color_VS Color_PS"});
    ShaderPackTest::PutU32(&outside, 20, static_cast<uint32_t>(outside.size()));
    EXPECT_EQ(TechniqueRegistry::kBadTable, registry.AddFromTable(outside.data(), outside.size()));
    std::vector<uint8_t> unterminated = Techniques({"Late Color_VS Color_PS"});
    unterminated.pop_back();
    EXPECT_EQ(TechniqueRegistry::kBadTable, registry.AddFromTable(unterminated.data(), unterminated.size()));
    std::vector<uint8_t> manyRows = Techniques({"Late Color_VS Color_PS"});
    ShaderPackTest::PutU32(&manyRows, 12, 1000);
    EXPECT_EQ(TechniqueRegistry::kBadTable, registry.AddFromTable(manyRows.data(), manyRows.size()));
    EXPECT_EQ(-1, registry.Find("Late"));

    registry.ClearTechniques();
    EXPECT_EQ(0, registry.GetCount());
    EXPECT_EQ(-1, registry.GetBuiltInCount());
    EXPECT_EQ(1u, registry.GetCapacity());
}

TEST_F(TechniqueLoadingTest, BindWritesBothShadersAndNothingOutOfRange) {
    LoadShaders();
    ASSERT_EQ(0, registry.AddTechnique("White Position_VS White_PS"));
    RecordingDrawContext recording;
    Kestra::EmDrawContext& draw = recording.draw;
    const std::vector<uint64_t>& packets = recording.packets;

    GpuObject* vs = vertex.GetEntry(vertex.Find("Position_VS"))->shader;
    GpuObject* ps = pixel.GetEntry(pixel.Find("White_PS"))->shader;
    registry.Bind(draw, registry.Find("white"));
    ASSERT_EQ(4, static_cast<int64_t>(recording.Words()));
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetVertexShader), PacketOpcodeOf(packets[0]));
    EXPECT_EQ(reinterpret_cast<uint64_t>(vs), packets[1]);
    EXPECT_EQ(static_cast<uint32_t>(PacketOpcode::SetPixelShader), PacketOpcodeOf(packets[2]));
    EXPECT_EQ(reinterpret_cast<uint64_t>(ps), packets[3]);
    EXPECT_EQ(2, vs->GetRefCount());
    EXPECT_EQ(2, ps->GetRefCount());

    registry.Bind(draw, registry.Find("absent"));
    registry.Bind(draw, registry.GetCount());
    EXPECT_EQ(4, static_cast<int64_t>(recording.Words()));
    vs->Release();
    ps->Release();
}

} // namespace
} // namespace Vantor
