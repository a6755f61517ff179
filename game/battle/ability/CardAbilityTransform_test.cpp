#include "game/battle/ability/CardAbilityTransform.h"

#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityCardChange.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/data/CardRules.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// Rows 5-7 (ids 300-302) relate to 0 (invalid), 103 and 104 (whose next id 105 is no card).
class TransformAbilityTest : public TestSupport::AbilityBattleFixture {
protected:
    void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        AbilityBattleFixture::AddRecords(writer);
        const int32_t related[] = {0, 103, 104};
        for (int32_t at = 0; at < 3; ++at) {
            ::Velk::Tools::CardDataCard card;
            card.id = 300 + at;
            card.code = "T-" + std::to_string(at);
            card.characterName = "Eve";
            card.relatedCardIds[0] = related[at];
            writer.AddCard(card);
        }
        // Rows 8 and 9: avatar cards (race label "XenＨ") relating to 101, the second a special card.
        for (int32_t id : {400, 65005}) {
            ::Velk::Tools::CardDataCard card;
            card.id = id;
            card.code = "AV-" + std::to_string(id);
            card.characterName = "XenＨ";
            card.relatedCardIds[0] = 101;
            writer.AddCard(card);
        }
        writer.AddAbility("SecondForm", 2, 50, "Second form");
        writer.AddAbility("ThirdForm", 2, 51, "Third form");
        writer.AddAbility("OtherForm", 2, 52, "Other form");
    }
    AbilityTransformTwoStage* AddTwoStage(BattleUnit* unit, int32_t slot, int32_t variant) {
        auto ability = std::make_unique<AbilityTransformTwoStage>(unit, nullptr, 1, 6, 7, 2000, 5000, 1.0f, 1.0f);
        ability->demoVariant = variant;
        AbilityTransformTwoStage* raw = ability.get();
        unit->chara.SetAbility(slot, std::move(ability));
        return raw;
    }
};

TEST_F(TransformAbilityTest, TransformationsAreCollectedByVariantPassesTeamZeroFirst) {
    BattleUnit* a = AddUnit(0, 0);
    BattleUnit* b = AddUnit(0, 1);
    BattleUnit* c = AddUnit(1, 0);
    CardAbility* six = AddTwoStage(a, 0, 6);
    CardAbility* four = AddTwoStage(b, 0, 4);
    CardAbility* other = AddTwoStage(b, 1, 12);
    CardAbility* nine = AddTwoStage(c, 0, 9);
    std::vector<CardAbility*> list;
    ASSERT_EQ(4, AbilityTiming::CollectTransformations(&list));
    EXPECT_EQ((std::vector<CardAbility*>{four, six, other, nine}), list);
    GetAbilitySuppression().all = true;
    EXPECT_EQ(0, AbilityTiming::CollectTransformations(&list));
}

TEST_F(TransformAbilityTest, TargetFallbacksAndTheNextForm) {
    struct Case {
        int32_t cardRow;
        int32_t target;
        int32_t nextForm;
    };
    for (const Case& c : {Case{5, 901, 902}, Case{6, 103, 104}, Case{7, 104, 102}}) {
        SCOPED_TRACE(c.cardRow);
        AbilityTransformTwoStage two(AddUnit(0, c.cardRow, c.cardRow), nullptr, 2, 6, 7, 2000, 5000, 1.0f, 1.0f);
        two.secondDemoVariant = 3;
        EXPECT_EQ(c.target, two.GetTargetCardId());
        two.EnterSecondStage();
        EXPECT_EQ(c.nextForm == 902 ? 102 : c.nextForm, two.GetTargetCardId());
        EXPECT_EQ(3, two.demoVariant);
    }
    CardAbilityGiantForm giant(AddUnit(0, 8, 5), nullptr, 1);
    EXPECT_EQ(46000, giant.giantCardId);
    EXPECT_EQ(1, giant.worksWhenGiant);
    AbilityTransformPower orphan(nullptr, nullptr, 1);
    EXPECT_EQ(-1, orphan.GetTargetCardId());
}

