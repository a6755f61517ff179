#include "game/battle/BattleParticleEffect.h"

#include "game/battle/BattleEffect.h"
#include "game/render/EffectManager.h"

#include "engine/core/Matrix44.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "game/battle/BattleParticleTestSupport.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/TexturePack.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/FileSystem.h"
#include "tools/BattleTableWriter.h"
#include "tools/EmpImageWriter.h"
#include "tools/ShaderPackWriter.h"

#include <cstring>

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

// A root null of the given life; looping when asked.
std::vector<uint8_t> BattleParticleEffectImage(uint16_t life, bool loop) {
    ::Velk::Tools::EmpImageWriter writer;
    ::Velk::Tools::EmpNode root;
    root.name = "root";
    root.kind = 0;
    root.lifeBase = life;
    root.flags = loop ? 0x2 : 0x0;
    writer.roots.push_back(root);
    return writer.Build();
}

TEST(BattleParticleEffectTest, PlaysAnImageThroughTheEngineAndDestroysItsEffect) {
    const Kestra::EmEngineDesc desc = TestSupport::SmallParticleEngineDesc();
    Kestra::EmParticleEngine engine;
    ASSERT_EQ(1, engine.Create(&desc, nullptr));
    std::vector<uint8_t> bytes = BattleParticleEffectImage(3, false);
    Kestra::EmEngineDesc usage;
    {
        std::unique_ptr<BattleParticleEffect> effect = BattleParticleEffect::Create(&engine, bytes.data(), bytes.size(), 2.0f);
        ASSERT_NE(nullptr, effect);
        engine.GetPoolUsage(&usage);
        EXPECT_EQ(1u, usage.effectCount);
        effect->SetMatrix(Matrix44::Identity(), 1);
        effect->SetSpeed(1.0f);
        EXPECT_FALSE(effect->IsFinished());
        for (int32_t frame = 0; frame < 20 && !effect->IsFinished(); ++frame) {
            effect->Update();
        }
        EXPECT_TRUE(effect->IsFinished());
    }
    engine.GetPoolUsage(&usage);
    EXPECT_EQ(0u, usage.effectCount);

    std::vector<uint8_t> junk = {1, 2, 3, 4};
    EXPECT_EQ(nullptr, BattleParticleEffect::Create(&engine, junk.data(), junk.size(), 1.0f));
    EXPECT_EQ(nullptr, BattleParticleEffect::Create(nullptr, bytes.data(), bytes.size(), 1.0f));
    EXPECT_EQ(nullptr, BattleParticleEffect::Create(&engine, nullptr, 0, 1.0f));
}

TEST(BattleParticleEffectTest, TheBattleInstallsTheTableFactory) {
    BattleEffect::CreateManagers();
    // No battle resource table and no engine named "ParticleEngine": the table gives nothing.
    EXPECT_EQ(nullptr, BattleParticleEffect::CreateFromTable(3, 0, 0, 1.0f));
    EXPECT_EQ(0u, BattleEffect::GetManager(1)->CreateScaled(3, 0, 0, 1.0f));
    BattleEffect::ReleaseManagers();
    EffectManager::SetTableEffectFactory(nullptr);
}

