#include "game/battle/ability/AbilitySystemBonus.h"

#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/menu/town/TownScenes.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/MessageTable.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class AbilitySystemBonusTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        ::Velk::Tools::GameDataWriter data;
        data.Set("AbilityNames", "Bonus.HitPoints", "HPB");
        data.Set("AbilityNames", "Bonus.Energy", "ENB");
        data.Set("AbilityNames", "Bonus.Miracle", "MIR");
        data.Set("AbilityNames", "Bonus.Blessing", "BLS");
        data.Set("AbilityNames", "Bonus.AvatarLevel", "LVL");
        data.Set("AbilityNames", "Bonus.QuellanLevel", "QLV");
        data.Set("AbilityNames", "Bonus.QuellanExplosion", "QEX");
        gameData = std::make_unique<TestSupport::AbilityGameDataScope>(data);
        TestSupport::AbilityBattleFixture::SetUp();
        owner = AddUnit(0, 0);
        enemy = AddUnit(1, 0);
        Menu::HeroTownData::Get().battleBoosts.clear();
    }
    void TearDown() override {
        TestSupport::AbilityBattleFixture::TearDown();
        Menu::HeroTownData::Get().battleBoosts.clear();
        gameData.reset();
    }
    void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        TestSupport::AbilityBattleFixture::AddRecords(writer);
        for (const char* name : {"HPB１０", "HPB３", "ENB５", "MIR１", "MIR３", "BLS１", "BLS５", "BLSＭＡＸ", "LVL",
                                 "QLV", "QLV２", "QLVＭＡＸ", "QEX", "Boost HP"}) {
            writer.AddAbility(name, 0, 900, name);
        }
    }
    std::vector<CardAbility*> Bonuses() {
        std::vector<CardAbility*> list;
        AbilityTiming::CreateSystemBonuses(&list);
        return list;
    }

    std::unique_ptr<TestSupport::AbilityGameDataScope> gameData;
    BattleUnit* owner = nullptr;
    BattleUnit* enemy = nullptr;
};

TEST_F(AbilitySystemBonusTest, CounterBonusesNameTheirRecordsByCountAndAddTheirValues) {
    GetBattleRootValues().hpBonusCount = 12;
    GetBattleRootValues().miracleBonusCount = 5;
    GetBattleRootValues().energyBonusCount = 9;
    const std::vector<CardAbility*> list = Bonuses();
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(Record("HPB１０"), list[0]->record);
    EXPECT_EQ(Record("ENB５"), list[1]->record);
    EXPECT_EQ(Record("MIR１"), list[2]->record);
    EXPECT_EQ(3u, state->bonusObjects.size());
    for (CardAbility* ability : list) {
        EXPECT_EQ(3, ability->plateStyle);
        EXPECT_EQ(0, ability->activationKind);
        EXPECT_EQ(1, ability->IsTiming(3));
        EXPECT_EQ(0, ability->IsTiming(4));
    }
    EXPECT_EQ(76, list[0]->bannerVoice);
    EXPECT_EQ(77, list[1]->bannerVoice);
    EXPECT_EQ(256, list[2]->bannerVoice);
    BattleUnit* mate = AddUnit(0, 3);
    for (CardAbility* ability : list) {
        ability->Execute();
    }
    EXPECT_EQ(7000, state->hpPlates[0].maxHp);
    EXPECT_EQ(7000, state->hpPlates[0].hp);
    EXPECT_EQ(15, owner->chara.GetInt(27, StatLayer::Battle));
    EXPECT_EQ(15, mate->chara.GetInt(27, StatLayer::Battle));
    EXPECT_EQ(0, enemy->chara.GetInt(27, StatLayer::Battle));
    EXPECT_EQ(9, manager->GetTeam(0)->GetEnergyPlate()->targetStocks);
    EXPECT_EQ(1, manager->GetTeam(0)->GetEnergyPlate()->state);
}

