#include "engine/graphics/ShaderTable.h"

#include "engine/graphics/GpuObject.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor {
namespace {

class ShaderObject final : public GpuObject {
public:
    ShaderObject() : GpuObject(GpuObjectKind::VertexShader) {}
};

TEST(ShaderTableTest, NamesStopAtTheFirstDotAnd31Characters) {
    VertexShaderTable& table = VertexShaderTable::GetInstance();
    table.Initialize();
    EXPECT_EQ(-4, table.AddEntry(nullptr, nullptr, 0));
    ASSERT_EQ(0, table.AddEntry(nullptr, "Sprite_VS.vso", 0x405));
    const std::string longName(40, 'x');
    ASSERT_EQ(0, table.AddEntry(nullptr, longName.c_str(), 0));
    EXPECT_STREQ("Sprite_VS", table.GetEntry(0)->name);
    EXPECT_EQ(0x405u, table.GetEntry(0)->inputFlags);
    EXPECT_EQ(std::string(31, 'x'), table.GetEntry(1)->name);
    EXPECT_EQ(0, table.Find("Sprite_VS"));
    EXPECT_EQ(-1, table.Find("sprite_vs")); // case-sensitive
    EXPECT_EQ(-1, table.Find(nullptr));
    EXPECT_EQ(nullptr, table.GetEntry(2));
    table.ClearTable();
}

TEST(ShaderTableTest, LaterEntriesWinLookupsAndIndicesStay) {
    PixelShaderTable& table = PixelShaderTable::GetInstance();
    table.Initialize();
    EXPECT_EQ(0, table.GetBuiltInCount());
    EXPECT_GE(table.GetCapacity(), PixelShaderTable::kInitialCapacity);
    table.AddEntry(nullptr, "White_PS", 0);
    table.AddEntry(nullptr, "Color_PS", 0);
    const ShaderEntry* first = table.GetEntry(0);
    for (int i = 0; i < 40; ++i) { // grows past its capacity
        table.AddEntry(nullptr, "White_PS", 0);
    }
    EXPECT_EQ(41, table.Find("White_PS"));
    EXPECT_EQ(1, table.Find("Color_PS"));
    EXPECT_EQ(first, table.GetEntry(0)); // entries do not move
    table.ClearTable();
    EXPECT_EQ(0, table.GetCount());
    EXPECT_EQ(-1, table.GetBuiltInCount());
}

TEST(ShaderTableTest, ClearingReleasesTheShaderObjects) {
    VertexShaderTable& table = VertexShaderTable::GetInstance();
    table.Initialize();
    auto* shader = new ShaderObject();
    shader->AddRef(); // the test's own reference
    table.AddEntry(shader, "Position_VS", 1);
    EXPECT_EQ(shader, table.GetEntry(0)->shader);
    table.Initialize(); // starting again clears too
    EXPECT_EQ(1, shader->GetRefCount());
    EXPECT_EQ(0, table.GetCount());
    shader->Release();
}

} // namespace
} // namespace Vantor
