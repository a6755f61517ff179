#include "engine/graphics/MaterialSet.h"

#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/MaterialSetImage.h"
#include "engine/graphics/MaterialSetRegistry.h"
#include "engine/graphics/ShaderTable.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "tools/MaterialSetImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Vantor {
namespace {

using Velk::Tools::MaterialSetImageMaterial;
using Velk::Tools::MaterialSetImageWriter;

// A registry of three techniques ("Lit", "Toon", "White") over two test shaders.
class MaterialSetLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, InitSceneParamPool(8));
        ASSERT_EQ(0, InitValueParamPool(8));
        VertexShaderTable::GetInstance().Initialize();
        PixelShaderTable::GetInstance().Initialize();
        VertexShaderTable::GetInstance().AddEntry(nullptr, "Model_VS", 1);
        PixelShaderTable::GetInstance().AddEntry(nullptr, "Model_PS", 0);
        m_registry.Initialize();
        ASSERT_EQ(0, m_registry.AddTechnique("Lit Model_VS Model_PS /VsP MatDif0_VS"));
        ASSERT_EQ(0, m_registry.AddTechnique("Toon Model_VS Model_PS"));
        ASSERT_EQ(0, m_registry.AddTechnique("White Model_VS Model_PS"));
        m_set = MaterialSet::Create();
        ASSERT_NE(nullptr, m_set);
    }
    void TearDown() override {
        MaterialSet::Release(m_set);
        MaterialSetRegistry::Destroy();
        m_registry.ClearTechniques();
        VertexShaderTable::GetInstance().ClearTable();
        PixelShaderTable::GetInstance().ClearTable();
        DestroySceneParamPool();
        DestroyValueParamPool();
    }

    static MaterialSetImageWriter ThreeMaterials() {
        MaterialSetImageWriter writer;
        writer.materials.push_back({"skin", "Lit", -1, {MaterialSetImageWriter::Integer("AlphaTest", 0x40)}});
        writer.materials.push_back({"hair", "toon", -1, {}});
        writer.materials.push_back({"eyes", "NoSuchTechnique", -1, {MaterialSetImageWriter::Integer("AlphaBlend", 1)}});
        return writer;
    }

    int32_t Load(const std::vector<uint8_t>& image) { return m_set->Load(image.data(), image.size(), m_registry); }

    TechniqueRegistry m_registry;
    MaterialSet* m_set = nullptr;
};

TEST_F(MaterialSetLoadTest, BuildsOneSlotPerRecordWithItsTechniqueAndParameters) {
    const std::vector<uint8_t> image = ThreeMaterials().Write();
    ASSERT_EQ(0, Load(image));
    ASSERT_EQ(3, m_set->GetSlotCount());
    EXPECT_EQ(image.data(), m_set->GetBody()->boundImage);
    EXPECT_EQ(1, m_set->FindSlot("hair"));

    const Material* skin = m_set->GetSlot(0);
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(0, skin->techniqueIndex);
    EXPECT_EQ(0, skin->materialIndex);
    EXPECT_EQ(MaterialFlag::kAlphaTest, skin->renderState.flags);
    EXPECT_EQ(0x40, skin->renderState.alphaReference);
    EXPECT_EQ(1, m_set->GetSlot(1)->techniqueIndex); // names match ignoring case
    EXPECT_EQ(1, m_set->GetSlot(1)->materialIndex);

    // An unknown technique falls back to "White" with material index 0 and no parameters.
    const Material* eyes = m_set->GetSlot(2);
    ASSERT_NE(nullptr, eyes);
    EXPECT_STREQ("eyes", eyes->name);
    EXPECT_EQ(2, eyes->techniqueIndex);
    EXPECT_EQ(0, eyes->materialIndex);
    EXPECT_EQ(0u, eyes->renderState.flags);
}

