#include "game/battle/EffectPackage.h"

#include "game/battle/BattleEffect.h"
#include "game/render/EffectFile.h"
#include "game/resource/FileLoaderTestSupport.h"

#include "engine/effect/EmParticleEngine.h"
#include "engine/graphics/DrawContext.h"
#include "game/battle/BattleParticleTestSupport.h"
#include "engine/graphics/MaterialSet.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/ModelData.h"
#include "engine/graphics/TexturePack.h"
#include "tools/EffectPackageWriter.h"
#include "tools/EmpImageWriter.h"
#include "tools/MaterialSetImageWriter.h"
#include "tools/ModelImageWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::BuildEffectPackage;
using ::Velk::Tools::EffectPackageEffect;

std::vector<uint8_t> EffectPackageTestImage() {
    ::Velk::Tools::EmpImageWriter writer;
    ::Velk::Tools::EmpNode root;
    root.name = "root";
    root.kind = 0;
    root.lifeBase = 30;
    writer.roots.push_back(root);
    return writer.Build();
}

void PatchEffectPackageU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

TEST(EffectPackageParseTest, RefusesPackagesThatDoNotHoldTheEffect) {
    EffectPackageEffect effect;
    effect.parts.push_back({{"a.emp"}, 0});
    const std::vector<uint8_t> good = BuildEffectPackage({effect});
    // Offsets in the written package: effect 0 at 20, its part record at 68, the name table at 80,
    // the name at 84.
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        int32_t effectNumber;
    };
    const Case cases[] = {
        {"wrong magic", 0, 0x4B504558u, 0},
        {"effect number past the count", 0, 0x4B504523u, 1},
        {"negative effect number", 0, 0x4B504523u, -1},
        {"effect table outside", 16, 0xFFFFFFF0u, 0},
        {"no effect table", 16, 0, 0},
        {"part records outside", 52, 0x7FFFFFFFu, 0},
        {"name table outside", 76, 0x10000u, 0},
        {"name outside", 80, 0x10000u, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        PatchEffectPackageU32(bytes, c.offset, c.value);
        EffectFile file;
        EXPECT_EQ(-1, EffectPackage::Parse(&file, bytes.data(), bytes.size(), "fx/", 1, c.effectNumber)) << c.what;
        EXPECT_TRUE(file.emitters.empty()) << c.what;
    }
    // A name that runs to the end of the package without its terminator.
    std::vector<uint8_t> cut = good;
    cut.pop_back();
    EffectFile file;
    EXPECT_EQ(-1, EffectPackage::Parse(&file, cut.data(), cut.size(), "fx/", 1, 0));
    // Too short for a header.
    EXPECT_EQ(-1, EffectPackage::Parse(&file, good.data(), 12, "fx/", 1, 0));
    EXPECT_EQ(-3, EffectPackage::Parse(nullptr, good.data(), good.size(), "fx/", 1, 0));
    EXPECT_EQ(-3, EffectPackage::Parse(&file, nullptr, 0, "fx/", 1, 0));
}

class EffectPackageTest : public TestSupport::ArchiveTest {
protected:
    void TearDown() override {
        if (m_engine != nullptr) {
            Kestra::EmParticleEngineManager::GetInstance().DestroyEngine(m_engine);
        }
        TestSupport::ArchiveTest::TearDown();
    }
    void CreateEngine() {
        const Kestra::EmEngineDesc desc = TestSupport::SmallParticleEngineDesc();
        m_engine = Kestra::EmParticleEngineManager::GetInstance().CreateEngine("ParticleEngine", &desc, nullptr);
        ASSERT_NE(nullptr, m_engine);
    }
    Kestra::EmParticleEngine* m_engine = nullptr;
};

