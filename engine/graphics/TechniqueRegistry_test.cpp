#include "engine/graphics/TechniqueRegistry.h"

#include "engine/core/LogTestSupport.h"
#include "engine/graphics/ShaderTable.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor {
namespace {

class TechniqueRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        VertexShaderTable::GetInstance().Initialize();
        PixelShaderTable::GetInstance().Initialize();
        m_registry.Initialize();
        VertexShaderTable::GetInstance().AddEntry(nullptr, "Position_VS", 1);
        VertexShaderTable::GetInstance().AddEntry(nullptr, "Color_VS", 1);
        PixelShaderTable::GetInstance().AddEntry(nullptr, "White_PS", 0);
        PixelShaderTable::GetInstance().AddEntry(nullptr, "Color_PS", 0);
    }
    void TearDown() override {
        m_registry.ClearTechniques();
        VertexShaderTable::GetInstance().ClearTable();
        PixelShaderTable::GetInstance().ClearTable();
    }

    TechniqueRegistry m_registry;
};

TEST_F(TechniqueRegistryTest, ALineNamesATechniqueAndItsTwoShaders) {
    ASSERT_EQ(0, m_registry.AddTechnique("White Position_VS\tWhite_PS"));
    ASSERT_EQ(0, m_registry.AddTechnique("> Color_VS\r\n Color_PS  "));
    ASSERT_EQ(2, m_registry.GetCount());
    const Technique* color = m_registry.GetTechnique(1);
    EXPECT_STREQ(">", color->name);
    EXPECT_EQ(1, color->id);
    EXPECT_EQ(1, color->vertexShaderIndex);
    EXPECT_EQ(1, color->pixelShaderIndex);
    EXPECT_STREQ("Color_VS", color->vertexShader->name);
    EXPECT_STREQ("Color_PS", color->pixelShader->name);
}

TEST_F(TechniqueRegistryTest, FindIsCaseInsensitiveAndLaterTechniquesWin) {
    m_registry.AddTechnique("White Position_VS White_PS");
    m_registry.AddTechnique("Color Color_VS Color_PS");
    EXPECT_EQ(0, m_registry.Find("white"));
    EXPECT_EQ(-1, m_registry.Find("Unknown"));
    EXPECT_EQ(-1, m_registry.Find(nullptr));
    m_registry.AddTechnique("WHITE Color_VS White_PS");
    EXPECT_EQ(2, m_registry.Find("White"));
    EXPECT_EQ(0, m_registry.GetTechnique(0)->id); // the earlier one keeps its index
}

TEST_F(TechniqueRegistryTest, AFailedLookupLogsItsNameOnce) {
    LogChannelRegistry::GetInstance()->ClearAllHistories();
    EXPECT_EQ(-1, m_registry.Find("MissingFont"));
    EXPECT_EQ(-1, m_registry.Find("MissingFont"));
    EXPECT_EQ(-1, m_registry.Find("OtherMissing"));
    EXPECT_EQ(1, Testing::LogCount("Technique", "\"MissingFont\" not found"));
    EXPECT_EQ(1, Testing::LogCount("Technique", "\"OtherMissing\" not found"));
}

TEST_F(TechniqueRegistryTest, BadLinesAddNothing) {
    struct Case {
        const char* line;
        int32_t result;
    };
    const Case cases[] = {
        {nullptr, TechniqueRegistry::kBadName},
        {"", TechniqueRegistry::kBadName},
        {"Name Position_VS", TechniqueRegistry::kBadName},
        {"Name Missing_VS White_PS", TechniqueRegistry::kBadName},
        {"Name Position_VS Missing_PS", TechniqueRegistry::kBadName},
        {"Name position_vs White_PS", TechniqueRegistry::kBadName}, // shader names are case-sensitive
        {"Name Position_VS White_PS /MtxP", TechniqueRegistry::kBadParameter},
        {"Name Position_VS White_PS WVP", TechniqueRegistry::kBadParameter},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, m_registry.AddTechnique(c.line)) << (c.line != nullptr ? c.line : "null");
    }
    EXPECT_EQ(0, m_registry.GetCount());
}

TEST_F(TechniqueRegistryTest, OnlyThe511FirstCharactersOfALineAreRead) {
    const std::string line = "Long Position_VS " + std::string(511 - 17, ' ') + "White_PS";
    EXPECT_EQ(TechniqueRegistry::kBadName, m_registry.AddTechnique(line.c_str()));
}

TEST_F(TechniqueRegistryTest, InitializeReservesForTheBuiltInsAndClearEmpties) {
    EXPECT_EQ(0, m_registry.GetBuiltInCount());
    EXPECT_GE(m_registry.GetCapacity(), TechniqueRegistry::kBuiltInCapacity);
    m_registry.AddTechnique("White Position_VS White_PS");
    m_registry.ClearTechniques();
    EXPECT_EQ(0, m_registry.GetCount());
    EXPECT_EQ(-1, m_registry.GetBuiltInCount());
    EXPECT_EQ(nullptr, m_registry.GetTechnique(0));
}

} // namespace
} // namespace Vantor