TEST_F(AbilitySystemBonusTest, BlessingsFollowTheTable) {
    // The blessing is the current avatar slot's counter (0..250) in the progress record.
    SaveArcadeData arcade;
    PlayerSession session;
    uint8_t* progress = PlayerRecord::GetProgressRecord();
    ASSERT_NE(progress, nullptr);
    struct Case {
        int32_t counter;
        const char* name;
        int32_t hitPoints;
        int32_t stat;
    };
    const Case cases[] = {{10, "BLS１", 1000, 0}, {99, "BLS５", 5000, 0}, {250, "BLSＭＡＸ", 5000, 5}};
    PlayerRecord::AddCounter(progress, 9);
    EXPECT_TRUE(Bonuses().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRecord::AddCounter(progress, c.counter - PlayerRecord::GetCounter(progress));
        ASSERT_EQ(PlayerRecord::GetCounter(progress), c.counter);
        const std::vector<CardAbility*> list = Bonuses();
        ASSERT_EQ(1u, list.size());
        const auto* bonus = static_cast<AbilitySystemBonus*>(list[0]);
        EXPECT_EQ(Record(c.name), bonus->record);
        EXPECT_EQ(c.hitPoints, bonus->hitPointBonus);
        EXPECT_EQ(c.stat, bonus->statBonus27);
        EXPECT_EQ(79, bonus->bannerVoice);
    }
}

TEST_F(AbilitySystemBonusTest, TheAvatarBonusNeedsAnEditedCardAndLevelNinetyNine) {
    SaveArcadeData arcade;
    PlayerSession session;
    owner->chara.isAvatar = 1;
    PlayerRecord::SetSlotWord(0, 98u << 6);
    ASSERT_EQ(PlayerRecord::GetSlotLevel(-1), 98);
    EXPECT_TRUE(Bonuses().empty());
    state->settings.avatarLevel = 99;
    std::vector<CardAbility*> list = Bonuses();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(Record("LVL"), list[0]->record);
    list[0]->Execute();
    EXPECT_EQ(2000, owner->chara.GetInt(0, StatLayer::Battle));
    owner->chara.isAvatar = 0;
    EXPECT_TRUE(Bonuses().empty());
}

TEST_F(AbilitySystemBonusTest, ItemBonusesCarryTheirTotalsOrAreDropped) {
    state->settings.ownEquippedItems = {{0, 100, 0}, {0, 200, 0}};
    state->settings.opponentItemTotals = {0, 0, 0};
    std::vector<CardAbility*> list = Bonuses();
    ASSERT_EQ(1u, list.size()); // team 1's bonus had nothing to add
    auto* item = static_cast<AbilityItemBonus*>(list[0]);
    EXPECT_EQ(GetText(15, 2) + "３００", item->bonusText);
    EXPECT_EQ(Record("LVL"), item->record);
    EXPECT_EQ(137, item->bannerVoice);
    item->PlayActivationEffects();
    EXPECT_EQ(item->bonusText, state->effectPlate.GetText());
    EXPECT_EQ(3, state->effectPlate.GetPlateType());
    item->Execute();
    EXPECT_EQ(300, owner->chara.GetInt(0, StatLayer::Battle));

    state->settings.opponentItemTotals = {500, 0, 20};
    list = Bonuses();
    ASSERT_EQ(2u, list.size());
    auto* other = static_cast<AbilityItemBonus*>(list[1]);
    EXPECT_EQ(1, other->teamIndex);
    EXPECT_EQ(GetText(14, 2) + "５００\n" + GetText(16, 2) + "２０", other->bonusText);
    other->Execute();
    EXPECT_EQ(1500, state->hpPlates[1].maxHp);
    EXPECT_EQ(20, enemy->chara.GetInt(2, StatLayer::Battle));
}

