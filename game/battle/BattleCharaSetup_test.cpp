// The character side of BattleChara: set-up, forms and motions, placement, abilities and release.
#include "game/battle/BattleChara.h"

#include "game/battle/BattleGameData.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/chara/BattleCharaModel.h"
#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/TimelineData.h"
#include "game/resource/model/CharacterRig.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleSessionTestSupport.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardRules.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/FormBinding.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineTestSupport.h"
#include "game/battle/BattleCharaTestSupport.h"
#include "game/battle/load/BattleResourceTable.h"
#include "tools/BattleTableWriter.h"
#include "tools/CardDatabaseWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using BattleCharaSetupTest = TestSupport::BattleCharaFixture;
using TestSupport::kBattleCharaMotionRoot;

TEST_F(BattleCharaSetupTest, SetupTakesASlotNumbersTheUnitAndLoadsTheMotions) {
    BattleChara chara;
    ASSERT_EQ(1, chara.Setup(1, 4, 1, nullptr, 0, 0));
    EXPECT_EQ(13, chara.unitNumber);
    EXPECT_EQ(22, chara.playbackSlot);
    EXPECT_EQ(9, chara.resourceSlot); // side 1 searches from 9
    EXPECT_TRUE(slots.IsReserved(9));
    EXPECT_EQ("KAB", chara.characterCode);
    EXPECT_EQ(2, chara.tNumber);
    EXPECT_EQ(2, chara.firstTNumber);
    EXPECT_EQ(800, chara.cardPower);
    EXPECT_EQ(700, chara.cardGuard);
    EXPECT_EQ(0, chara.specialKind);
    EXPECT_EQ(1, chara.specialReady); // the placeholder special move
    ASSERT_EQ(10u, loader.requests.size());
    EXPECT_EQ(kBattleCharaMotionRoot + "cmn/chara_mtn_ftwk.xml", loader.requests[0]);
    EXPECT_EQ(kBattleCharaMotionRoot + "cmn/chara_mtn_sorb_get.xml", loader.requests[9]);
    EXPECT_EQ(10, chara.GetFormPlayer()->GroupCount());
    // The binding of slot 0: code, colour number, T number, slot, card.
    const FormBindingSet* bindings = chara.GetFormPlayer()->GetFormSet() != nullptr
                                         ? &chara.GetFormPlayer()->GetFormSet()->bindings
                                         : nullptr;
    ASSERT_NE(nullptr, bindings);
    const FormBinding::Values& values = bindings->Get(0, 0)->GetValues();
    EXPECT_EQ("KAB", values.names[0]);
    EXPECT_EQ(3, values.first[0]);
    EXPECT_EQ(2, values.second[0]);
    EXPECT_EQ(9, values.third[0]);
    EXPECT_EQ(1, values.fourth[0]);

    BattleChara second;
    ASSERT_EQ(1, second.Setup(0, 0, 1, nullptr, 0, 0));
    EXPECT_EQ(0, second.resourceSlot);
    EXPECT_TRUE(slots.IsReserved(0)); // slot 0 marked by the caller
}