TEST_F(EffectPackageTest, ReadsThePartFilesOfTheChosenEffect) {
    EffectPackageEffect first;
    first.parts.push_back({{"one.emp"}, 0});
    EffectPackageEffect second;
    second.parts.push_back({{"spark.emp", "", "shared.emb"}, 0});            // material derived
    second.parts.push_back({{"body.emo", "body_mat.emm", "", "body.ema"}, 3}); // texture derived
    second.parts.push_back({{}, 0});                                          // no names: skipped
    second.parts.push_back({{"notes.txt"}, 0});                               // neither kind: skipped
    const std::vector<uint8_t> package = BuildEffectPackage({first, second});
    WriteArchive(1, {{"fx/pkg.eepk", package, false, ""},
                     {"fx/spark.emp", TestSupport::Bytes("EMP!"), false, ""},
                     {"fx/spark.emm", TestSupport::Bytes("MAT"), false, ""},
                     {"fx/shared.emb", TestSupport::Bytes("#EMBx"), false, ""},
                     {"fx/body.emo", TestSupport::Bytes("MODEL"), false, ""},
                     {"fx/body_mat.emm", TestSupport::Bytes("BMAT"), false, ""},
                     {"fx/body.ema", TestSupport::Bytes("ANIM"), false, ""}});
    ASSERT_EQ(StartManager(), 1);

    EffectFile file;
    ASSERT_EQ(0, EffectPackage::Parse(&file, package.data(), package.size(), "resource/common/fx/", 1, 1));
    ASSERT_EQ(1u, file.emitters.size());
    ASSERT_EQ(1u, file.models.size());
    const EffectEmitterPart& emitter = file.emitters[0];
    ASSERT_NE(nullptr, emitter.particleFile);
    EXPECT_EQ(TestSupport::Bytes("EMP!"), *emitter.particleFile);
    ASSERT_NE(nullptr, emitter.materialFile);
    EXPECT_EQ(TestSupport::Bytes("MAT"), *emitter.materialFile);
    ASSERT_NE(nullptr, emitter.textureFile);
    EXPECT_EQ(TestSupport::Bytes("#EMBx"), *emitter.textureFile);
    EXPECT_EQ(nullptr, emitter.effect);
    const EffectModelPart& model = file.models[0];
    EXPECT_EQ(TestSupport::Bytes("MODEL"), *model.modelFile);
    EXPECT_EQ(TestSupport::Bytes("BMAT"), *model.materialFile);
    EXPECT_EQ(nullptr, model.textureFile); // "body.emb" is not in the archive
    ASSERT_NE(nullptr, model.animationFile);
    EXPECT_EQ(TestSupport::Bytes("ANIM"), *model.animationFile);
    EXPECT_EQ(3, model.clipIndex);
    EXPECT_EQ(1.0f, model.speed);

    // Effect 0 names a file that does not exist: the part is there, its file null.
    EffectFile other;
    ASSERT_EQ(0, EffectPackage::Parse(&other, package.data(), package.size(), "resource/common/fx/", 1, 0));
    ASSERT_EQ(1u, other.emitters.size());
    EXPECT_EQ(nullptr, other.emitters[0].particleFile);
}

