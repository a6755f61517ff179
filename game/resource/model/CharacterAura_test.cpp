#include "game/resource/model/CharacterAura.h"

#include "engine/core/LogTestSupport.h"
#include "engine/core/model/ModelInstanceRegistries.h"
#include "engine/graphics/SkeletonInstance.h"
#include "game/resource/Aura.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/LanguageText.h"
#include "game/resource/model/CharacterRig.h"
#include "tools/AuraTableWriter.h"
#include "tools/EffectPackageWriter.h"
#include "tools/EmpImageWriter.h"
#include "tools/SkeletonImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::AuraTableRowSpec;
using ::Velk::Tools::AuraTableWriter;

template <typename T> T At(const uint8_t* data, size_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof(T));
    return value;
}

TEST(AuraTableTest, LookupPrefersExactVariantsThenWildcards) {
    AuraTableWriter writer;
    writer.rows = {{"A", 2, 5}, {"A", 2, 7}, {"A", -1, 9}, {"A", -1, 1}, {"C", -1, 3}};
    const std::vector<uint8_t> image = writer.Write();
    AuraTable table;
    table.LoadImage(image.data(), image.size());
    const struct {
        const char* key;
        int32_t variant;
        int32_t subVariant;
        int32_t row;
    } cases[] = {
        {"A", 2, 7, 1}, {"A", 2, 3, 0}, {"A", 4, 9, 2}, {"A", 4, 1, 3}, {"A", 4, 2, 2},
        {"B", 2, 5, -1}, {"C", 0, 0, 4}, {"", 2, 5, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.row, table.Find(c.key, c.variant, c.subVariant)) << c.key << " " << c.variant << " " << c.subVariant;
    }
    EXPECT_EQ("", table.GetAuraPackage(9));
    EXPECT_EQ("", table.GetSparkPackage(-1));
}

TEST(AuraTableTest, StridesAndShortFilesKeepOnlyWholeRowsInsideTheFile) {
    AuraTableWriter wide;
    wide.stride = 200; // rows padded: 156 bytes of each are kept
    wide.rows = {{"A", 1, 1, {}, {}, "aur", "spk"}, {"B", 2, 2, {}, {}, "aur2", ""}};
    std::vector<uint8_t> image = wide.Write();
    AuraTable table;
    table.LoadImage(image.data(), image.size());
    ASSERT_EQ(2u, table.RowCount());
    EXPECT_EQ("aur2", table.GetAuraPackage(1));
    EXPECT_EQ("spk", table.GetSparkPackage(0));

    AuraTableWriter liar;
    liar.declaredCount = 5; // only two rows follow
    liar.rows = wide.rows;
    image = liar.Write();
    table.LoadImage(image.data(), image.size());
    EXPECT_EQ(2u, table.RowCount());
    EXPECT_TRUE(Vantor::Testing::LogHas("Aura", "aura table holds 2 of its 5 rows"));
    image.resize(4);
    table.LoadImage(image.data(), image.size());
    EXPECT_EQ(0u, table.RowCount());
}

// A particle file: an emitter root (kind 0x100, so the aura patches it) named `name` with one
// particle child; `front` puts a non-zero word at the root's +0x134.
std::vector<uint8_t> ParticleFile(const std::string& name, bool front) {
    ::Velk::Tools::EmpImageWriter writer;
    ::Velk::Tools::EmpNode root;
    root.name = name;
    root.kind = 0x100;
    ::Velk::Tools::EmpNode child;
    child.name = name + "_child";
    child.kind = 0x200;
    root.children.push_back(child);
    writer.roots.push_back(root);
    std::vector<uint8_t> bytes = writer.Build();
    const uint32_t node = At<uint32_t>(bytes.data(), 0x10);
    bytes.resize(bytes.size() + 0x140, 0); // room for the fields the aura writes past the records
    const uint32_t word = front ? 1u : 0u;
    std::memcpy(bytes.data() + node + 0x134, &word, 4);
    return bytes;
}

std::string NodeName(const uint8_t* data) {
    return reinterpret_cast<const char*>(data + At<uint32_t>(data, 0x10));
}

class CharacterAuraTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        AuraTableWriter table;
        AuraTableRowSpec hero{ToFullWidth("Hero"), 0, 0, {}, {}, "aur3", "spk"};
        for (int k = 0; k < 6; ++k) {
            hero.intensityLevels[static_cast<size_t>(k)] = 0.1f * static_cast<float>(k + 1);
            hero.opacityLevels[static_cast<size_t>(k)] = 0.05f * static_cast<float>(k + 1);
        }
        table.rows = {hero,
                      {ToFullWidth("Spark"), 0, 0, {}, {}, "", "spk"},
                      {ToFullWidth("Broken"), 0, 0, {}, {}, "missing", "spk"},
                      {ToFullWidth("Empty"), 0, 0, {}, {}, "", ""},
                      {ToFullWidth("Nine"), 0, 0, {}, {}, "aur9", ""}};
        ::Velk::Tools::EffectPackageEffect three;
        three.parts = {{{"p0.emp"}}, {{"p1.emp", "p2.emp"}}};
        ::Velk::Tools::EffectPackageEffect spark;
        spark.parts = {{{"s0.emp"}}};
        ::Velk::Tools::EffectPackageEffect nine;
        nine.parts = {{{"p0.emp", "p1.emp", "p2.emp", "p0.emp", "p1.emp", "p2.emp", "p0.emp", "p1.emp", "p2.emp"}}};
        const std::string f = "character/aura/";
        WriteArchive(0, {{f + "system/QVCharAuraTbl.dat", table.Write(), false, ""},
                         {f + "AURA/aur3.eepk", ::Velk::Tools::BuildEffectPackage({three}), false, ""},
                         {f + "AURA/aur9.eepk", ::Velk::Tools::BuildEffectPackage({nine}), false, ""},
                         {f + "AURA/p0.emp", ParticleFile("p0", false), false, ""},
                         {f + "AURA/p1.emp", ParticleFile("p1", false), false, ""},
                         {f + "AURA/p2.emp", ParticleFile("p2", true), false, ""},
                         {f + "SPK/spk.eepk", ::Velk::Tools::BuildEffectPackage({spark}), false, ""},
                         {f + "SPK/s0.emp", ParticleFile("s0", true), false, ""}});
        ASSERT_EQ(1, StartManager());
        AuraTable::Get().Unload();
        GetAuraRandomState().state = AuraRandomState::kSeed;
        AuraSwitch() = 1;
    }
    void TearDown() override {
        AuraTable::Get().Unload();
        ArchiveTest::TearDown();
    }
};

TEST_F(CharacterAuraTest, AuraPackageThenSparkPackageFillTheParticleSlots) {
    CharacterAura aura;
    aura.Setup(1, "Hero", 0, 0, 2);
    ASSERT_TRUE(aura.IsActive());
    EXPECT_EQ(11, aura.GetGroupId()); // side 1: position + 9
    ASSERT_NE(nullptr, aura.GetParticleData(0));
    EXPECT_EQ("p0", NodeName(aura.GetParticleData(0)));
    EXPECT_EQ("p1", NodeName(aura.GetParticleData(1)));
    EXPECT_EQ("s0", NodeName(aura.GetParticleData(2))); // the spark file replaced p2
    EXPECT_EQ(nullptr, aura.GetParticleData(3));
    // The aura package's emitter roots are patched, the spark file is not.
    const uint8_t* p0 = aura.GetParticleData(0);
    const uint32_t node = At<uint32_t>(p0, 0x10);
    EXPECT_FLOAT_EQ(0.2f, At<float>(p0, node + 0xA0));
    EXPECT_FLOAT_EQ(0.01f, At<float>(p0, node + 0xA8));
    EXPECT_EQ(15, At<uint16_t>(p0, node + 0x2E));
    EXPECT_EQ(30u, At<uint32_t>(p0, node + 0x28));
    const uint8_t* s0 = aura.GetParticleData(2);
    EXPECT_FLOAT_EQ(0.0f, At<float>(s0, At<uint32_t>(s0, 0x10) + 0xA0));
    EXPECT_NE(nullptr, aura.GetAuraMaterials()); // made even without a material file
    EXPECT_NE(nullptr, aura.GetSparkMaterials());
    EXPECT_FLOAT_EQ(0.5f, aura.GetIntensityLevels()[4]);

    aura.Start();
    EXPECT_NE(nullptr, aura.GetInstance(0));
    EXPECT_NE(nullptr, aura.GetInstance(1));
    EXPECT_NE(nullptr, aura.GetInstance(2)); // the spark file has the front sub-record
    EXPECT_EQ(0x4000u + 11u, aura.GetInstance(0)->key);
    EXPECT_FLOAT_EQ(0.4f, aura.GetDescription(0).p1.z);
    EXPECT_STREQ("Front Aura", aura.GetDescription(2).name);
    EXPECT_EQ(264, aura.GetDescription(1).typeCode);

    aura.Release();
    EXPECT_FALSE(aura.IsActive());
    EXPECT_EQ(nullptr, aura.GetParticleData(0));
    EXPECT_EQ(0, AuraPools::InUse().auras);
}

