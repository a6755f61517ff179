#include "engine/effect/EmParticleEngine.h"

#include <gtest/gtest.h>

namespace Vantor::Kestra {
namespace {

TEST(EmParticleEngineTest, CreatesStartsAndDestroysNamedInstances) {
    EmParticleEngine& engine = EmParticleEngine::GetInstance();
    const size_t before = engine.GetInstanceCount();
    ParticleEngineInstance* instance = engine.CreateInstance("ParticleEngine", kGameParticleEngineSizes, 0);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetName(), "ParticleEngine");
    EXPECT_EQ(instance->GetSizes()[1], 5072u);
    EXPECT_FALSE(instance->IsStarted());
    instance->Start(0);
    EXPECT_TRUE(instance->IsStarted());
    EXPECT_EQ(engine.FindInstance("ParticleEngine"), instance);
    EXPECT_EQ(engine.GetInstanceCount(), before + 1);
    engine.DestroyInstance(instance);
    EXPECT_EQ(engine.FindInstance("ParticleEngine"), nullptr);
    EXPECT_EQ(engine.GetInstanceCount(), before);
    engine.DestroyInstance(nullptr); // ignored
    EXPECT_EQ(engine.GetInstanceCount(), before);
}

TEST(EmParticleEngineTest, ASizeOfZeroCreatesNothing) {
    ParticleEngineSizes sizes = kGameParticleEngineSizes;
    sizes[3] = 0;
    EXPECT_EQ(EmParticleEngine::GetInstance().CreateInstance("Broken", sizes, 0), nullptr);
    EXPECT_EQ(EmParticleEngine::GetInstance().FindInstance("Broken"), nullptr);
}

} // namespace
} // namespace Vantor::Kestra
