#include "game/battle/BattleStage.h"
#include "game/render/PostEffectHolder.h"
#include "game/render/PostEffectManager.h"
#include "game/render/PostEffectStageSwitch.h"
#include "game/render/PostEffects.h"
#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/TimelineData.h"

#include "game/battle/BattleCharaTestSupport.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/resource/form/FormPlayer.h"
#include "tools/BattleTableWriter.h"

#include "engine/graphics/TexturePack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

const std::string kStageTestBattleFolder = "resource/form/scene/battle/bg/";

class BattleStageTest : public TestSupport::BattleCharaFixture {
protected:
    void SetUp() override {
        TestSupport::BattleCharaFixture::SetUp();
        ::Velk::Tools::BattleTableWriter writer;
        for (int32_t row = 0; row < 56; ++row) {
            ::Velk::Tools::BattleFileRow file;
            file.folder = "Battle/stage/";
            std::string name = "BGS" + std::to_string(row) + "xyzwvu.emb";
            if (row == 45) {
                name = "BGLongName.emb";
            } else if (row == 46) {
                name = "BGab.emb"; // shorter than the 6 characters of its id
            } else if (row == 30) {
                name = "BGa/b.emb";
            }
            file.names[0] = name;
            writer.AddRow(1, file);
        }
        std::string error;
        ASSERT_TRUE(writer.BuildFileTable(&fileTable, &error)) << error;
        ASSERT_TRUE(writer.BuildEffectIdTable(&effectIds, &error)) << error;
        table = std::make_unique<BattleResourceTable>();
        ASSERT_TRUE(table->RelocateImages(fileTable.data(), fileTable.size(), effectIds.data(), effectIds.size()));
        for (const char* panel : {"bg_flat_panel.xml", "bg_victory_panel.xml", "bg_sky_panel.xml",
                                  "slg/bg_slg_chr.xml"}) {
            loader.files.insert(kStageTestBattleFolder + panel);
        }
    }
    void TearDown() override {
        table.reset();
        TestSupport::BattleCharaFixture::TearDown();
    }

    std::vector<uint8_t> fileTable;
    std::vector<uint8_t> effectIds;
    std::unique_ptr<BattleResourceTable> table;
};

TEST_F(BattleStageTest, StageCodesFoldersAndPanelsById) {
    struct Case {
        int32_t id;
        std::string code;
        std::string mainForm;
        bool sky;
    };
    const Case cases[] = {
        {45, "LongNam", "resource/mox7/form/scene/bg/longnam/bg_longnam.xml", false},
        {53, "S53", "resource/mox7/form/scene/bg/s53/bg_s53.xml", false},
        {43, "S43", kStageTestBattleFolder + "s43/bg_s43.xml", false},
        {22, "S22", kStageTestBattleFolder + "s22/bg_s22.xml", true},
        {21, "S21", kStageTestBattleFolder + "s21/bg_s21.xml", false},
        {46, "ab", "resource/mox7/form/scene/bg/ab/bg_ab.xml", false}, // the padding ends the code
    };
    for (const Case& c : cases) {
        loader.files.insert(c.mainForm);
        BattleStage stage;
        loader.requests.clear();
        EXPECT_EQ(0, stage.Load(c.id)) << c.id;
        EXPECT_EQ(c.code, stage.stageCode) << c.id;
        EXPECT_EQ(c.id >= 44 && c.id <= 54, stage.productFolder) << c.id;
        ASSERT_FALSE(loader.requests.empty());
        EXPECT_EQ(c.mainForm, loader.requests.front()) << c.id;
        EXPECT_EQ(c.sky, stage.GetForm(BattleStage::kSky) != nullptr) << c.id;
        EXPECT_NE(nullptr, stage.GetForm(BattleStage::kFlat1));
        EXPECT_NE(nullptr, stage.GetForm(BattleStage::kVictory0));
        EXPECT_EQ(nullptr, stage.GetForm(BattleStage::kMain1));
        EXPECT_EQ(nullptr, stage.GetForm(BattleStage::kCharaLight)); // no light form file
    }
}

