#include "game/resource/model/AttachedEffectSet.h"

#include "engine/core/LogTestSupport.h"
#include "game/render/SharedFileCache.h"
#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/model/AttachedEffect.h"
#include "game/resource/model/CharacterRig.h"
#include "tools/EffectPackageWriter.h"
#include "tools/EmpImageWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Vantor::Velk {
namespace {

class AttachedEffectSetTest : public TestSupport::ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        ::Velk::Tools::EffectPackageEffect eyes;
        eyes.parts = {{{"fx.emp"}}, {{"glow.emo", "glow.emm", "glow.emb", "glow.ean"}, 2}};
        ::Velk::Tools::EmpImageWriter particles;
        ::Velk::Tools::EmpNode root;
        root.name = "fx";
        root.kind = 0x100;
        particles.roots.push_back(root);
        WriteArchive(8, {{"chara/fx/hero.eepk", ::Velk::Tools::BuildEffectPackage({eyes}), false, ""},
                         {"chara/fx/fx.emp", particles.Build(), false, ""},
                         {"chara/fx/glow.emo", TestSupport::Bytes("not a model"), false, ""}});
        Platform::Archive::Harness::SetManualServer(true);
        ASSERT_EQ(1, StartManager());
    }

    int32_t PollToEnd(AttachedEffectSet& set) {
        int32_t result = 0;
        for (int i = 0; i < 100 && (result = set.Poll()) == 0; ++i) {
            Platform::Archive::ExecuteServer();
        }
        return result;
    }

    SharedFileCache m_cache;
};

TEST_F(AttachedEffectSetTest, BindingsBecomeEffectsOnceThePackageHasLoaded) {
    AttachedEffectSet set;
    set.packagePath = "resource/mox7/chara/fx/hero.eepk";
    m_cache.Acquire(set.package, set.packagePath, false);
    set.bindings = {{"SHINYEYE", 0, "EYE"}, {"shinyeye", 0, "HAND"}};
    EXPECT_EQ(0, set.Poll()); // not built while the package loads
    EXPECT_EQ(1, PollToEnd(set));
    EXPECT_EQ(1, set.built);
    EXPECT_EQ(nullptr, set.package); // dropped once built
    ASSERT_EQ(2u, set.effects.size());
    EXPECT_NE(nullptr, dynamic_cast<ShinyEyeEffect*>(set.effects[0].get()));
    EXPECT_EQ(nullptr, dynamic_cast<ShinyEyeEffect*>(set.effects[1].get())); // case-sensitive
    EXPECT_EQ(0, set.effects[0]->GetIndex());
    EXPECT_EQ(1, set.effects[1]->GetIndex());
    EXPECT_EQ("HAND", set.effects[1]->GetBoneName());
    // One emitter and one model entry, each file requested under the package's folder; the
    // missing ones counted as finished.
    EffectSet& parts = set.effects[0]->GetEffectSet();
    ASSERT_EQ(1u, parts.emitters.size());
    ASSERT_EQ(1u, parts.models.size());
    EXPECT_EQ(2, parts.models[0].clip);
    EXPECT_EQ(1, set.effects[0]->IsReady());
    EXPECT_TRUE(Vantor::Testing::LogHas("Effect", "attached effect file resource/mox7/chara/fx/glow.emm could not be loaded"));
    EXPECT_EQ(5, set.effects[0]->GetDrawLayer()); // no battle
    EXPECT_EQ(nullptr, parts.models[0].model);     // a refused model image stays absent

    AttachedEffectSet::UpdateIfAny(nullptr, nullptr, 0);
    std::shared_ptr<AttachedEffectSet> holder = std::make_shared<AttachedEffectSet>();
    AttachedEffectSet::Destroy(holder);
    EXPECT_EQ(nullptr, holder);
}

TEST_F(AttachedEffectSetTest, UnsplittablePathsAndMissingPackages) {
    SharedFile package;
    m_cache.Acquire(package, "resource/mox7/chara/fx/hero.eepk", true);
    AttachedEffect effect;
    EXPECT_EQ(-4, effect.Init({"FIRE", 0, "HAND"}, package, "", 0));
    EXPECT_EQ(1, effect.IsReady()); // nothing to wait for
    EXPECT_EQ(-1, effect.Init({"FIRE", 0, "HAND"}, nullptr, "resource/mox7/chara/fx/hero.eepk", 0));

    AttachedEffectSet set;
    set.packagePath = "resource/mox7/chara/fx/absent.eepk";
    m_cache.Acquire(set.package, set.packagePath, false);
    set.bindings = {{"FIRE", 0, "HAND"}};
    EXPECT_EQ(1, PollToEnd(set)); // a failed package builds an empty set
    EXPECT_TRUE(set.effects.empty());
}

TEST_F(AttachedEffectSetTest, InstancesOfAScaledCharacterAreNormalised) {
    CharacterRig rig;
    rig.drawMatrix = Matrix44::Identity();
    for (int row = 0; row < 3; ++row) {
        rig.drawMatrix.m[row][row] = 2.0f;
    }
    rig.drawMatrix.m[3][0] = 4.0f;
    AttachedEffect effect;
    ShinyEyeEffect eyes;
    for (AttachedEffect* e : {&effect, static_cast<AttachedEffect*>(&eyes)}) {
        ASSERT_EQ(1, e->IsReady()); // an empty effect set
        e->UpdateBoneTransform(&rig);
    }
    Matrix44 placed;
    float scale = 0.0f;
    int32_t flag = 0;
    effect.InstancePlacement(&placed, &scale, &flag);
    EXPECT_FLOAT_EQ(2.0f, scale);
    EXPECT_EQ(1, flag);
    EXPECT_FLOAT_EQ(-1.0f, placed.m[0][0]); // turned half round, unit rows
    EXPECT_FLOAT_EQ(1.0f, placed.m[1][1]);
    EXPECT_FLOAT_EQ(-1.0f, placed.m[2][2]);
    EXPECT_FLOAT_EQ(4.0f, placed.m[3][0]); // the translation row stays
    eyes.InstancePlacement(&placed, &scale, &flag);
    EXPECT_FLOAT_EQ(-2.0f, placed.m[0][0]); // no division
    EXPECT_EQ(0, flag);                     // effect id -1
}

} // namespace
} // namespace Vantor::Velk
