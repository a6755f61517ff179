#include "game/battle/ChargeImpactEffect.h"

#include "game/battle/BattleParticleEffect.h"
#include "game/battle/BattleParticleTestSupport.h"
#include "game/battle/ClashDuel.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "engine/effect/EmParticle.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "tools/EffectPackageWriter.h"
#include "tools/EmpImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::BuildEffectPackage;
using ::Velk::Tools::EffectPackageEffect;

// Package paths inside the battle archive.
constexpr const char* kNormalEntry = "sys/effect/chargeimpact/EF_SYS_JUST_NRM.eepk";
constexpr const char* kPerfectEntry = "sys/effect/chargeimpact/EF_SYS_JUST_PFT.eepk";

std::vector<uint8_t> ImpactImage() {
    ::Velk::Tools::EmpImageWriter writer;
    ::Velk::Tools::EmpNode root;
    root.name = "flash";
    root.kind = 0;
    root.lifeBase = 5;
    writer.roots.push_back(root);
    return writer.Build();
}

// A package whose first effect has no parts, whose second names `name` first in its first part.
std::vector<uint8_t> ImpactPackage(const std::string& name) {
    EffectPackageEffect empty;
    EffectPackageEffect named;
    named.parts.push_back({{name}, 0});
    named.parts.push_back({{"ignored.emp"}, 0});
    return BuildEffectPackage({empty, named});
}

Camera* g_testCamera = nullptr;
Camera* TestCamera() {
    return g_testCamera;
}

class ChargeImpactEffectTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        TestSupport::ArchiveTest::SetUp();
        g_testCamera = &m_camera;
        ChargeImpactEffect::SetCameraSource(&TestCamera);
    }
    void TearDown() override {
        ChargeImpactEffect::SetCameraSource(nullptr);
        g_testCamera = nullptr;
        if (m_engine != nullptr) {
            Kestra::EmParticleEngineManager::GetInstance().DestroyEngine(m_engine);
        }
        TestSupport::ArchiveTest::TearDown();
    }
    // Writes both packages (null bytes: that package is missing) and starts the engine.
    void Start(const std::vector<uint8_t>* normal, const std::vector<uint8_t>* perfect) {
        std::vector<::Velk::Tools::PackEntry> entries = {
            {"sys/effect/chargeimpact/nrm.emp", ImpactImage(), false, ""},
            {"sys/effect/chargeimpact/pft.emp", ImpactImage(), false, ""},
            {"sys/effect/chargeimpact/broken.emp", TestSupport::Bytes("not an image"), false, ""},
        };
        if (normal != nullptr) {
            entries.push_back({kNormalEntry, *normal, false, ""});
        }
        if (perfect != nullptr) {
            entries.push_back({kPerfectEntry, *perfect, false, ""});
        }
        WriteArchive(0, entries);
        ASSERT_EQ(StartManager(), 1);
        const Kestra::EmEngineDesc desc = TestSupport::SmallParticleEngineDesc();
        m_engine = Kestra::EmParticleEngineManager::GetInstance().CreateEngine("ParticleEngine", &desc, nullptr);
        ASSERT_NE(nullptr, m_engine);
    }
    uint32_t LiveEffects() const {
        Kestra::EmEngineDesc usage;
        m_engine->GetPoolUsage(&usage);
        return usage.effectCount;
    }
    static Kestra::EmParticle* ParticleOf(EffectInstance& record) {
        auto* effect = static_cast<BattleParticleEffect*>(record.effect.get());
        return effect != nullptr ? effect->GetParticle() : nullptr;
    }

    Camera m_camera;
    Kestra::EmParticleEngine* m_engine = nullptr;
};