TEST_F(CharacterAuraTest, InactiveSetupsHoldNothing) {
    const struct {
        const char* name;
        int32_t variant;
    } cases[] = {{"", 0}, {"Nobody", 0}, {"Empty", 0}, {"Broken", 0}};
    for (const auto& c : cases) {
        CharacterAura aura;
        aura.Setup(0, c.name, c.variant, 0, 1);
        EXPECT_FALSE(aura.IsActive()) << c.name;
        EXPECT_EQ(nullptr, aura.GetAuraMaterials()) << c.name;
        EXPECT_EQ(nullptr, aura.GetSparkMaterials()) << c.name;
        EXPECT_EQ(nullptr, aura.GetParticleData(2)) << c.name;
        aura.Start();
        EXPECT_EQ(nullptr, aura.GetInstance(0));
        aura.Boost(false, 3);
        EXPECT_FALSE(aura.IsBoosting());
    }
    EXPECT_TRUE(Vantor::Testing::LogHas("Aura", "AURA/missing.eepk could not be read"));

    // Nine listed files: the ninth is ignored.
    CharacterAura nine;
    nine.Setup(2, "Nine", 0, 0, 0);
    EXPECT_TRUE(nine.IsActive());
    EXPECT_EQ(18, nine.GetGroupId());
    EXPECT_NE(nullptr, nine.GetParticleData(7));
    EXPECT_TRUE(Vantor::Testing::LogHas("Aura", "lists more than eight files: p2.emp ignored"));
}

TEST_F(CharacterAuraTest, SparkOnlyRowsShowOnlyTheFront) {
    CharacterAura aura;
    aura.Setup(0, "Spark", 0, 0, 4);
    ASSERT_TRUE(aura.IsActive());
    EXPECT_EQ(4, aura.GetGroupId());
    EXPECT_EQ(nullptr, aura.GetParticleData(0));
    EXPECT_EQ(nullptr, aura.GetParticleData(1));
    EXPECT_NE(nullptr, aura.GetParticleData(2));
    EXPECT_EQ(nullptr, aura.GetAuraMaterials());
    aura.Start();
    EXPECT_EQ(nullptr, aura.GetDescription(0).effect);
    EXPECT_NE(nullptr, aura.GetDescription(2).effect);
    EXPECT_NE(nullptr, aura.GetInstance(2));
}

class CharacterAuraUpdateTest : public CharacterAuraTest {
protected:
    void SetUp() override {
        CharacterAuraTest::SetUp();
        ::Velk::Tools::SkeletonImageWriter writer;
        ::Velk::Tools::SkeletonImageTransform waist;
        waist.translation = {1.0f, 2.0f, 3.0f, 1.0f};
        writer.nodes.push_back({"BC_WAIST", -1, waist});
        m_skeletonImage = writer.Write();
        m_rig.skeleton = SkeletonInstance::Create(m_skeletonImage.data(), m_skeletonImage.size());
        ASSERT_NE(nullptr, m_rig.skeleton);
    }
    void TearDown() override {
        SkeletonInstance::Delete(m_rig.skeleton);
        m_rig.skeleton = nullptr;
        CharacterAuraTest::TearDown();
    }

    ModelInstanceRegistries m_registries;
    std::vector<uint8_t> m_skeletonImage;
    CharacterRig m_rig;
};