TEST_F(AbilitySystemBonusTest, BattleTypeOneAndMissingOwnersLeaveOnlyWhatHasAnOwner) {
    GetBattleRootValues().hpBonusCount = 3;
    state->settings.opponentItemTotals = {0, 0, 5};
    state->settings.battleType = 1;
    std::vector<CardAbility*> list = Bonuses();
    ASSERT_EQ(1u, list.size()); // only the item bonus
    EXPECT_EQ(1, list[0]->teamIndex);

    state->settings.battleType = 0;
    owner->actionState = 0; // slot 0 of team 0 holds no present unit: its bonuses are skipped
    list = Bonuses();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(1, list[0]->teamIndex);
    owner->actionState = 1;
    list = Bonuses();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(Record("HPB３"), list[0]->record);
}

TEST_F(AbilitySystemBonusTest, PreparedBoostsAreUsedWhenLookedUpAndNeedARecord) {
    auto& boosts = Menu::HeroTownData::Get().battleBoosts;
    boosts.push_back({2, 750.9f, "Boost HP", false});
    boosts.push_back({3, 2.0f, "No Such Ability", false});
    std::vector<CardAbility*> list = Bonuses();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(750, static_cast<AbilitySystemBonus*>(list[0])->hitPointBonus);
    EXPECT_TRUE(boosts[0].used);
    EXPECT_TRUE(boosts[1].used); // looked up, though nothing resulted
    EXPECT_TRUE(Bonuses().empty());
    // A counter bonus without a record is an ability without one.
    GetBattleRootValues().energyBonusCount = 2;
    list = Bonuses();
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(nullptr, list[0]->record);
}

TEST_F(AbilitySystemBonusTest, QuellanSpecialsAtFourteenAndSeventeen) {
    GetBattleRootValues().ruleValue = 3;
    BattleTeam* team = manager->GetTeam(0).get();
    owner->holdsBall = 1;
    team->hasQuellanLevel = true;
    team->quellanLevel.level = 2;
    std::vector<CardAbility*> list;
    ASSERT_EQ(1, AbilityTiming::CollectSpecialAbilities(&list, 14));
    EXPECT_EQ(Record("QLV２"), list[0]->record);
    EXPECT_EQ(2, static_cast<AbilityQuellanLevel*>(list[0])->level);
    EXPECT_EQ(1u, state->rowObjects[0].size());
    team->quellanLevel.levelUsed[2] = true;
    EXPECT_EQ(0, AbilityTiming::CollectSpecialAbilities(&list, 14));
    team->quellanLevel.disabled = true; // level 0: the bare name
    ASSERT_EQ(1, AbilityTiming::CollectSpecialAbilities(&list, 14));
    EXPECT_EQ(Record("QLV"), list[0]->record);

    EXPECT_FALSE(AbilityTiming::IsQuellanExplosionReady());
    team->quellanLevel = {};
    team->quellanLevel.level = 3;
    EXPECT_TRUE(AbilityTiming::IsQuellanExplosionReady());
    ASSERT_EQ(1, AbilityTiming::CollectSpecialAbilities(&list, 17));
    EXPECT_EQ(Record("QEX"), list[0]->record);
    // The list form appends them after the ordinary abilities.
    AddAbility(owner, 0, 0, 17);
    EXPECT_EQ(2, AbilityTiming::CollectFiringAbilities(&list, 17));
    team->quellanLevel.explosionUsed = true;
    EXPECT_FALSE(AbilityTiming::IsQuellanExplosionReady());
    // Team 1 counts only when the own-team value is 1.
    BattleTeam* other = manager->GetTeam(1).get();
    enemy->holdsBall = 1;
    other->hasQuellanLevel = true;
    other->quellanLevel.level = 3;
    EXPECT_FALSE(AbilityTiming::IsQuellanExplosionReady());
    state->settings.ownTeam = 1;
    EXPECT_TRUE(AbilityTiming::IsQuellanExplosionReady());
    GetBattleRootValues().ruleValue = 0;
    EXPECT_FALSE(AbilityTiming::IsQuellanExplosionReady());
    EXPECT_EQ(0, AbilityTiming::CollectSpecialAbilities(&list, 14));
}

} // namespace
} // namespace Vantor::Velk