TEST_F(TransformAbilityTest, AvatarCardsGoFurtherByTheLevelNames) {
    ::Velk::Tools::GameDataWriter data;
    data.Set("CardRules", "AvatarRace.0", "Xen");
    data.Set("AbilityFixedNames", "CardAbilityTransform.SecondLevel", "SecondForm");
    data.Set("AbilityFixedNames", "CardAbilityTransform.ThirdLevel", "ThirdForm");
    {
        TestSupport::AbilityGameDataScope scope(data);
        CardRules::Reload();
        struct Case {
            int32_t cardRow;
            const char* name;
            int32_t target;
        };
        const Case cases[] = {{8, "SecondForm", 102}, {8, "ThirdForm", 103}, {8, "OtherForm", 101},
                              {9, "ThirdForm", 101}, {6, "ThirdForm", 103}};
        int32_t slot = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.cardRow << " " << c.name);
            AbilityTransformPowerGuard guard(AddUnit(0, slot++, c.cardRow), Record(c.name), 2, 0, 2000, 0, 6);
            EXPECT_EQ(c.target, guard.GetTargetCardId());
        }
    }
    CardRules::Reload();
}

TEST_F(TransformAbilityTest, StagesChangeTheEffect) {
    BattleUnit* owner = AddUnit(0, 0, 6);
    AbilityTransformTwoStage two(owner, nullptr, 2, 6, 7, 2000, 5000, 1.0f, 1.0f);
    two.PlayActivationEffects();
    two.Execute();
    EXPECT_EQ(1, owner->transformMark);
    EXPECT_EQ(2000, owner->chara.GetInt(0, StatLayer::Battle));
    EXPECT_EQ(6, services.sounds.back().cue);
    EXPECT_EQ(7, services.sounds.back().sheet);

    owner->stamina.stamina = 40;
    two.EnterSecondStage();
    two.PlayActivationEffects();
    two.Execute();
    EXPECT_EQ(7, services.sounds.back().cue); // the second voice
    EXPECT_EQ(100, owner->stamina.stamina);     // stage 1 refills the stamina
    EXPECT_EQ(7000, owner->chara.GetInt(0, StatLayer::Battle));

    two.stage = 2;
    const size_t sounds = services.sounds.size();
    two.PlayActivationEffects();
    two.Execute();
    EXPECT_EQ(sounds, services.sounds.size());
    EXPECT_EQ(7000, owner->chara.GetInt(0, StatLayer::Battle));
}

TEST_F(TransformAbilityTest, GiantFormAtSixNeedsTwoStandingUnitsAndNoGiant) {
    BattleUnit* owner = AddUnit(0, 0);
    BattleUnit* ally = AddUnit(0, 1);
    BattleUnit* third = AddUnit(0, 2);
    CardAbilityGiantForm giant(owner, nullptr, 1);
    EXPECT_EQ(1, giant.IsTiming(6));
    third->chara.specialKind = 3;
    EXPECT_EQ(0, giant.IsTiming(6));
    third->chara.specialKind = 1; // does not count
    EXPECT_EQ(1, giant.IsTiming(6));
    ally->chara.specialKind = 4;
    EXPECT_EQ(0, giant.IsTiming(6));
    ally->chara.specialKind = 0;
    manager->GetTeam(0)->unitGroup[0] = ally;
    EXPECT_EQ(0, giant.IsTiming(6));
    giant.Execute();
    EXPECT_EQ(1, giant.usesLeft);
}

class CardChangeTest : public TransformAbilityTest {
protected:
    void SetUp() override {
        TransformAbilityTest::SetUp();
        if (DemoPlayer::GetInstance() == nullptr) {
            player = std::make_unique<DemoPlayer>();
        }
    }
    void TearDown() override {
        player.reset();
        TransformAbilityTest::TearDown();
    }
    std::unique_ptr<DemoPlayer> player;
};