TEST_F(ChargeImpactEffectTest, LoadsBothRecordsAndBindsEachMaterialSetToBothImages) {
    const std::vector<uint8_t> normal = ImpactPackage("nrm.emp");
    const std::vector<uint8_t> perfect = ImpactPackage("pft.emp");
    Start(&normal, &perfect);
    ChargeImpactEffect effect;
    EXPECT_EQ(ChargeImpactEffect::kNone, effect.GetVariant());
    ASSERT_NE(nullptr, effect.GetData(ChargeImpactEffect::kNormal));
    ASSERT_NE(nullptr, effect.GetData(ChargeImpactEffect::kPerfect));
    struct Case {
        int32_t variant;
        float scale;
    };
    for (const Case c : {Case{ChargeImpactEffect::kNormal, 2.0f}, Case{ChargeImpactEffect::kPerfect, 1.0f}}) {
        EffectInstance& record = effect.GetRecord(c.variant);
        EXPECT_EQ(c.scale, record.scale.x);
        EXPECT_EQ(c.scale, record.scale.z);
        EXPECT_EQ(-1.9f, record.position.x);
        EXPECT_EQ(-0.9f, record.position.y);
        EXPECT_TRUE(record.world.Equals(Matrix44::Identity()));
        EXPECT_EQ(nullptr, record.effect);
        ASSERT_NE(nullptr, record.file);
        ASSERT_EQ(1u, record.file->emitters.size());
        MaterialSet* materials = record.file->emitters[0].materials.get();
        ASSERT_NE(nullptr, materials);
        EXPECT_NE(nullptr, record.file->emitters[0].textures);
        // Four bindings: each record's set with both images.
        EXPECT_NE(nullptr, m_engine->FindResource(materials, effect.GetData(ChargeImpactEffect::kNormal)));
        EXPECT_NE(nullptr, m_engine->FindResource(materials, effect.GetData(ChargeImpactEffect::kPerfect)));
    }
    MaterialSet* normalSet = effect.GetRecord(ChargeImpactEffect::kNormal).file->emitters[0].materials.get();
    const Kestra::EmpImage* normalData = effect.GetData(ChargeImpactEffect::kNormal);
    effect.Destroy();
    EXPECT_EQ(nullptr, m_engine->FindResource(normalSet, normalData));
    EXPECT_EQ(nullptr, effect.GetData(ChargeImpactEffect::kNormal));
    EXPECT_EQ(nullptr, effect.GetData(ChargeImpactEffect::kPerfect));
    EXPECT_FALSE(effect.GetRecord(ChargeImpactEffect::kNormal).IsLive());
    EXPECT_FALSE(effect.GetRecord(ChargeImpactEffect::kPerfect).IsLive());
    effect.Destroy(); // twice is harmless
}

TEST_F(ChargeImpactEffectTest, PlaysStepsAndFinishesEachVariant) {
    const std::vector<uint8_t> normal = ImpactPackage("nrm.emp");
    const std::vector<uint8_t> perfect = ImpactPackage("pft.emp");
    Start(&normal, &perfect);
    ChargeImpactEffect effect;
    EffectInstance& normalRecord = effect.GetRecord(ChargeImpactEffect::kNormal);
    EffectInstance& perfectRecord = effect.GetRecord(ChargeImpactEffect::kPerfect);

    effect.PlayNormal();
    EXPECT_EQ(ChargeImpactEffect::kNormal, effect.GetVariant());
    ASSERT_NE(nullptr, normalRecord.effect);
    EXPECT_EQ(0u, normalRecord.flags);
    EffectObject* playing = normalRecord.effect.get();
    effect.PlayNormal(); // still playing: not restarted
    EXPECT_EQ(playing, normalRecord.effect.get());
    EXPECT_EQ(1u, LiveEffects());

    // The first step places the effect: scale 2, then the position.
    effect.Update();
    ASSERT_NE(nullptr, ParticleOf(normalRecord));
    const Matrix44& placed = ParticleOf(normalRecord)->world;
    EXPECT_FLOAT_EQ(2.0f, placed.m[0][0]);
    EXPECT_FLOAT_EQ(2.0f, placed.m[1][1]);
    EXPECT_FLOAT_EQ(-1.9f, placed.m[3][0]);
    EXPECT_FLOAT_EQ(-0.9f, placed.m[3][1]);

    // Stepped until the engine reports it finished: then destroyed at the same update.
    int frames = 1;
    while (normalRecord.effect != nullptr && frames < 500) {
        effect.Update();
        ++frames;
    }
    EXPECT_LT(frames, 500);
    EXPECT_EQ(nullptr, normalRecord.effect);
    EXPECT_EQ(ChargeImpactEffect::kRecordFinished, normalRecord.flags & ChargeImpactEffect::kRecordFinished);
    EXPECT_EQ(ChargeImpactEffect::kNormal, effect.GetVariant());
    EXPECT_EQ(0u, LiveEffects());
    effect.Update(); // nothing left to step

    // The perfect variant after the normal one finished: a new effect, the normal record idle. An
    // explicit world matrix is passed on unchanged.
    effect.PlayPerfect();
    EXPECT_EQ(ChargeImpactEffect::kPerfect, effect.GetVariant());
    ASSERT_NE(nullptr, perfectRecord.effect);
    EXPECT_EQ(nullptr, normalRecord.effect);
    Matrix44 world = Matrix44::Identity();
    world.m[3][2] = 7.0f;
    perfectRecord.world = world;
    effect.Update();
    EXPECT_EQ(7.0f, ParticleOf(perfectRecord)->world.m[3][2]);
    EXPECT_EQ(1.0f, ParticleOf(perfectRecord)->world.m[0][0]);

    // A lifetime ends the effect when it counts down to 0.
    perfectRecord.life = 2;
    effect.Update();
    EXPECT_NE(nullptr, perfectRecord.effect);
    effect.Update();
    EXPECT_EQ(nullptr, perfectRecord.effect);
    EXPECT_EQ(0, perfectRecord.life);

    // Switching the variant freezes the other effect: only the current one is stepped.
    effect.PlayNormal();
    effect.PlayPerfect();
    effect.PlayNormal();
    ASSERT_NE(nullptr, perfectRecord.effect);
    Kestra::EmParticle* frozen = ParticleOf(perfectRecord);
    const Matrix44 frozenWorld = frozen->world;
    for (int i = 0; i < 3; ++i) {
        effect.Update();
    }
    EXPECT_TRUE(frozen->world.Equals(frozenWorld)); // never placed
    EXPECT_EQ(2u, LiveEffects());
}

