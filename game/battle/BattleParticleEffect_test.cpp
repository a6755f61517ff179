#include "game/battle/BattleParticleEffect.h"

#include "game/battle/BattleEffect.h"
#include "game/render/EffectManager.h"

#include "engine/core/Matrix44.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "tools/EmpImageWriter.h"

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
    Kestra::EmEngineDesc desc;
    desc.effectCount = 4;
    desc.runtimeCount = 16;
    desc.instanceCount = 64;
    desc.textureCount = 8;
    desc.fieldCount = 64;
    desc.placementCount = 64;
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

} // namespace
} // namespace Vantor::Velk