TEST_F(BattleCharaSetupTest, TheModelLoadsThroughItsRig) {
    BattleChara chara;
    ASSERT_EQ(1, chara.Setup(1, 4, 1, nullptr, 0, 0));
    BattleCharaModel model;
    model.Setup(1, &chara);
    ASSERT_NE(nullptr, model.rig);
    EXPECT_FALSE(model.descriptionName.empty());
    EXPECT_EQ(std::string::npos, model.descriptionName.find(".xml"));
    model.AddMotion("resource/Battle/pkg.emb", 4, 3, 2, nullptr, 0);
    ASSERT_EQ(1u, model.rig->GetMotionEntries().size());
    EXPECT_EQ("resource/Battle/pkg.emb", model.rig->GetMotionEntries()[0].motionFile);
    EXPECT_EQ(4, model.rig->GetMotionEntries()[0].motionIndex);
    EXPECT_EQ("resource/Battle/character/motion/cmn/CMN_FINGER.emb", model.rig->GetMotionEntries()[0].fingerFile);
    EXPECT_EQ(0, model.motionKeys[3002]);
    // No battle resource table: the owner counts as ready. The motions are loaded, the rig asked
    // for the owner's slot and description, then built, then the accessories: ready on the third.
    EXPECT_EQ(0, model.UpdateLoading());
    EXPECT_TRUE(model.rig->AreFilesRequested());
    EXPECT_EQ(chara.resourceSlot, model.rig->GetSlotIndex());
    EXPECT_EQ(model.descriptionName, model.rig->GetModelSetName());
    EXPECT_TRUE(model.IsHidden());
    EXPECT_TRUE(model.rig->IsBuilt());
    EXPECT_EQ(2, model.loadState);
    EXPECT_EQ(1, model.UpdateLoading());
    EXPECT_EQ(BattleCharaModel::kLoadReady, model.loadState);
    // A reload asks the rig again and builds it anew.
    model.Reload();
    EXPECT_FALSE(model.rig->IsBuilt());
    EXPECT_EQ(0, model.UpdateLoading());
    EXPECT_EQ(1, model.UpdateLoading());

    BattleCharaModel orphan; // no owner: never ready
    orphan.Setup(1, nullptr);
    EXPECT_EQ(0, orphan.UpdateLoading());
    orphan.AddBattleMotionSet(0, 0, 0); // no table: nothing registered
    EXPECT_EQ(0, orphan.motionCount);
}

TEST_F(BattleCharaSetupTest, MotionFoldersBySpecialType) {
    BattleChara giantCommon;
    ASSERT_EQ(1, giantCommon.Setup(0, 0, 2, nullptr, 0, 0));
    EXPECT_EQ(4, giantCommon.specialKind);
    // "big/" where the file exists, "cmn/" for the rest.
    EXPECT_EQ(kBattleCharaMotionRoot + "big/chara_mtn_ftwk.xml", loader.requests[0]);
    EXPECT_EQ(kBattleCharaMotionRoot + "cmn/chara_mtn_move_front.xml", loader.requests[1]);

    loader.requests.clear();
    BattleChara other;
    ASSERT_EQ(1, other.Setup(0, 1, 3, nullptr, 0, 0));
    EXPECT_EQ(6, other.specialKind); // third word, second of the seven others
    EXPECT_EQ(kBattleCharaMotionRoot + "cmn/chara_mtn_ftwk.xml", loader.requests[0]);

    loader.requests.clear();
    BattleChara giantFlag;
    ASSERT_EQ(1, giantFlag.Setup(0, 2, 1, nullptr, 0, 1));
    EXPECT_EQ(0, giantFlag.specialKind);
    EXPECT_EQ(kBattleCharaMotionRoot + "big/chara_mtn_ftwk.xml", loader.requests[0]);
}

TEST_F(BattleCharaSetupTest, RefusedCardsAndSlots) {
    loader.asked.clear();
    BattleChara unsafe;
    EXPECT_EQ(0, unsafe.Setup(0, 0, 4, nullptr, 0, 0)); // "../x" builds no path
    EXPECT_EQ(nullptr, unsafe.GetCardInfo());
    EXPECT_TRUE(loader.asked.empty());

    loader.files.erase("resource/form/character/KAB/KAB_C03_T02.xml");
    BattleChara missing;
    EXPECT_EQ(0, missing.Setup(0, 1, 1, nullptr, 0, 0));
    EXPECT_EQ(nullptr, missing.GetCardInfo());
    EXPECT_EQ(nullptr, missing.GetFormPlayer());

    // High slots: the first free of 59-63.
    ASSERT_TRUE(slots.TryReserve(59));
    ASSERT_TRUE(slots.TryReserve(60));
    BattleChara high;
    EXPECT_EQ(1, high.Setup(0, 0, 2, nullptr, 1, 0));
    EXPECT_EQ(61, high.resourceSlot);
    for (int32_t slot = 62; slot <= 63; ++slot) {
        ASSERT_TRUE(slots.TryReserve(slot));
    }
    BattleChara none;
    EXPECT_EQ(0, none.Setup(0, 0, 2, nullptr, 1, 0));
    EXPECT_EQ(-1, none.resourceSlot);
}

