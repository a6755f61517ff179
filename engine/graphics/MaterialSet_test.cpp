#include "engine/graphics/MaterialSet.h"

#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"

#include <gtest/gtest.h>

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