TEST_F(MaterialSetLoadTest, WithoutTheFallbackTechniqueTheSlotStaysEmptyAndTheResultIsMinus3) {
    MaterialSetImageWriter writer = ThreeMaterials();
    writer.materials.push_back({"last", "Lit", -1, {}});
    m_registry.ClearTechniques();
    ASSERT_EQ(0, m_registry.AddTechnique("Lit Model_VS Model_PS"));
    const std::vector<uint8_t> image = writer.Write();
    EXPECT_EQ(-3, Load(image)); // a later success does not clear the failure
    ASSERT_EQ(4, m_set->GetSlotCount());
    EXPECT_EQ(nullptr, m_set->GetSlot(1));
    EXPECT_EQ(0, m_set->GetMaterialSlot(1)->GetCount());
    EXPECT_EQ(-1, m_set->FindSlot("hair"));
    EXPECT_NE(nullptr, m_set->GetSlot(3));
}

TEST_F(MaterialSetLoadTest, AnotherImageReplacesTheSlotsAndTheSameImageAppends) {
    MaterialSetImageWriter five;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        five.materials.push_back({name, "Lit", -1, {}});
    }
    const std::vector<uint8_t> first = five.Write();
    const std::vector<uint8_t> second = ThreeMaterials().Write();
    ASSERT_EQ(0, Load(first));
    ASSERT_EQ(5, m_set->GetSlotCount());
    ASSERT_EQ(0, Load(second));
    EXPECT_EQ(3, m_set->GetSlotCount());
    EXPECT_EQ(0, m_set->FindSlot("skin"));
    ASSERT_EQ(0, Load(second));
    ASSERT_EQ(6, m_set->GetSlotCount());
    EXPECT_STREQ("skin", m_set->GetSlot(3)->name);
    EXPECT_EQ(4, m_set->GetSlot(4)->materialIndex); // the slot count when it was made
    // Null binds nothing and clears.
    EXPECT_EQ(0, m_set->Load(nullptr, 0, m_registry));
    EXPECT_EQ(0, m_set->GetSlotCount());
}

TEST_F(MaterialSetLoadTest, TheVariantTableFollowsThePackedVersion) {
    struct Case {
        uint16_t a;
        uint16_t b;
        bool table;
    };
    const Case cases[] = {
        {0x0002, 0x000A, true},  // 2.10 packs to 0x1280
        {0x0002, 0x0009, false}, // 2.9
        {0x0003, 0x0000, true},
        {0x9280, 0x0000, true},  // packed already; bit 15 ignored in the comparison
        {0x927F, 0x0000, false},
        {0x0012, 0x000A, true},  // only the low four bits of A count
        {0x0002, 0x002A, true},  // only the low five bits of B count
    };
    for (const Case& c : cases) {
        MaterialSetImageWriter writer = ThreeMaterials();
        writer.versionA = c.a;
        writer.versionB = c.b;
        writer.variantTable = true;
        const std::vector<uint8_t> image = writer.Write();
        EXPECT_EQ(c.table, MaterialSet::FindVariantTable(image.data(), image.size()) != nullptr)
            << std::hex << c.a << " " << c.b;
    }
    EXPECT_EQ(0x1280u, MaterialSetImage::PackVersion(2, 10));
    MaterialSetImageWriter none = ThreeMaterials();
    const std::vector<uint8_t> image = none.Write(); // version 2.10, offset 0
    EXPECT_EQ(nullptr, MaterialSet::FindVariantTable(image.data(), image.size()));
}

// The variant cache registers nothing: a record naming a variant entry falls back to "White"
// without its parameters; an index past the table or an absent entry uses the technique name.
TEST_F(MaterialSetLoadTest, RecordsNamingAVariantTakeTheFallback) {
    MaterialSetImageWriter writer;
    writer.variants.push_back({true, 5, {1, 2, 3, 4}});
    writer.variants.push_back({false, 0, {}});
    const auto alpha = MaterialSetImageWriter::Integer("AlphaBlend", 1);
    writer.materials.push_back({"variant", "Lit", 0, {alpha}});
    writer.materials.push_back({"absent entry", "Lit", 1, {alpha}});
    writer.materials.push_back({"past the table", "Lit", 2, {alpha}});
    const std::vector<uint8_t> image = writer.Write();
    ASSERT_EQ(0, Load(image));
    ASSERT_NE(nullptr, m_set->GetBody()->variantTable);
    EXPECT_EQ(2, m_set->GetSlot(0)->techniqueIndex);
    EXPECT_EQ(0u, m_set->GetSlot(0)->renderState.flags);
    EXPECT_EQ(0, m_set->GetSlot(0)->variantFlag);
    for (int32_t i = 1; i < 3; ++i) {
        EXPECT_EQ(0, m_set->GetSlot(i)->techniqueIndex) << i;
        EXPECT_EQ(MaterialFlag::kAlphaBlend, m_set->GetSlot(i)->renderState.flags) << i;
    }
    Material material;
    const uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(-3, material.InitFromVariant("v", 5, data, 4, 0, m_registry));
}