TEST_F(ChargeImpactEffectTest, DrawsThroughTheOverlayCameraAndGivesTheSceneCameraBack) {
    const std::vector<uint8_t> normal = ImpactPackage("nrm.emp");
    const std::vector<uint8_t> perfect = ImpactPackage("pft.emp");
    Start(&normal, &perfect);
    ChargeImpactEffect effect;
    effect.PlayNormal();
    effect.Update();
    EffectInstance& record = effect.GetRecord(ChargeImpactEffect::kNormal);

    // The overlay's view and projection, from a camera of its own.
    Camera overlay;
    overlay.eye = Vector4{0.0f, 0.0f, -6.0f, 1.0f};
    overlay.target = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    overlay.SetFieldOfView(0.7853982f);
    overlay.dirty |= Camera::kDirtyAll;
    const Matrix44 overlayView = overlay.GetViewMatrix();
    const Matrix44 overlayProjection = overlay.GetProjectionMatrix();

    struct Case {
        const char* what;
        Vector4 eye;
        float roll;
        float fieldOfView;
    };
    const Case cases[] = {
        {"behind the field", {3.0f, 8.0f, -20.0f, 1.0f}, 0.0f, 0.5f},
        {"rolled and wide", {-5.0f, 2.0f, 4.0f, 1.0f}, 0.7f, 1.2f},
    };
    for (const Case& c : cases) {
        m_camera.eye = c.eye;
        m_camera.target = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
        m_camera.roll = c.roll;
        m_camera.up = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
        m_camera.SetFieldOfView(c.fieldOfView);
        m_camera.dirty |= Camera::kDirtyAll;
        const Matrix44 view = m_camera.GetViewMatrix();
        const Matrix44 projection = m_camera.GetProjectionMatrix();

        Kestra::EmDrawContext context;
        context.viewState.view = view;
        context.viewState.projection = projection;
        context.viewSettings.value = 4;
        context.modelDrawFlags = ModelDrawFlag::kCull;
        // What the effect draws with, caught by a wrapper around its own draw.
        struct Spy : EffectObject {
            std::unique_ptr<EffectObject> inner;
            Kestra::EmDrawContext seen;
            int32_t mode = 0;
            uint32_t flags = 0;
            int draws = 0;
            void Update() override { inner->Update(); }
            void Draw(Kestra::EmDrawContext* ctx) override {
                ++draws;
                seen.viewState.view = ctx->viewState.view;
                seen.viewState.projection = ctx->viewState.projection;
                seen.viewState.world = ctx->viewState.world;
                seen.currentTexturePack = ctx->currentTexturePack;
                seen.currentMaterialSet = ctx->currentMaterialSet;
                mode = ctx->viewSettings.value;
                flags = ctx->modelDrawFlags;
                inner->Draw(ctx);
            }
            bool IsFinished() const override { return inner->IsFinished(); }
            void SetSpeed(float s) override { inner->SetSpeed(s); }
            void SetScale(float s) override { inner->SetScale(s); }
            void SetMatrix(const Matrix44& m, int move) override { inner->SetMatrix(m, move); }
        };
        auto spy = std::make_unique<Spy>();
        spy->inner = std::move(record.effect);
        Spy* seen = spy.get();
        record.effect = std::move(spy);

        effect.Draw(&context);
        ASSERT_EQ(1, seen->draws) << c.what;
        EXPECT_TRUE(seen->seen.viewState.view.Equals(overlayView)) << c.what;
        EXPECT_TRUE(seen->seen.viewState.projection.Equals(overlayProjection)) << c.what;
        EXPECT_TRUE(seen->seen.viewState.world.Equals(Matrix44::Identity())) << c.what;
        EXPECT_EQ(8, seen->mode) << c.what;
        EXPECT_EQ(ModelDrawFlag::kCull | ModelDrawFlag::kBindTextures | ModelDrawFlag::kExternalMaterials, seen->flags)
            << c.what;
        EXPECT_EQ(record.file->emitters[0].textures.get(), seen->seen.currentTexturePack) << c.what;
        EXPECT_EQ(record.file->emitters[0].materials.get(), seen->seen.currentMaterialSet) << c.what;

        // The scene camera and the context are as they were.
        EXPECT_EQ(c.eye.x, m_camera.eye.x) << c.what;
        EXPECT_EQ(c.eye.z, m_camera.eye.z) << c.what;
        EXPECT_EQ(1.0f, m_camera.target.y) << c.what;
        EXPECT_EQ(1.0f, m_camera.up.z) << c.what;
        EXPECT_EQ(c.fieldOfView, m_camera.GetFieldOfView()) << c.what;
        EXPECT_EQ(c.roll, m_camera.roll) << c.what;
        EXPECT_TRUE(m_camera.GetViewMatrix().Equals(view)) << c.what;
        EXPECT_TRUE(context.viewState.view.Equals(view)) << c.what;
        EXPECT_TRUE(context.viewState.projection.Equals(projection)) << c.what;
        EXPECT_EQ(4, context.viewSettings.value) << c.what;
        EXPECT_EQ(ModelDrawFlag::kCull, context.modelDrawFlags) << c.what;

        // A finished record is not drawn.
        record.flags |= ChargeImpactEffect::kRecordFinished;
        effect.Draw(&context);
        EXPECT_EQ(1, seen->draws) << c.what;
        record.flags = 0;
        record.effect = std::move(seen->inner);
    }
}