TEST_F(BattleCharaSetupTest, MotionsPlayLoopHoldAndReturn) {
    BattleChara chara;
    SetUpReady(chara, 0, 0, 1);
    FormPlayer& player = *chara.GetFormPlayer();
    chara.PlayMotion(7, 0, 1, 1); // tired, not looping
    EXPECT_EQ(7, player.GetCurrentGroup());
    for (int32_t frame = 0; frame < 15; ++frame) {
        chara.UpdateMotion();
    }
    FrameTime now;
    player.GetFrame(now, 0);
    EXPECT_EQ(9.0f, now.frames); // holds length - 1
    EXPECT_EQ(1, chara.IsMotionFinished());

    chara.PlayMotion(7, 1, 0, 1); // current motion without force: nothing changes
    EXPECT_EQ(0u, chara.flags & BattleChara::kLoopMotion);
    player.GetFrame(now, 0);
    EXPECT_EQ(9.0f, now.frames);
    chara.PlayMotion(10, 1, 1, 1); // no such motion
    chara.PlayMotion(-1, 1, 1, 1);
    EXPECT_EQ(7, player.GetCurrentGroup());

    chara.PlayMotion(6, 0, 1, 1); // the ability pose, returning to an invalid motion
    chara.returnMotion = -1;
    chara.flags |= BattleChara::kReturnMotion;
    for (int32_t frame = 0; frame < 10; ++frame) {
        chara.UpdateMotion();
    }
    EXPECT_EQ(0, player.GetCurrentGroup());
    EXPECT_NE(0u, chara.flags & BattleChara::kLoopMotion);
    EXPECT_EQ(0u, chara.flags & BattleChara::kReturnMotion);
    for (int32_t frame = 0; frame < 10; ++frame) {
        chara.UpdateMotion();
    }
    player.GetFrame(now, 0);
    EXPECT_EQ(0.0f, now.frames); // looped back to 0

    chara.flags |= BattleChara::kInactive;
    chara.UpdateMotion();
    player.GetFrame(now, 0);
    EXPECT_EQ(0.0f, now.frames);
}

// A motion form whose first line is the character, placed by the TransformTarget line "place".
std::string BattleCharaTransformForm() {
    return TestSupport::TimelineDocument(
        TestSupport::TimelineLineXml("hero", "Animation",
                                     "<AnimInfo><Start>0</Start><End>10</End><TransformLine>place</TransformLine>"
                                     "</AnimInfo>") +
        TestSupport::TimelineLineXml("place", "TransformTarget",
                                     "<TransformTargetInfo><Start>0</Start><End>10</End></TransformTargetInfo>"));
}