TEST_F(BattleStageTest, TheMonitorStageAndEveryStagesEndSwitchThePostEffectsOff) {
    loader.files.insert(kStageTestBattleFolder + "s43/bg_s43.xml");
    loader.files.insert(kStageTestBattleFolder + "s28/bg_s28.xml");
    PostEffects::SetStageSwitch(1);
    {
        BattleStage stage;
        ASSERT_EQ(0, stage.Load(43));
        EXPECT_EQ(1, PostEffects::GetStageSwitch()); // another stage leaves it
    }
    EXPECT_EQ(0, PostEffects::GetStageSwitch()); // the stage's end
    {
        // The end also turns off the effect passes a scene switched on (sepia, depth of field).
        PostEffectHolder holder;
        PostEffectManager* chain = holder.GetManager();
        ASSERT_NE(nullptr, chain);
        chain->SetUpPasses();
        ASSERT_TRUE(chain->HasFullTable());
        PostEffects::SetDepthOfField(1);
        chain->sepiaSwitch = 1;
        {
            BattleStage stage;
            ASSERT_EQ(0, stage.Load(43));
        }
        EXPECT_EQ(0, chain->sepiaSwitch);
        EXPECT_EQ(0, chain->depthOfFieldSwitch);
    }
    PostEffects::SetStageSwitch(1);
    BattleStage monitor;
    ASSERT_EQ(0, monitor.Load(28));
    EXPECT_EQ(0, PostEffects::GetStageSwitch());
}

TEST_F(BattleStageTest, MissingMainFormsAndRefusedCodesLoadNothing) {
    BattleStage missing;
    EXPECT_EQ(-4, missing.Load(12));
    EXPECT_TRUE(loader.requests.empty());
    for (int32_t slot = 0; slot < BattleStage::kSlotCount; ++slot) {
        EXPECT_EQ(nullptr, missing.GetForm(slot));
    }
    loader.asked.clear();
    BattleStage refused;
    EXPECT_EQ(-4, refused.Load(30)); // "a/b"
    EXPECT_TRUE(loader.asked.empty());
    EXPECT_TRUE(refused.stageCode.empty());
}

TEST_F(BattleStageTest, ReadinessLoopsThePanelsAndFinishesOnce) {
    // Every form: a movie line, then the transform of line 1.
    loader.document = TestSupport::TimelineDocument(
        TestSupport::TimelineLineXml("m", "Movie", "<MovieInfo><Start>0</Start><End>10</End></MovieInfo>") +
        TestSupport::TimelineLineXml("place", "TransformTarget",
                                     "<TransformTargetInfo><Start>0</Start><End>10</End></TransformTargetInfo>"));
    loader.files.insert(kStageTestBattleFolder + "s22/bg_s22.xml");
    loader.files.insert(kStageTestBattleFolder + "s22/bg_s22_bg_light.xml");
    BattleStage stage;
    ASSERT_EQ(0, stage.Load(22));
    EXPECT_NE(nullptr, stage.GetForm(BattleStage::kStageLight));
    EXPECT_EQ(0, stage.IsReady());
    loader.Deliver();
    for (int32_t poll = 0; poll < 30 && stage.IsReady() == 0; ++poll) {
    }
    ASSERT_EQ(1, stage.IsReady());
    EXPECT_NE(0u, stage.flags & BattleStage::kReady);
    const FormSet& sky = *stage.GetForm(BattleStage::kSky)->GetFormSet();
    EXPECT_EQ(0.0f, sky.loopStart);
    EXPECT_EQ(10.0f, sky.loopEnd);
    // The viewport-1 panels face the other side: both transforms of their line 1.
    for (int32_t slot : {BattleStage::kFlat1, BattleStage::kVictory1, BattleStage::kFlat0}) {
        std::shared_ptr<KeyInfo> record;
        stage.GetForm(slot)->GetFormSet()->groups[0][0].resource->GetData()->GetLineKeyInfo("place", FrameTime(0.0f),
                                                                                            record, 0);
        const auto transform = std::dynamic_pointer_cast<TransformTargetInfo>(record);
        ASSERT_NE(nullptr, transform);
        EXPECT_EQ(slot == BattleStage::kFlat0 ? 0.0f : 180.0f, transform->Transforms[0].Rotate[1]) << slot;
        EXPECT_EQ(slot == BattleStage::kFlat0 ? 0.0f : 180.0f, transform->Transforms[1].Rotate[1]) << slot;
    }
    // The main form wraps, the light form holds at its last frame.
    for (int32_t frame = 0; frame < 12; ++frame) {
        stage.Update();
    }
    FrameTime now;
    stage.GetForm(BattleStage::kMain0)->GetFrame(now, -1);
    EXPECT_EQ(2.0f, now.frames); // 1..9, 0 at the length, then 1 and 2
    stage.GetForm(BattleStage::kStageLight)->GetFrame(now, -1);
    EXPECT_EQ(9.0f, now.frames);

    stage.SetFormVisible(BattleStage::kSky, 0);
    EXPECT_EQ(0, FormPlayer::GetGroupVisible(stage.GetForm(BattleStage::kSky)));
    stage.SetFormVisible(11, 0); // outside the slots: ignored
    stage.SetFormVisible(-1, 0);
    stage.HideStageCharacter("k"); // no stage character: nothing saved
    EXPECT_TRUE(stage.savedVisibility.empty());
}