TEST_F(ChargeImpactEffectTest, ABadOrMissingPackageLeavesItsVariantEmpty) {
    std::vector<uint8_t> good = ImpactPackage("pft.emp");
    std::vector<uint8_t> outside = good;
    const uint32_t far = 0xFFFFFFF0u;
    std::memcpy(outside.data() + 16, &far, sizeof(far)); // effect table outside the file
    std::vector<uint8_t> cut = good;
    cut.pop_back(); // the name loses its terminator
    std::vector<uint8_t> noParts = BuildEffectPackage({EffectPackageEffect{}});
    struct Case {
        const char* what;
        std::vector<uint8_t> normal; // empty: missing
    };
    const Case cases[] = {
        {"missing", {}},
        {"not a package", TestSupport::Bytes("#EPK short")},
        {"table outside the file", outside},
        {"name outside the file", cut},
        {"no qualifying part", noParts},
        {"not a particle file", ImpactPackage("model.emo")},
        {"particle file missing", ImpactPackage("absent.emp")},
        {"bad particle image", ImpactPackage("broken.emp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Start(c.normal.empty() ? nullptr : &c.normal, &good);
        ChargeImpactEffect effect;
        EXPECT_EQ(nullptr, effect.GetData(ChargeImpactEffect::kNormal));
        ASSERT_NE(nullptr, effect.GetData(ChargeImpactEffect::kPerfect));
        effect.PlayNormal();
        EXPECT_EQ(ChargeImpactEffect::kNormal, effect.GetVariant());
        EXPECT_EQ(nullptr, effect.GetRecord(ChargeImpactEffect::kNormal).effect);
        Kestra::EmDrawContext context;
        effect.Update();
        effect.Draw(&context);
        effect.PlayPerfect();
        EXPECT_NE(nullptr, effect.GetRecord(ChargeImpactEffect::kPerfect).effect);
    }
}

TEST_F(ChargeImpactEffectTest, WithoutPackagesEverythingIsANoOp) {
    Start(nullptr, nullptr);
    ChargeImpactEffect effect;
    const Vector4 eye = m_camera.eye;
    Kestra::EmDrawContext context;
    effect.Update();
    effect.Draw(&context);
    effect.PlayPerfect();
    effect.PlayNormal();
    effect.Update();
    effect.Draw(&context);
    EXPECT_EQ(0u, LiveEffects());
    EXPECT_EQ(eye.z, m_camera.eye.z);
    effect.Destroy();
}

TEST_F(ChargeImpactEffectTest, TheDuelMakesTheOneEffectAndDestroysItWithItself) {
    Start(nullptr, nullptr);
    EXPECT_EQ(nullptr, ChargeImpactEffect::GetInstance());
    {
        ClashDuel first;
        ChargeImpactEffect* made = ChargeImpactEffect::GetInstance();
        ASSERT_NE(nullptr, made);
        {
            ClashDuel second; // the slot is taken: no second effect
            EXPECT_EQ(made, ChargeImpactEffect::GetInstance());
            EXPECT_EQ(nullptr, ChargeImpactEffect::CreateInstance());
        }
        EXPECT_EQ(made, ChargeImpactEffect::GetInstance()); // still the first duel's
    }
    EXPECT_EQ(nullptr, ChargeImpactEffect::GetInstance());
    // A standalone effect does not take the slot.
    ChargeImpactEffect standalone;
    EXPECT_EQ(nullptr, ChargeImpactEffect::GetInstance());
}

} // namespace
} // namespace Vantor::Velk
