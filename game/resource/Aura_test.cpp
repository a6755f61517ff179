#include "game/resource/Aura.h"

#include "engine/effect/EmParticle.h"
#include "engine/graphics/DrawContext.h"
#include "engine/effect/EmParticleEngine.h"
#include "game/resource/model/AuraDefinition.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

// An effect that finishes after a given number of engine updates.
class AuraTestEffect final : public Kestra::EmParticle {
public:
    bool IsFinished() const override { return updates >= lifetime; }
    int32_t updates = 0;
    int32_t lifetime = 1000;
};

class AuraTestEngine final : public Kestra::EmParticleEngine {
public:
    Kestra::EmParticle* CreateEffect(const Kestra::EmpImage*, MaterialSet*, uint32_t group, float scale) override {
        lastGroup = group;
        lastScale = scale;
        if (refuse) {
            return nullptr;
        }
        auto* effect = new AuraTestEffect();
        effect->lifetime = effectLifetime;
        ++created;
        return effect;
    }
    void DestroyEffect(Kestra::EmParticle* effect) override {
        ++destroyed;
        delete effect;
    }
    void UpdateEffect(Kestra::EmParticle* effect) override { ++static_cast<AuraTestEffect*>(effect)->updates; }
    uint16_t DrawEffect(Kestra::EmParticle* effect, Kestra::EmDrawContext*) override {
        drawnAt.push_back(effect->world.m[3][0]);
        return 0;
    }

    int32_t created = 0;
    int32_t destroyed = 0;
    int32_t effectLifetime = 1000;
    bool refuse = false;
    uint32_t lastGroup = 99;
    float lastScale = 0.0f;
    std::vector<float> drawnAt;
};

class AuraTest : public ::testing::Test {
protected:
    void SetUp() override {
        AuraPools::Shutdown();
        AuraPools::SetEngine(&engine);
        AuraPools::Initialize();
        GetAuraRandomState().state = AuraRandomState::kSeed;
        for (int j = 0; j < 8; ++j) {
            starts[j] = {10.0f * static_cast<float>(j), 0.0f, 0.0f, 2.0f};
            ends[j] = {10.0f * static_cast<float>(j) + 1.0f, 0.0f, 0.0f, 3.0f};
            definition.startPoints[j] = &starts[j];
            definition.endPoints[j] = &ends[j];
        }
        definition.bodyPoints = &centre;
        definition.typeCode = 0x101;
    }
    void TearDown() override {
        AuraPools::Shutdown();
        AuraPools::SetEngine(nullptr);
    }

    // The particle positions' x of the aura's holder.
    static std::vector<float> ParticleXs(const Aura* aura) {
        std::vector<float> xs;
        for (const AuraLink* link = aura->firstLink; link != nullptr; link = link->next) {
            for (const AuraParticle* p = link->emitter->firstParticle; p != nullptr; p = p->next) {
                xs.push_back(p->position.x);
            }
        }
        return xs;
    }

    AuraTestEngine engine;
    AuraDefinition definition;
    Vector4 centre{0, 0, 0, 1};
    Vector4 starts[8];
    Vector4 ends[8];
};

TEST_F(AuraTest, RatesCarryTheirFractionAndChanceModeStillDrawsRandomSteps) {
    definition.spawnMode = 0;
    definition.p2.x = 2.5f;
    Aura* aura = Aura::Create(&definition, 0x4001);
    ASSERT_NE(nullptr, aura);
    EXPECT_EQ(2, aura->emitterCount);
    Aura::Update(nullptr, aura, 1.0f, 0.0f);
    EXPECT_EQ(2, engine.created);
    Aura::Update(nullptr, aura, 1.0f, 0.0f);
    EXPECT_EQ(5, engine.created);
    EXPECT_EQ(0u, engine.lastGroup);

    AuraDefinition chance = definition;
    chance.spawnMode = 1;
    chance.p2.x = 0.0f;
    Aura* idle = Aura::Create(&chance, 0x4002);
    AuraRandomState expected = GetAuraRandomState();
    Aura::Update(nullptr, idle, 1.0f, 0.0f);
    expected.Advance(9);
    EXPECT_EQ(expected.state, GetAuraRandomState().state);
    EXPECT_EQ(5, engine.created);
    Aura::Destroy(idle);
    Aura::Destroy(aura);
    EXPECT_EQ(engine.created, engine.destroyed);
}