// Every offset, count and name end is checked: the image is cut short at many points, and fields
// are turned into offsets or counts reaching outside it. Nothing is built from a refused image.
TEST_F(MaterialSetLoadTest, ImagesReachingOutsideThemselvesAreRefused) {
    MaterialSetImageWriter writer = ThreeMaterials();
    writer.variants.push_back({true, 5, {1, 2, 3, 4}});
    const std::vector<uint8_t> whole = writer.Write();
    ASSERT_EQ(0, Load(whole));
    size_t lastRecordEnd = 0;
    {
        uint32_t table = 0;
        std::memcpy(&table, whole.data() + MaterialSetImage::kMaterialTable, 4);
        uint32_t variant = 0;
        std::memcpy(&variant, whole.data() + MaterialSetImage::kVariantTable, 4);
        lastRecordEnd = variant + MaterialSetImage::kVariantEntries + 4; // at least this much is needed
    }
    for (size_t cut = 4; cut < lastRecordEnd; cut += 4) {
        std::vector<uint8_t> shorter(whole.begin(), whole.begin() + static_cast<long>(cut));
        MaterialSet* set = MaterialSet::Create();
        EXPECT_EQ(-4, set->Load(shorter.data(), shorter.size(), m_registry)) << "cut at " << cut;
        EXPECT_EQ(0, set->GetSlotCount());
        MaterialSet::Release(set);
    }

    uint32_t table = 0;
    uint32_t firstRecord = 0;
    uint32_t variants = 0;
    std::memcpy(&table, whole.data() + MaterialSetImage::kMaterialTable, 4);
    std::memcpy(&firstRecord, whole.data() + table + MaterialSetImage::kTableHeaderBytes, 4);
    std::memcpy(&variants, whole.data() + MaterialSetImage::kVariantTable, 4);
    uint32_t entry = 0;
    std::memcpy(&entry, whole.data() + variants + MaterialSetImage::kVariantEntries, 4);
    const uint64_t record = uint64_t{table} + firstRecord;
    struct Patch {
        const char* what;
        uint64_t at;
        std::vector<uint8_t> bytes;
    };
    const Patch patches[] = {
        {"old model magic", 0, {'V', 'M', 'D', 'L'}},
        {"model magic", 0, {'#', 'E', 'M', 'O'}},
        {"marker", MaterialSetImage::kMarkerOffset, {0xFF, 0xFF}},
        {"material table", MaterialSetImage::kMaterialTable, {0xF0, 0xFF, 0xFF, 0x7F}},
        {"material count", table, {0xFF, 0xFF}},
        {"record offset", table + MaterialSetImage::kTableHeaderBytes, {0x00, 0x00, 0x10, 0x00}},
        {"parameter count", record + MaterialSetImage::kRecordParameterCount, {0xFF, 0x0F}},
        {"name without its end", record, std::vector<uint8_t>(32, 'n')},
        {"technique without its end", record + MaterialSetImage::kRecordTechnique, std::vector<uint8_t>(32, 't')},
        {"variant table", MaterialSetImage::kVariantTable, {0xF0, 0xFF, 0xFF, 0x00}},
        {"variant count", variants, {0xFF, 0x7F}},
        {"variant entry", variants + MaterialSetImage::kVariantEntries, {0x00, 0x00, 0x10, 0x00}},
        {"variant data size", uint64_t{variants} + entry + MaterialSetImage::kVariantEntryDataSize, {0, 0, 0, 1}},
        {"variant data offset", uint64_t{variants} + entry + MaterialSetImage::kVariantEntryData, {0, 0, 0, 1}},
    };
    for (const Patch& patch : patches) {
        std::vector<uint8_t> image = whole;
        std::copy(patch.bytes.begin(), patch.bytes.end(), image.begin() + static_cast<long>(patch.at));
        MaterialSet* set = MaterialSet::Create();
        EXPECT_EQ(-4, set->Load(image.data(), image.size(), m_registry)) << patch.what;
        EXPECT_EQ(0, set->GetSlotCount()) << patch.what;
        EXPECT_EQ(image.data(), set->GetBody()->boundImage) << patch.what;
        MaterialSet::Release(set);
    }
}