TEST_F(EffectPackageTest, LoadingBuildsTheEffectsAndModelsOfTheParts) {
    ::Velk::Tools::ModelImageWriter modelWriter;
    modelWriter.bones.push_back({});
    modelWriter.bones[0].name = "root";
    EffectPackageEffect effect;
    effect.parts.push_back({{"live.emp"}, 0});
    effect.parts.push_back({{"broken.emp"}, 0});
    effect.parts.push_back({{"good.emo"}, 0});
    effect.parts.push_back({{"bad.emo"}, 0});
    ::Velk::Tools::MaterialSetImageWriter materialWriter;
    materialWriter.materials.push_back({"skin", "NoSuchTechnique", -1, {}});
    materialWriter.materials.push_back({"eyes", "NoSuchTechnique", -1, {}});
    WriteArchive(1, {{"fx/pkg.eepk", BuildEffectPackage({effect}), false, ""},
                     {"fx/live.emp", EffectPackageTestImage(), false, ""},
                     {"fx/good.emm", materialWriter.Write(), false, ""},
                     {"fx/broken.emp", TestSupport::Bytes("not an image"), false, ""},
                     {"fx/good.emo", modelWriter.Write(), false, ""},
                     {"fx/bad.emo", TestSupport::Bytes("junk"), false, ""}});
    ASSERT_EQ(StartManager(), 1);
    CreateEngine();

    EffectFile file;
    EXPECT_EQ(-1, LoadEffectFile(&file, "resource/common/fx/missing.eepk", 0));
    EXPECT_EQ(-1, LoadEffectFile(&file, "resource/common/fx/live.emp", 0)); // not a package
    EXPECT_TRUE(file.emitters.empty());
    ASSERT_EQ(0, LoadEffectFile(&file, "resource/common/fx/pkg.eepk", 0));
    ASSERT_EQ(2u, file.emitters.size());
    const EffectEmitterPart& live = file.emitters[0];
    EXPECT_EQ(live.particleFile->data(), live.effectData);
    EXPECT_NE(nullptr, live.materials);
    EXPECT_NE(nullptr, live.textures);
    ASSERT_NE(nullptr, live.effect);
    EXPECT_FALSE(live.effect->IsFinished());
    EXPECT_EQ(nullptr, file.emitters[1].effect); // a bad image plays nothing
    ASSERT_EQ(2u, file.models.size());
    ASSERT_NE(nullptr, file.models[0].model);
    EXPECT_EQ(1, file.models[0].model->GetResource()->boneCount);
    ASSERT_NE(nullptr, file.models[0].materials);
    // The part's material-set image fills its set: one slot per material record.
    EXPECT_EQ(2, file.models[0].materials->GetSlotCount());
    EXPECT_EQ(0, live.materials->GetSlotCount()); // "live.emm" is not in the archive
    EXPECT_EQ(nullptr, file.models[1].model); // a bad model image gives no model
    Kestra::EmEngineDesc usage;
    m_engine->GetPoolUsage(&usage);
    EXPECT_EQ(1u, usage.effectCount);

    // Building again changes nothing: the parts already have their objects.
    EffectObject* before = live.effect.get();
    EffectPackage::BuildParts(&file);
    EXPECT_EQ(before, file.emitters[0].effect.get());

    // The file's destruction destroys the engine's effect.
    file.emitters.clear();
    m_engine->GetPoolUsage(&usage);
    EXPECT_EQ(0u, usage.effectCount);

    // An effect created through the battle's managers loads the same way.
    BattleEffect::CreateManagers();
    EffectHandle handle = 0;
    BattleEffect::Create(&handle, "resource/common/fx/pkg.eepk", 0, 1);
    EXPECT_NE(0u, handle);
    EXPECT_FALSE(BattleEffect::IsFinished(handle));
    // Drawn, the models take the instance's scale and place as their world matrix and draw with
    // their part's texture pack and material set.
    EffectInstance* instance = BattleEffect::GetManager(0)->Get(handle);
    ASSERT_NE(nullptr, instance);
    instance->scale = Vector4{2.0f, 2.0f, 2.0f, 1.0f};
    instance->position = Vector4{1.0f, 2.0f, 3.0f, 1.0f};
    Kestra::EmDrawContext context;
    BattleEffect::GetManager(0)->Draw(&context, instance->drawLayer);
    const EffectModelPart& drawn = instance->file->models[0];
    ASSERT_NE(nullptr, drawn.model);
    EXPECT_EQ(2.0f, drawn.model->World().m[0][0]);
    EXPECT_EQ(2.0f, drawn.model->World().m[2][2]);
    EXPECT_EQ(1.0f, drawn.model->World().m[3][0]);
    EXPECT_EQ(3.0f, drawn.model->World().m[3][2]);
    EXPECT_FLOAT_EQ(0.5f, drawn.model->InverseWorld().m[0][0]); // the frame also holds the inverse
    EXPECT_EQ(drawn.textures.get(), context.currentTexturePack);
    EXPECT_EQ(drawn.materials.get(), context.currentMaterialSet);
    BattleEffect::Create(&handle, "resource/common/fx/pkg.eepk", 5, 1); // no effect 5
    EXPECT_EQ(0u, handle);
    BattleEffect::ReleaseManagers();
}

} // namespace
} // namespace Vantor::Velk
