#include "game/battle/ability/CardAbilityAttackTrigger.h"

#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityFieldFlash.h"
#include "game/battle/ability/CardAbilityLinkedCards.h"
#include "game/battle/ability/CardAbilityStaged.h"
#include "game/battle/ability/CardAbilityZoneSelect.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/form/FormServices.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// Cards with related-card ids: row 5 (id 300) relates to 0, -5, 101, 102 and 9999; row 6 (id 301) to 103.
class IntermediateAbilityTest : public TestSupport::AbilityBattleFixture {
protected:
    void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        AbilityBattleFixture::AddRecords(writer);
        ::Velk::Tools::CardDataCard card;
        card.id = 300;
        card.code = "C-5";
        card.characterName = "Dee";
        card.relatedCardIds[0] = 0;
        card.relatedCardIds[1] = -5;
        card.relatedCardIds[2] = 101;
        card.relatedCardIds[3] = 102;
        card.relatedCardIds[4] = 9999;
        writer.AddCard(card);
        card.id = 301;
        card.code = "C-6";
        card.relatedCardIds[0] = 103;
        writer.AddCard(card);
    }
    // Team 0 acts with the given slots in its current order entry.
    void TeamZeroActs(std::vector<int32_t> slots) {
        state->field->orders[0].acting = 1;
        state->field->orders[0].current.slots = std::move(slots);
    }
};

class CountingZoneSelect : public CardAbilityZoneSelect {
public:
    using CardAbilityZoneSelect::CardAbilityZoneSelect;
    void ApplyToOwnUnit(BattleUnit& unit) override { own.push_back(&unit); }
    void ApplyToEnemyUnit(BattleUnit& unit) override { enemy.push_back(&unit); }
    std::vector<BattleUnit*> own;
    std::vector<BattleUnit*> enemy;
};

class TestFlash : public CardAbilityFieldFlash {
public:
    TestFlash(BattleUnit* owner, int32_t flashRow) : CardAbilityFieldFlash(owner, nullptr, 0) { row = flashRow; }
    int32_t OnExecute() override { return 0; }
};

class TestFormPair : public CardAbilityFormPair {
public:
    using CardAbilityFormPair::CardAbilityFormPair;
    int32_t OnExecute() override { return 0; }
};

TEST_F(IntermediateAbilityTest, AttackTriggerFiresAtItsOwnTurnsOnlyAndNeverRunsOut) {
    BattleUnit* owner = AddUnit(0, 0);
    AbilityAttackStaminaStrike strike(owner, nullptr, 100);
    struct Case {
        int32_t teamZeroActs;
        std::vector<int32_t> order;
        int32_t code;
        int32_t fires;
    };
    const Case cases[] = {
        {1, {0}, 28, 1}, // the owner's turn, in the acting order
        {1, {3}, 28, 0}, // not in the order
        {0, {0}, 28, 0}, // the other team acts
        {1, {0}, 29, 0}, // the hit path: nothing raises hitCount
        {1, {0}, 27, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " acts " << c.teamZeroActs);
        state->field->orders[0].acting = c.teamZeroActs;
        state->field->orders[0].current.slots = c.order;
        state->field->orders[1].current.slots = c.order;
        EXPECT_EQ(c.fires, strike.IsTiming(c.code));
    }
    strike.Execute();
    strike.Execute();
    EXPECT_EQ(1, strike.usesLeft);
    EXPECT_EQ(200, state->pendingStaminaExtras[1]); // the running attack's extra stamina damage
    EXPECT_EQ(CardAbilityAttackTrigger::kKind, strike.activationKind);
    EXPECT_EQ(1, strike.enabled);
}

TEST_F(IntermediateAbilityTest, AttackTriggerEffectsOnTargetOwnerAndOtherTeam) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* target = AddUnit(1, 0);
    state->currentTarget = target;
    AbilityAttackStatBoost boost(owner, nullptr, 1000, 500, 300, 200, 1.5f);
    boost.Execute();
    EXPECT_EQ(-1000, target->chara.GetInt(0, StatLayer::Battle));
    EXPECT_EQ(-500, target->chara.GetInt(2, StatLayer::Battle));
    EXPECT_FLOAT_EQ(1.5f, target->chara.GetFloat(8, StatLayer::Battle));
    EXPECT_EQ(300, owner->chara.GetInt(0, StatLayer::Battle));
    EXPECT_EQ(200, owner->chara.GetInt(2, StatLayer::Battle));
    AbilityAttackEnergyDrainTwo drain(owner, nullptr);
    EXPECT_EQ(2, drain.hitMode);
}

TEST_F(IntermediateAbilityTest, ZoneSelectActsOnNothingBeforeZonesAreChosen) {
    BattleUnit* owner = AddUnit(0, 0, 1, true);
    BattleUnit* support = AddUnit(0, 1, 1, false);
    BattleUnit* enemy = AddUnit(1, 0, 1, true);
    CountingZoneSelect select(owner, nullptr);
    EXPECT_EQ(-1, select.side);
    select.Execute();
    select.PlayActivationEffects();
    EXPECT_TRUE(select.own.empty());
    EXPECT_TRUE(select.enemy.empty());
    EXPECT_TRUE(services.effects.empty());

    select.SelectZones(1, 0, 0, 1, 1); // the support zone (0) of the own team
    select.Execute();
    ASSERT_EQ(1u, select.own.size());
    EXPECT_EQ(support, select.own[0]);

    select.own.clear();
    select.SelectZones(9, 1, 1, 7, -2); // count held to 3, zone values outside 0-3 ignored
    EXPECT_EQ(3, select.count);
    select.PlayActivationEffects();
    select.Execute();
    ASSERT_EQ(1u, select.enemy.size());
    EXPECT_EQ(enemy, select.enemy[0]);
    EXPECT_EQ(1, services.CountSound(58));
    EXPECT_EQ(0, services.CountSound(57));
}