// A battle table whose technique slot (6, 0) holds an effect container: item 0 a texture pack
// image, item 1 an effect image; variant 0 names both.
class BattleParticleTableTest : public TestSupport::ArchiveTest {
protected:
    static std::vector<uint8_t> TableContainer() {
        const std::vector<uint8_t> textures = ::Velk::Tools::BuildEmbContainer({}, false);
        const std::vector<uint8_t> effect = BattleParticleEffectImage(30, false);
        std::vector<uint8_t> bytes(28 + 2 * 8, 0);
        const uint32_t count = 2;
        const uint32_t table = 28;
        std::memcpy(bytes.data() + 12, &count, 4);
        std::memcpy(bytes.data() + 24, &table, 4);
        const uint32_t textureWord = static_cast<uint32_t>(bytes.size() - table);
        bytes.insert(bytes.end(), textures.begin(), textures.end());
        while (bytes.size() % 16 != 0) {
            bytes.push_back(0);
        }
        const uint32_t effectWord = static_cast<uint32_t>(bytes.size() - (table + 8));
        bytes.insert(bytes.end(), effect.begin(), effect.end());
        std::memcpy(bytes.data() + table, &textureWord, 4);
        std::memcpy(bytes.data() + table + 8, &effectWord, 4);
        return bytes;
    }
    void WriteTableFiles() {
        ::Velk::Tools::BattleTableWriter writer;
        ::Velk::Tools::BattleFileRow row;
        row.folder = "Battle/w/";
        row.label = "TECH";
        row.names[3] = "BWfx.emb";
        writer.AddRow(3, row);
        writer.AddEffectId({"BWfx.xyz", 0, 1, 0, -1});
        std::vector<uint8_t> fileTable;
        std::vector<uint8_t> effectIds;
        std::string error;
        ASSERT_TRUE(writer.BuildFileTable(&fileTable, &error)) << error;
        ASSERT_TRUE(writer.BuildEffectIdTable(&effectIds, &error)) << error;
        WriteEveryArchive();
        WriteArchive(0, {{"QVFileTable64.bin", fileTable, false, ""},
                         {"QVEfctIDTable.etb", effectIds, false, ""},
                         {"w/BWfx.emb", TableContainer(), false, ""}});
        Platform::Archive::Harness::SetManualServer(true);
    }
    template <typename Predicate> bool StepUntil(Predicate done) {
        for (int step = 0; step < 200 && !done(); ++step) {
            Platform::Archive::ExecuteServer();
        }
        return done();
    }
};

TEST_F(BattleParticleTableTest, TableEffectsOwnTheirTexturePackAndMaterialSetAndDrawWithThem) {
    WriteTableFiles();
    ASSERT_EQ(StartManager(), 1);
    auto table = std::make_unique<BattleResourceTable>();
    ASSERT_TRUE(StepUntil([&] { return table->IsLoaded() || table->HasFailed(); }));
    ASSERT_TRUE(table->Relocate());
    table->AssignSlot(6, 0, 0, 0);
    ASSERT_EQ(0, table->LoadSlot(6, 0));
    ASSERT_TRUE(StepUntil([&] { return table->AreAllSlotsLoaded() || table->HasFailedSlot(); }));
    const Kestra::EmEngineDesc desc = TestSupport::SmallParticleEngineDesc();
    Kestra::EmParticleEngine* engine =
        Kestra::EmParticleEngineManager::GetInstance().CreateEngine("ParticleEngine", &desc, nullptr);
    ASSERT_NE(nullptr, engine);
    {
        std::unique_ptr<EffectObject> made = BattleParticleEffect::CreateFromTable(6, 0, 0, 1.0f);
        auto* effect = dynamic_cast<BattleParticleEffect*>(made.get());
        ASSERT_NE(nullptr, effect);
        ASSERT_NE(nullptr, effect->GetTextures());
        ASSERT_NE(nullptr, effect->GetMaterials());
        // The pack holds the texture item (right behind the two entries).
        EXPECT_EQ(table->GetSlotFile(6, 0, 3) + 28 + 2 * 8, effect->GetTextures()->GetBoundImage());
        Kestra::EmDrawContext context;
        effect->Draw(&context);
        EXPECT_EQ(effect->GetTextures(), context.currentTexturePack);
        EXPECT_EQ(effect->GetMaterials(), context.currentMaterialSet);
        EXPECT_EQ(nullptr, BattleParticleEffect::CreateFromTable(6, 0, 7, 1.0f)); // no such variant
    }
    Kestra::EmEngineDesc usage;
    engine->GetPoolUsage(&usage);
    EXPECT_EQ(0u, usage.effectCount);
    Kestra::EmParticleEngineManager::GetInstance().DestroyEngine(engine);
}

} // namespace
} // namespace Vantor::Velk