TEST_F(CardChangeTest, ModeSevenCountsTheValueOneAndAHalfTimesAgainstAHalfFullTeam) {
    BattleUnit* owner = AddUnit(0, 0, 6);
    CardAbilityCardChange change(owner, nullptr, 1, nullptr, nullptr, 7000, 0, 7);
    struct Case {
        int32_t hp;
        int32_t maxHp;
        int32_t value;
    };
    for (const Case& c : {Case{5000, 10000, 10500}, Case{4999, 10000, 7000}, Case{0, 0, 7000}}) {
        state->hpPlates[1].hp = c.hp;
        state->hpPlates[1].maxHp = c.maxHp;
        EXPECT_EQ(c.value, change.GetChangeValue()) << c.hp << "/" << c.maxHp;
    }
}

TEST_F(CardChangeTest, TargetCardsConditionAndDemoNames) {
    EXPECT_EQ(10101, CardAbilityCardChange(AddUnit(0, 0, 5), nullptr, 1, nullptr, nullptr, 1, 0, 1).targetCardId);
    EXPECT_EQ(11543, CardAbilityCardChange(AddUnit(0, 1, 5), nullptr, 1, nullptr, nullptr, 0, 0, 1).targetCardId);
    BattleUnit* owner = AddUnit(0, 2, 6);
    CardAbilityCardChange change(owner, nullptr, 1, nullptr, nullptr, 7000, 0, 1);
    EXPECT_EQ(103, change.targetCardId);
    EXPECT_EQ(AbilityAnswer::kCannotAct, change.CheckCondition()); // no unit may pay the card cost
    manager->GetTeam(0)->GetUnit(1)->chara.cardCostFlag = 1;
    EXPECT_EQ(AbilityAnswer::kMayAct, change.CheckCondition());
    manager->GetTeam(0)->changeLock = 1;
    EXPECT_EQ(AbilityAnswer::kBlocked, change.CheckCondition());
    manager->GetTeam(0)->changeLock = 0;
    CardAbilityCardChange held(owner, nullptr, 1, nullptr, nullptr, 7000, 0, 1);
    manager->GetTeam(0)->heldCardChange = &held;
    EXPECT_EQ(AbilityAnswer::kWrongPlace, change.CheckCondition());
    manager->GetTeam(0)->heldCardChange = nullptr;

    // No package holds the suffixed demo: the plain name plays and the demo control record resets.
    DemoPlayer* demo = DemoPlayer::GetInstance();
    state->demoControl = {7, 7, 7};
    change.PlayChangeDemo();
    EXPECT_EQ(0, demo->GetCurrentCategory());
    EXPECT_EQ("ＧＡＴＴＡＩ", demo->GetCurrentDemoName());
    EXPECT_EQ((std::array<int32_t, 3>{1, 0, 0}), state->demoControl);
    change.PlayChangeDemo(); // the name is set now: the named category
    EXPECT_EQ(36, demo->GetCurrentCategory());
    EXPECT_EQ(0, change.PlayEntryDemo()); // no incoming character: the table step is skipped
    EXPECT_EQ(-1, demo->GetTableRow());
}

TEST_F(CardChangeTest, TheBestOfferKeepsTheEarlierOnEqualModes) {
    BattleUnit* a = AddUnit(0, 0, 6);
    BattleUnit* b = AddUnit(0, 1, 6);
    a->chara.cardCostFlag = 1;
    auto first = std::make_unique<CardAbilityCardChange>(a, nullptr, 1, nullptr, nullptr, 7000, 0, 1);
    auto second = std::make_unique<CardAbilityCardChange>(b, nullptr, 1, nullptr, nullptr, 7000, 0, 1);
    CardAbilityCardChange* earlier = first.get();
    CardAbilityCardChange* later = second.get();
    a->chara.SetAbility(0, std::move(first));
    b->chara.SetAbility(0, std::move(second));
    EXPECT_EQ(earlier, AbilityTiming::FindBestCardChange());
    later->mode = 5;
    EXPECT_EQ(later, AbilityTiming::FindBestCardChange());
    manager->GetTeam(0)->units = {};
    EXPECT_EQ(nullptr, AbilityTiming::FindBestCardChange());
}

} // namespace
} // namespace Vantor::Velk