TEST_F(IntermediateAbilityTest, InvalidRelatedCardsFallBack) {
    BattleUnit* owner = AddUnit(0, 0, 5);
    CardAbilityLinkedCards linked(owner, nullptr, "Rush");
    EXPECT_EQ((std::array<int32_t, 5>{901, 901, 101, 102, 901}), linked.cardIds);
    EXPECT_EQ("Rush", linked.name);
    CardAbilityLinkedCards orphan(nullptr, nullptr, nullptr);
    EXPECT_EQ((std::array<int32_t, 5>{-1, -1, -1, -1, -1}), orphan.cardIds);

    struct Ref : CardAbilityCardRef {
        using CardAbilityCardRef::CardAbilityCardRef;
        int32_t OnExecute() override { return 0; }
    };
    EXPECT_EQ(30002, Ref(owner, nullptr).cardId);
    EXPECT_EQ(103, Ref(AddUnit(0, 1, 6), nullptr).cardId);
    EXPECT_EQ(-1, Ref(nullptr, nullptr).cardId);
}

TEST_F(IntermediateAbilityTest, FieldFlashRowsPlayTheirFlashAndHoldBothTeamsExceptRowThree) {
    BattleUnit* own = AddUnit(0, 0);
    BattleUnit* other = AddUnit(1, 0);
    struct Case {
        int32_t row;
        int32_t cue;
        int32_t scene;
        bool held;
    };
    for (const Case& c : {Case{0, 336, 14, true}, Case{3, 340, 16, false}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row);
        services.packageEffects.clear();
        services.oneShots.clear();
        CardAbilityFieldFlash::ReleaseHold();
        TestFlash flash(own, c.row);
        flash.PlayActivationEffects();
        ASSERT_EQ(2u, services.packageEffects.size());
        EXPECT_EQ(CardAbilityFieldFlash::kFlashPackage, services.packageEffects[0].package);
        EXPECT_EQ(c.row, services.packageEffects[0].index);
        EXPECT_FLOAT_EQ(-4.4f, services.packageEffects[0].depth);
        EXPECT_FLOAT_EQ(4.4f, services.packageEffects[1].depth);
        EXPECT_EQ(1, services.CountSound(c.cue));
        ASSERT_EQ(1u, services.oneShots.size());
        EXPECT_EQ(1, services.oneShots[0].sheet);
        EXPECT_EQ(c.scene, services.oneShots[0].scene);
        EXPECT_EQ(c.held, (own->chara.flags & BattleChara::kHeld) != 0);
        EXPECT_EQ(c.held, (other->chara.flags & BattleChara::kHeld) != 0);
    }
}

TEST_F(IntermediateAbilityTest, FormPairPlaysFormAThenFormBAndHandsEachOverOnce) {
    auto first = std::make_unique<FormPlayer>();
    auto second = std::make_unique<FormPlayer>();
    FormPlayer* formA = first.get();
    FormPlayer* formB = second.get();
    TestFormPair pair(nullptr, nullptr, 0, std::move(first), std::move(second));
    EXPECT_EQ(1, pair.PlaysOwnDemo());
    EXPECT_EQ(1, pair.IsReady(nullptr));
    // Readiness takes the lengths from the (empty) groups: one frame each from here.
    formA->GetFormSet()->length = 1.0f;
    formB->GetFormSet()->length = 1.0f;
    pair.UpdateDemo(); // A reaches its end: B comes next
    EXPECT_EQ(1, pair.stage);
    EXPECT_EQ(1, formA->IsFinished());
    EXPECT_EQ(0, formB->IsFinished());
    EXPECT_EQ(0, pair.IsDemoFinished());
    pair.UpdateDemo();
    EXPECT_EQ(1, formB->IsFinished());
    EXPECT_EQ(1, pair.IsDemoFinished());

    std::unique_ptr<FormDrawList> own;
    FormDrawList* list = FormDrawList::GetInstance();
    if (list == nullptr) {
        own = std::make_unique<FormDrawList>();
        list = own.get();
    }
    const size_t before = list->PlayerCount();
    pair.SubmitForms(); // stage 1: only form B goes to the list
    ASSERT_EQ(before + 1, list->PlayerCount());
    EXPECT_EQ(formB, list->GetPlayer(before));
    EXPECT_EQ(nullptr, pair.formB);
    EXPECT_EQ(formA, pair.formA.get());
    pair.UpdateDemo(); // B is the list's now: the pair leaves it alone
    pair.EndDemo();
    EXPECT_EQ(nullptr, pair.formA);
    EXPECT_EQ(0, pair.stage);
    list->Clear();
}

} // namespace
} // namespace Vantor::Velk