TEST_F(BattleStageTest, TheBossOfTheStageVariantBecomesTheHiddenStageCharacter) {
    TestSupport::SimpleBattleSession session;
    session.BeginBattle();
    session.battle->stageVariant = 0; // the giant slug: code "KAB" in the battle data
    ASSERT_EQ(1, session.battle->manager->GetTeam(1)->CreateUnit(1, 2, 1, 0, -1));
    loader.files.insert(kStageTestBattleFolder + "s43/bg_s43.xml");
    BattleStage stage;
    ASSERT_EQ(0, stage.Load(43));
    ASSERT_NE(nullptr, stage.GetForm(BattleStage::kStageCharacter));
    EXPECT_EQ("KAB", stage.GetForm(BattleStage::kStageCharacter)->GetFormSet()->bindings.Get(0, 0)->GetValues().names[0]);
    loader.Deliver();
    for (int32_t poll = 0; poll < 30 && stage.IsReady() == 0; ++poll) {
    }
    ASSERT_EQ(1, stage.IsReady());
    FormPlayer* character = stage.GetForm(BattleStage::kStageCharacter);
    EXPECT_EQ(0, FormPlayer::GetGroupVisible(character));
    EXPECT_EQ(10.0f, character->GetFormSet()->loopEnd);
    FormPlayer::SetGroupVisible(character, 1);
    stage.HideStageCharacter("cut");
    stage.HideStageCharacter("cut"); // the first use of a key saves
    EXPECT_EQ(1, stage.savedVisibility["cut"]);
    EXPECT_EQ(0, FormPlayer::GetGroupVisible(character));

    session.battle->stageVariant = 1; // the wish wyrm "ODD": no such unit on side 1
    BattleStage other;
    ASSERT_EQ(0, other.Load(43));
    EXPECT_EQ(nullptr, other.GetForm(BattleStage::kStageCharacter));
    session.EndBattle();
}

TEST(BattleStageMonitorTest, BlinkPatternsAndTheTickEvery300Frames) {
    BattleStage stage;
    stage.UpdateMonitor(); // no textures: nothing
    EXPECT_EQ(0, stage.frameCounter);
    stage.monitorTextures = TexturePack::Create();
    struct Case {
        int32_t countdown;
        int32_t pattern;
        int32_t after;
    };
    const Case cases[] = {{10, 8, 8}, {15, 4, 5}, {15, 5, 4}, {1, 3, 8}, {7, 2, 2}, {0, 6, 6}};
    for (const Case& c : cases) {
        stage.monitorCountdown = c.countdown;
        stage.monitorPattern = c.pattern;
        stage.UpdateMonitor();
        EXPECT_EQ(c.after, stage.monitorPattern) << c.countdown << " " << c.pattern;
        EXPECT_EQ(c.countdown > 0 ? c.countdown - 1 : 0, stage.monitorCountdown);
    }
    stage.frameCounter = 0;
    int32_t ticks = 0;
    for (int32_t frame = 0; frame < 900; ++frame) {
        stage.UpdateMonitor();
        ticks += (stage.flags & BattleStage::kMonitorTick) != 0 ? 1 : 0;
    }
    EXPECT_EQ(3, ticks);
}

} // namespace
} // namespace Vantor::Velk