TEST_F(BattleCharaSetupTest, PositionLiftOffsetAndMode2) {
    loader.document = BattleCharaTransformForm();
    BattleChara chara;
    SetUpReady(chara, 0, 0, 1);
    const auto transformOf = [&chara](size_t group) {
        std::shared_ptr<KeyInfo> record;
        chara.GetFormPlayer()->GetFormSet()->groups[group][0].resource->GetData()->GetLineKeyInfo(
            "place", FrameTime(0.0f), record, 0);
        return std::dynamic_pointer_cast<TransformTargetInfo>(record);
    };
    ASSERT_NE(nullptr, transformOf(5));
    const float place[4] = {-2.0f, 0.1f, 4.0f, 1.0f};
    chara.SetPosition(place, 0, 1, 0);
    EXPECT_EQ((std::array<float, 4>{-2.0f, 0.2f, 4.0f, 2.0f}), chara.position);
    EXPECT_EQ(chara.position, chara.homePosition);
    for (size_t group : {0u, 5u, 9u}) {
        EXPECT_EQ(chara.position, transformOf(group)->Transforms[0].Translate);
        EXPECT_EQ(chara.position, transformOf(group)->Transforms[1].Translate);
    }

    const float moved[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    chara.SetPosition(moved, 2, 0, 0); // mode 2: written again, not stored
    EXPECT_EQ((std::array<float, 4>{-2.0f, 0.2f, 4.0f, 2.0f}), chara.position);
    chara.SetPosition(moved, 0, 0, 1); // keep home
    EXPECT_EQ((std::array<float, 4>{1.0f, 0.0f, 0.0f, 2.0f}), chara.position);
    EXPECT_EQ((std::array<float, 4>{-2.0f, 0.2f, 4.0f, 2.0f}), chara.homePosition);
    EXPECT_EQ(chara.position, transformOf(3)->Transforms[1].Translate);

    float turn[4] = {0.0f, 1.5707964f, 0.0f, 7.0f};
    chara.SetRotation(turn, 0);
    EXPECT_FLOAT_EQ(90.0f, chara.rotation[1]);
    EXPECT_EQ(0.0f, turn[3]);
    EXPECT_FLOAT_EQ(90.0f, turn[1]); // written back in degrees
    EXPECT_FLOAT_EQ(90.0f, transformOf(2)->Transforms[0].Rotate[1]);
    EXPECT_FLOAT_EQ(90.0f, transformOf(2)->Transforms[1].Rotate[1]);
}

TEST_F(BattleCharaSetupTest, FormBindingSlotsOutsideTheBindingDoNothing) {
    BattleChara chara;
    SetUpReady(chara, 0, 3, 1);
    FormBinding binding;
    int owner = 0;
    chara.FillFormBinding(7, binding, &owner);
    chara.FillFormBinding(8, binding, &owner);
    chara.FillFormBinding(-1, binding, &owner);
    EXPECT_EQ("KAB", binding.GetValues().names[7]);
    EXPECT_EQ(&owner, binding.GetValues().subjects[7]);
    for (int32_t slot = 0; slot < 7; ++slot) {
        EXPECT_TRUE(binding.GetValues().names[static_cast<size_t>(slot)].empty());
    }
}

// An ability whose condition and link priority the test sets.
class BattleCharaSetupAbility : public CardAbility {
public:
    BattleCharaSetupAbility(int32_t kind, int32_t condition, int32_t priority)
        : CardAbility(nullptr, nullptr, kind), m_condition(condition), m_priority(priority) {}
    int32_t CheckCondition() override { return m_condition; }
    int32_t HasLinkPriority() override { return m_priority; }
    int32_t OnExecute() override { return 0; }

private:
    int32_t m_condition;
    int32_t m_priority;
};

TEST(BattleCharaAbilityTest, LeadAbilityGroup32AndRoundReset) {
    BattleChara chara;
    EXPECT_EQ(nullptr, chara.FindLeadAbility());
    chara.SetAbility(0, std::make_unique<BattleCharaSetupAbility>(3, 1, 1)); // level too low
    chara.SetAbility(1, std::make_unique<BattleCharaSetupAbility>(3, 2, 0)); // first choice, not ready
    chara.SetAbility(2, std::make_unique<BattleCharaSetupAbility>(5, 6, 1)); // another category
    chara.SetAbility(3, std::make_unique<BattleCharaSetupAbility>(3, 6, 1)); // replaces it
    chara.SetAbility(4, std::make_unique<BattleCharaSetupAbility>(3, 6, 1)); // the choice is ready now
    chara.SetAbility(10, std::make_unique<BattleCharaSetupAbility>(3, 6, 1)); // no such slot
    EXPECT_EQ(chara.GetAbility(3), chara.FindLeadAbility());
    EXPECT_EQ(nullptr, chara.FindAbilityOfKind32());
    chara.GetAbility(4)->abilityGroup = 32;
    EXPECT_EQ(chara.GetAbility(4), chara.FindAbilityOfKind32());

    int target = 0;
    chara.GetAbility(1)->linkTarget = reinterpret_cast<BattleUnit*>(&target);
    chara.GetAbility(1)->sealed = 1;
    chara.powerSwing = 40;
    chara.ResetRoundLayer();
    EXPECT_EQ(nullptr, chara.GetAbility(1)->linkTarget);
    EXPECT_EQ(0, chara.GetAbility(1)->sealed);
    EXPECT_EQ(0, chara.powerSwing);
}

TEST_F(BattleCharaSetupTest, ReleaseFreesTheSlotAndDropsTheDemoActors) {
    DemoPlayer demo;
    {
        BattleChara chara;
        SetUpReady(chara, 1, 2, 1);
        EXPECT_TRUE(slots.IsReserved(9));
        demo.SetActor(3, &chara, chara.GetModel());
    }
    EXPECT_FALSE(slots.IsReserved(9));
    EXPECT_EQ(nullptr, demo.GetActor(3));
    EXPECT_EQ(nullptr, demo.GetActorModel(3));

    // A character that never got a slot releases none (slot -1 is not slot 63 or 0).
    ASSERT_TRUE(slots.TryReserve(5));
    {
        BattleChara empty;
        empty.side = 0;
    }
    EXPECT_TRUE(slots.IsReserved(5));
}

TEST_F(BattleCharaSetupTest, BattleFilesAndTheSpecialMoveStates) {
    ::Velk::Tools::BattleTableWriter writer;
    ::Velk::Tools::BattleFileRow characterFiles;
    characterFiles.folder = "Battle/chara/";
    characterFiles.names[0] = "BCSPC_03.emb";
    writer.AddRow(2, characterFiles);
    ::Velk::Tools::BattleFileRow filler;
    filler.folder = "Battle/waza/";
    filler.names[0] = "BWOTHER.emb";
    filler.label = "other";
    writer.AddRow(3, filler);
    ::Velk::Tools::BattleFileRow moveFiles;
    moveFiles.folder = "Battle/waza/";
    moveFiles.names[0] = "BWSPC_SP.emb";
    moveFiles.label = "NameSPC\xEF\xBC\xBF" "Blast"; // name + the full-width low line + move
    writer.AddRow(3, moveFiles);
    std::vector<uint8_t> fileTable;
    std::vector<uint8_t> effectIds;
    std::string error;
    ASSERT_TRUE(writer.BuildFileTable(&fileTable, &error)) << error;
    ASSERT_TRUE(writer.BuildEffectIdTable(&effectIds, &error)) << error;
    BattleResourceTable table;
    ASSERT_TRUE(table.RelocateImages(fileTable.data(), fileTable.size(), effectIds.data(), effectIds.size()));

    BattleChara chara;
    ASSERT_EQ(1, chara.Setup(1, 3, 5, nullptr, 0, 0));
    const int32_t column = chara.resourceSlot % 9;
    EXPECT_EQ(0, table.GetSlotRow(3, column)); // the "BC" row of side 1
    EXPECT_EQ(-1, table.GetSlotRow(2, column));
    EXPECT_NE(std::string::npos, table.GetSlotPath(6, column, 0).find("BWSPC_SP.emb"));
    EXPECT_EQ(BattleChara::kSpecialRequested, chara.specialState);
    EXPECT_EQ(1, chara.specialRequested);
    EXPECT_EQ(5, chara.loadedSpecialCard);
    EXPECT_EQ("Blast", chara.GetSpecialMoveName());
    // Files still loading (or failed): not ready.
    EXPECT_EQ(0, chara.IsSpecialMoveReady());
    chara.ReleaseSpecialMove();
    EXPECT_EQ(BattleChara::kSpecialReleased, chara.specialState);
    EXPECT_EQ(-1, chara.loadedSpecialCard);
    EXPECT_EQ(-1, table.GetSlotRow(6, column));
}

TEST_F(BattleCharaSetupTest, HighSlotsStoreTheOverrideFlagAtTheirSlotModuloNine) {
    TestSupport::SimpleBattleSession session;
    session.BeginBattle();
    BattleManager* manager = GetBattleManager();
    ASSERT_NE(manager, nullptr);
    BattleState& state = manager->GetState();
    state.unitOverrides.fill(1);
    BattleResourceTable table;
    std::vector<std::unique_ptr<BattleChara>> charas;
    for (int32_t slot = 59; slot <= 63; ++slot) {
        charas.push_back(std::make_unique<BattleChara>());
        ASSERT_EQ(1, charas.back()->Setup(0, 0, 2, nullptr, 1, 0));
        ASSERT_EQ(slot, charas.back()->resourceSlot);
        charas.back()->LoadBattleFiles(-1, 0);
    }
    // Slots 59-63 are 5, 6, 7, 8 and 0 of side 0; no accessories: each flag is cleared.
    const std::array<uint8_t, 18> expected = {0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(expected, state.unitOverrides);
}

TEST_F(BattleCharaSetupTest, TakeOverSwapsTheLoadedResources) {
    // The character line's value (the motion length) is 10, like the movie lines'.
    FormInstance::SetTrackMaker(4, [] { return std::make_unique<TestSupport::BattleCharaTestLoader::ValueTrack>(); });
    loader.document = BattleCharaTransformForm();
    BattleChara chara;
    SetUpReady(chara, 0, 0, 1);
    const float place[4] = {3.0f, 0.0f, 1.0f, 1.0f};
    chara.SetPosition(place, 0, 0, 0);
    FormPlayer* oldPlayer = chara.GetFormPlayer();
    BattleCharaModel* oldModel = chara.GetModel();
    BattleChara pending;
    SetUpReady(pending, 0, 1, 3);
    FormPlayer* newPlayer = pending.GetFormPlayer();
    const int32_t newSlot = pending.resourceSlot;
    const int32_t oldSlot = chara.resourceSlot;
    chara.TakeOver(3, &pending);
    EXPECT_EQ(newPlayer, chara.GetFormPlayer());
    EXPECT_EQ(oldPlayer, pending.GetFormPlayer());
    EXPECT_EQ(oldModel, pending.GetModel());
    EXPECT_EQ(&chara, chara.GetModel()->owner);
    EXPECT_EQ(&pending, pending.GetModel()->owner);
    EXPECT_EQ(newSlot, chara.resourceSlot);
    EXPECT_EQ(oldSlot, pending.resourceSlot);
    EXPECT_EQ("ODD", chara.characterCode);
    EXPECT_EQ(0, newPlayer->GetCurrentGroup());
    EXPECT_NE(0u, chara.flags & BattleChara::kLoopMotion);
    // The stored transform is written into the taken-over motions.
    std::shared_ptr<KeyInfo> record;
    newPlayer->GetFormSet()->groups[3][0].resource->GetData()->GetLineKeyInfo("place", FrameTime(0.0f), record, 0);
    ASSERT_NE(nullptr, std::dynamic_pointer_cast<TransformTargetInfo>(record));
    EXPECT_EQ(chara.position, std::dynamic_pointer_cast<TransformTargetInfo>(record)->Transforms[0].Translate);
    FormInstance::SetTrackMaker(4, nullptr);
}

} // namespace
} // namespace Vantor::Velk

namespace Vantor::Velk {
namespace {

TEST(BattleCharaCameraTest, TooCloseBelowASquaredDistanceOfTen) {
    BattleChara chara; // no battle: the camera position is the zero vector
    struct Case {
        float x, y, z;
        int32_t close;
    };
    const Case cases[] = {{1, 1, 1, 1}, {3, 0, 0, 1}, {0, 3, 1, 0}, {4, 0, 0, 0}, {0, 0, -3.2f, 0}};
    for (const Case& c : cases) {
        chara.position = {c.x, c.y, c.z, 1.0f};
        EXPECT_EQ(c.close, chara.IsTooCloseToCamera(0)) << c.x << "," << c.y << "," << c.z;
        EXPECT_EQ(c.close, chara.IsTooCloseToCamera(1));
    }
}

} // namespace
} // namespace Vantor::Velk