TEST_F(MaterialSetLoadTest, LoadedSetsRegisterOnceAndTheLastReleaseUnregisters) {
    MaterialSetRegistry* registry = MaterialSetRegistry::Create(1); // two entries
    ASSERT_NE(nullptr, registry);
    const std::vector<uint8_t> image = ThreeMaterials().Write();
    ASSERT_EQ(0, Load(image));
    const uint32_t handle = m_set->GetBody()->registryHandle;
    EXPECT_EQ(HandleTag::kMaterialSetRegistry, GpuHandle::TagOf(handle));
    EXPECT_EQ(m_set, registry->Find(handle));
    ASSERT_EQ(0, Load(image)); // again: the handle is kept, no second entry
    EXPECT_EQ(handle, m_set->GetBody()->registryHandle);
    EXPECT_EQ(1, registry->GetList().GetTable().GetUsed());

    MaterialSet* second = MaterialSet::Create();
    MaterialSet* third = MaterialSet::Create();
    ASSERT_EQ(0, second->Load(image.data(), image.size(), m_registry));
    ASSERT_EQ(0, third->Load(image.data(), image.size(), m_registry)); // full: loaded, not registered
    EXPECT_EQ(0u, third->GetBody()->registryHandle);
    std::vector<MaterialSet*> listed;
    registry->ForEach([&](MaterialSet* set) { listed.push_back(set); });
    EXPECT_EQ((std::vector<MaterialSet*>{m_set, second}), listed);

    second->AddRef();
    MaterialSet::Release(second);
    EXPECT_EQ(2, registry->GetList().GetTable().GetUsed());
    const uint32_t secondHandle = second->GetBody()->registryHandle;
    MaterialSet::Release(second);
    EXPECT_EQ(1, registry->GetList().GetTable().GetUsed());
    EXPECT_EQ(nullptr, registry->Find(secondHandle));
    MaterialSet::Release(third);

    MaterialSetRegistry::Destroy();
    EXPECT_EQ(nullptr, MaterialSetRegistry::Get());
    MaterialSet::Release(m_set); // no registry: nothing to unregister
    m_set = nullptr;
}

TEST_F(MaterialSetLoadTest, SlotsAddByNameAndKeepTheirCurrentMaterial) {
    std::unique_ptr<MaterialSlot> slot = MaterialSlot::Create();
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(-3, slot->AddByName("m", "Missing", 0, m_registry));
    EXPECT_EQ(nullptr, slot->GetCurrent());
    ASSERT_EQ(0, slot->AddByName("m", "Lit", 4, m_registry));
    slot->GetCurrent()->inheritedValue = 0x45;
    ASSERT_EQ(0, slot->AddByName("m2", "Toon", 5, m_registry));
    EXPECT_EQ(2, slot->GetCount());
    EXPECT_STREQ("m2", slot->GetCurrent()->name);
    EXPECT_EQ(0x45u, slot->GetCurrent()->inheritedValue);

    // A record adds nothing to a slot that has a current material.
    const std::vector<uint8_t> image = ThreeMaterials().Write();
    uint32_t table = 0;
    uint32_t first = 0;
    std::memcpy(&table, image.data() + MaterialSetImage::kMaterialTable, 4);
    std::memcpy(&first, image.data() + table + 4, 4);
    EXPECT_EQ(0, slot->AddFromRecord(image.data() + table + first, nullptr, 0, m_registry));
    EXPECT_EQ(2, slot->GetCount());
    slot->Clear();
    EXPECT_EQ(0, slot->GetCount());
    EXPECT_EQ(nullptr, slot->GetCurrent());
    EXPECT_EQ(0, slot->AddFromRecord(image.data() + table + first, nullptr, 7, m_registry));
    EXPECT_STREQ("skin", slot->GetCurrent()->name);
    EXPECT_EQ(7, slot->GetCurrent()->materialIndex);
}

} // namespace
} // namespace Vantor