TEST_F(CharacterAuraUpdateTest, UpdatePlacesBodyPointsAndWritesColoursAndFlicker) {
    CharacterAura aura;
    aura.Setup(0, "Hero", 0, 0, 0);
    aura.Start();
    aura.level = 1.0f;
    aura.opacity = 1.7f;
    AuraRandomState expected = GetAuraRandomState();
    const float rA = expected.Fraction(9) + 0.1f;
    const float rB = expected.Fraction(17) + 0.1f;
    aura.Update(&m_rig, Vector4{10.0f, 20.0f, 30.0f, 1.0f});
    EXPECT_FLOAT_EQ(1.0f, aura.GetEffectiveOpacity()); // 1.7 limited to 1.0
    EXPECT_EQ(expected.state, GetAuraRandomState().state);
    EXPECT_FLOAT_EQ(rA, aura.GetFlicker(0));
    EXPECT_FLOAT_EQ(rB, aura.GetFlicker(1));
    const Vector4& waist = aura.GetBodyPoint(0);
    EXPECT_FLOAT_EQ(11.0f, waist.x);
    EXPECT_FLOAT_EQ(22.0f, waist.y);
    EXPECT_FLOAT_EQ(33.0f, waist.z);
    EXPECT_FLOAT_EQ(10.0f, aura.GetBodyPoint(3).x); // no HEAD bone: the identity at the position
    const uint8_t* a = aura.GetParticleData(0);
    const uint8_t* b = aura.GetParticleData(1);
    const uint32_t nodeA = At<uint32_t>(a, 0x10);
    const uint32_t nodeB = At<uint32_t>(b, 0x10);
    const uint32_t childA = nodeA + At<uint32_t>(a, nodeA + 0x9C);
    const uint32_t childB = nodeB + At<uint32_t>(b, nodeB + 0x9C);
    EXPECT_FLOAT_EQ(1.0f, At<float>(a, childA + 0xDC));
    EXPECT_FLOAT_EQ(128.0f / 255.0f, At<float>(b, childB + 0xDC));
    EXPECT_EQ(20, At<uint16_t>(a, childA + 0x28));
    EXPECT_EQ(25, At<uint16_t>(b, childB + 0x28));
    EXPECT_FLOAT_EQ(rA * 22.0f, At<float>(a, nodeA + 0xB0));
    EXPECT_FLOAT_EQ(rB * 22.0f, At<float>(b, nodeB + 0xB0));
    EXPECT_FLOAT_EQ((1.0f + 1.0f) * 0.07f, aura.GetDescription(0).p2.x);
    EXPECT_FLOAT_EQ(0.5f, aura.GetDescription(2).p2.x);

    // The switch off: nothing moves.
    AuraSwitch() = 0;
    const uint32_t state = GetAuraRandomState().state;
    aura.Update(&m_rig, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(state, GetAuraRandomState().state);
}

TEST_F(CharacterAuraUpdateTest, BoostsRaiseLevelZeroUntilTheyDecay) {
    CharacterAura aura;
    aura.Setup(0, "Hero", 0, 0, 0);
    aura.Start();
    const Vector4 here{0.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t state = GetAuraRandomState().state;
    aura.Update(&m_rig, here); // level 0, no boost: nothing
    EXPECT_EQ(state, GetAuraRandomState().state);

    aura.Boost(true, 0); // value 0 changes nothing
    EXPECT_FALSE(aura.IsBoosting());
    EXPECT_EQ(-1, aura.GetLastBoostValue());
    aura.Boost(true, 1);
    EXPECT_TRUE(aura.IsBoosting());
    EXPECT_FLOAT_EQ(0.5f, aura.GetBoostLevel());    // intensity level 4
    EXPECT_FLOAT_EQ(0.25f, aura.GetBoostOpacity()); // opacity level 4
    EXPECT_FLOAT_EQ(4.0f, aura.GetBoostScale());
    EXPECT_EQ(1, aura.GetLastBoostValue());
    int frames = 0;
    while (aura.GetBoostLevel() > 0.0f && frames < 100) {
        aura.Update(&m_rig, here);
        ++frames;
    }
    EXPECT_NEAR(50, frames, 1); // 0.01 per frame
    EXPECT_FLOAT_EQ(0.0f, aura.GetBoostOpacity());
    EXPECT_FLOAT_EQ(1.0f, aura.GetBoostScale());
    EXPECT_TRUE(aura.IsBoosting()); // the flag stays set after the decay

    aura.Boost(true, 1); // the same value: nothing
    EXPECT_FLOAT_EQ(0.0f, aura.GetBoostLevel());
    aura.Boost(true, 2); // larger: reset and restart
    EXPECT_FLOAT_EQ(0.5f, aura.GetBoostLevel());
    EXPECT_EQ(2, aura.GetLastBoostValue());
    aura.StopBoost();
    EXPECT_FALSE(aura.IsBoosting());
    EXPECT_EQ(-1, aura.GetLastBoostValue());
    EXPECT_FLOAT_EQ(1.0f, aura.GetBoostScale());
    AuraSwitch() = 0;
    aura.Boost(true, 1); // remembered, but no boost while auras are off
    EXPECT_EQ(1, aura.GetLastBoostValue());
    EXPECT_FALSE(aura.IsBoosting());
}

} // namespace
} // namespace Vantor::Velk