TEST_F(AuraTest, TheLevelChoosesThePointPairs) {
    definition.p2.x = 1.0f;
    struct Case {
        float level;
        float low;
        float high;
    };
    const Case cases[] = {{0.1f, 40.0f, 41.0f}, {0.25f, 0.0f, 11.0f}, {0.5f, 20.0f, 31.0f}};
    for (const Case& c : cases) {
        Aura* aura = Aura::Create(&definition, 0x4000);
        for (int i = 0; i < 8; ++i) {
            Aura::Update(nullptr, aura, 1.0f, c.level);
        }
        const std::vector<float> xs = ParticleXs(aura);
        ASSERT_EQ(8u, xs.size()) << c.level;
        for (float x : xs) {
            EXPECT_GE(x, c.low) << c.level;
            EXPECT_LE(x, c.high) << c.level;
        }
        Aura::Destroy(aura);
    }
    EXPECT_EQ(engine.created, engine.destroyed);
    const AuraPoolCounts counts = AuraPools::InUse();
    EXPECT_EQ(0, counts.auras + counts.links + counts.emitters + counts.particles);
}

TEST_F(AuraTest, AFinishedAuraIsSweptAndDrawsAtItsOffset) {
    definition.p2.x = 1.0f;
    definition.p1.x = 2.0f;
    engine.effectLifetime = 2;
    Aura* aura = Aura::Create(&definition, 0x4000);
    Aura::Update(nullptr, aura, 1.0f, 0.0f); // one particle
    const Vector4 offset{100.0f, 0.0f, 0.0f, 0.0f};
    Kestra::EmDrawContext context;
    Aura::Draw(aura, context, &offset);
    ASSERT_EQ(1u, engine.drawnAt.size());
    EXPECT_NEAR(100.0f + 0.6f * ParticleXs(aura)[0], engine.drawnAt[0], 1e-4f);
    for (int i = 0; i < 6 && aura->emitterCount > 0; ++i) {
        Aura::Update(nullptr, aura, 1.0f, 0.0f);
    }
    EXPECT_EQ(-1, aura->emitterCount);
    EXPECT_EQ(aura, AuraPools::FirstLive());
    Aura::SweepFinished();
    EXPECT_EQ(nullptr, AuraPools::FirstLive());
    EXPECT_EQ(engine.created, engine.destroyed);
}

TEST_F(AuraTest, FullPoolsAndRefusedEffectsMakeNothing) {
    std::vector<Aura*> auras;
    while (Aura* aura = Aura::Create(nullptr, 0x4000)) {
        auras.push_back(aura);
    }
    EXPECT_EQ(static_cast<size_t>(AuraPools::kAuras), auras.size());
    for (Aura* aura : auras) {
        Aura::Destroy(aura);
    }
    Aura::Destroy(auras[0]); // not in use any more: ignored
    EXPECT_EQ(0, AuraPools::InUse().auras);

    engine.refuse = true;
    definition.p2.x = 3.0f;
    Aura* aura = Aura::Create(&definition, 0x4000);
    Aura::Update(nullptr, aura, 1.0f, 0.0f);
    EXPECT_TRUE(ParticleXs(aura).empty());
    EXPECT_EQ(1, AuraPools::InUse().particles); // only the spawner's timer
    Aura::Destroy(aura);
}

std::vector<uint8_t> AuraTestTrack(const std::vector<int16_t>& frames) {
    std::vector<uint8_t> image(16 + 4 * frames.size(), 0);
    image[0] = static_cast<uint8_t>(frames.size());
    image[4] = 16;
    for (size_t k = 0; k < frames.size(); ++k) {
        image[16 + 4 * k] = static_cast<uint8_t>(frames[k]);
        image[17 + 4 * k] = static_cast<uint8_t>(static_cast<uint16_t>(frames[k]) >> 8);
    }
    return image;
}

TEST(AuraKeySearchTest, FindKeyIndexSearchesSortedFramesWithinTheImage) {
    const std::vector<uint8_t> image = AuraTestTrack({0, 10, 20, 30, 40});
    struct Case {
        float time;
        int32_t index;
    };
    const Case cases[] = {{0.5f, 0}, {1.0f, 0}, {10.0f, 1}, {15.0f, 1}, {29.9f, 2}, {35.0f, 3}, {100.0f, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, FindKeyIndex(image.data(), image.size(), 0, c.time)) << c.time;
    }
    const std::vector<uint8_t> late = AuraTestTrack({5, 10});
    EXPECT_EQ(0, FindKeyIndex(late.data(), late.size(), 0, 2.0f)); // below the first key
    const std::vector<uint8_t> none = AuraTestTrack({});
    EXPECT_EQ(0, FindKeyIndex(none.data(), none.size(), 0, 5.0f));
    EXPECT_EQ(0, FindKeyIndex(image.data(), image.size(), 8, 5.0f));          // track past the end
    EXPECT_EQ(0, FindKeyIndex(image.data(), image.size() - 1, 0, 35.0f));     // keys past the end
}

} // namespace
} // namespace Vantor::Velk
