#include "game/battle/ability/CardAbilityFactory.h"

#include "game/battle/ability/AbilityNameTables.h"
#include "game/battle/ability/AbilityRecipeRegistry.h"
#include "game/battle/ability/AbilityTestSupport.h"
#include "game/battle/ability/CardAbilityPartner.h"
#include "game/data/AvatarStatus.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "engine/core/Heap.h"
#include "tools/GameDataWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantor::Velk {
namespace {

// A plain ability that adds its key's value to its owner's power at code 1 and counts its deletions.
class FactoryTestPower : public CardAbility {
public:
    FactoryTestPower(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t kind, int32_t amount)
        : CardAbility(owner, record, kind), amount(amount) {}
    ~FactoryTestPower() override { ++deletions; }
    int32_t IsTiming(int32_t code) override { return code == 1 ? 1 : 0; }
    int32_t OnExecute() override {
        owner->chara.AddInt(0, amount, StatLayer::Battle);
        // Each execution draws once: the order of draws is part of the battle.
        draws.push_back(NextBattleRandom());
        return 1;
    }
    int32_t amount;
    static inline int32_t deletions = 0;
    static inline std::vector<uint32_t> draws;
};

// A link ability of kind 3 that heals its link target's stamina at code 4.
class FactoryTestLink : public CardAbility {
public:
    FactoryTestLink(BattleUnit* owner, const CardData::AbilityRecord* record) : CardAbility(owner, record, 3) {}
    int32_t IsTiming(int32_t code) override { return code == 4 ? 1 : 0; }
    int32_t OnExecute() override {
        linkTarget->stamina.stamina += 10;
        return 2;
    }
};

class FactoryTestThrows : public CardAbility {
public:
    FactoryTestThrows(BattleUnit* owner, const CardData::AbilityRecord* record) : CardAbility(owner, record, 0) {
        throw std::runtime_error("refused");
    }
    int32_t OnExecute() override { return 0; }
};

class CardAbilityFactoryTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        ::Velk::Tools::GameDataWriter data;
        data.Set("AbilityNames", "3.1", "Power Up");
        data.Set("AbilityNames", "3.2", "Guard Pair");
        data.Set("AbilityNames", "3.3", "Power Up"); // equal name: never found
        data.Set("AbilityNames", "3.4", "Big Power");
        data.Set("AbilityNames", "3.5", "Unbuilt");
        data.Set("AbilityNames", "3.6", "Breaks");
        data.Set("AbilityNames", "5.1", "Link Heal");
        data.Set("AbilityNames", "5.2", "Power Up");
        data.Set("AbilityNames", "19.1", "Power Up");
        data.Set("AbilityNames", "SupportEffect", "Link Heal");
        gameData = std::make_unique<TestSupport::AbilityGameDataScope>(data);

        AbilityRecipeRegistry& registry = AbilityRecipeRegistry::GetInstance();
        registry.Clear();
        const auto power = [](int32_t amount, int32_t uses) {
            return [amount, uses](BattleUnit* owner, const CardData::AbilityRecord* record) {
                std::unique_ptr<CardAbility> made = MakeCardAbility<FactoryTestPower>(owner, record, 0, amount);
                AbilityKeyValues values;
                values.usesLeft = uses;
                values.cameraView = 2;
                values.Apply(made.get());
                return made;
            };
        };
        registry.Register(3, 1, power(100, 2));
        registry.Register(3, 3, power(999, 9));
        registry.Register(3, 4, power(500, 1));
        registry.Register(5, 2, power(7, 1));
        registry.Register(3, 2, [](BattleUnit* owner, const CardData::AbilityRecord* record) {
            std::unique_ptr<CardAbility> made =
                MakeCardAbility<CardAbilityPartner>(owner, record, nullptr, -1, "Bo", -1);
            if (made) {
                static_cast<CardAbilityPartner*>(made.get())->fullStaminaRefill = 1;
            }
            return made;
        });
        registry.Register(5, 1, [](BattleUnit* owner, const CardData::AbilityRecord* record) {
            return MakeCardAbility<FactoryTestLink>(owner, record);
        });
        registry.Register(3, 5, [](BattleUnit*, const CardData::AbilityRecord*) { return nullptr; });
        registry.Register(3, 6, [](BattleUnit* owner, const CardData::AbilityRecord* record) {
            return MakeCardAbility<FactoryTestThrows>(owner, record);
        });
        TestSupport::AbilityBattleFixture::SetUp();
        FactoryTestPower::deletions = 0;
        FactoryTestPower::draws.clear();
    }
    void TearDown() override {
        TestSupport::AbilityBattleFixture::TearDown();
        AbilityRecipeRegistry::GetInstance().Clear();
        gameData.reset();
    }

    void AddRecords(::Velk::Tools::CardDatabaseWriter& writer) override {
        const char* names[] = {"Zed", "Aki", "Bo", "Avatar"};
        const int32_t ids[] = {100, 101, 102, 220000};
        for (int32_t row = 0; row < 4; ++row) {
            ::Velk::Tools::CardDataCard card;
            card.id = ids[row];
            card.code = "C-" + std::to_string(row);
            card.characterName = names[row];
            card.characterCode = "C" + std::to_string(row);
            card.abilityNames[0] = "Power Up";
            card.abilityNames[1] = "Link Heal";
            card.abilityNames[2] = "Big Power";
            writer.AddCard(card);
        }
        writer.AddAbility("Power Up", 3, 1, "Power caption");
        writer.AddAbility("Power Up", 5, 2, "Power caption 5"); // found second by name: unused
        writer.AddAbility("Link Heal", 5, 3, "Link caption");
        writer.AddAbility("Big Power", 3, 4, "Big caption");
        writer.AddAbility("Guard Pair", 3, 5, "Pair caption");
        writer.AddAbility("Odd", 19, 6, "Odd caption");
        writer.AddAbility("Unbuilt", 3, 7, "Unbuilt caption");
        writer.AddAbility("Breaks", 3, 8, "Breaks caption");
    }

    std::unique_ptr<TestSupport::AbilityGameDataScope> gameData;

    // An ability record of the given series, for name tests.
    CardData::AbilityRecord MakeRecord(int32_t series) {
        CardData::AbilityRecord record{};
        record.name = "";
        record.displayName = "";
        record.seriesType = series;
        return record;
    }
    AvatarStatus avatarStatus; // the avatar status the game system owns in the product
};

TEST_F(CardAbilityFactoryTest, TheRecordsSeriesPicksTheListAndItsFirstEqualNameTheBuilder) {
    BattleUnit* unit = AddUnit(0, 0, 1);
    const CardData::AbilityRecord series3 = MakeRecord(3);
    const CardData::AbilityRecord series5 = MakeRecord(5);
    const CardData::AbilityRecord series19 = MakeRecord(19);

    std::unique_ptr<CardAbility> first = CardAbilityFactory::Create(&series3, "Power Up", unit);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(100, static_cast<FactoryTestPower*>(first.get())->amount); // entry 1, never entry 3
    EXPECT_EQ(2, first->usesLeft);
    EXPECT_EQ(2, first->cameraView);
    EXPECT_EQ(&series3, first->record);
    // One class under two keys carries each key's values.
    std::unique_ptr<CardAbility> same = CardAbilityFactory::Create(&series5, "Power Up", unit);
    ASSERT_NE(nullptr, same);
    EXPECT_EQ(7, static_cast<FactoryTestPower*>(same.get())->amount);
    EXPECT_EQ(1, same->usesLeft);

    struct NullCase {
        const char* why;
        const CardData::AbilityRecord* record;
        const char* name;
    };
    const NullCase nulls[] = {
        {"series 19 has no factory", &series19, "Power Up"},
        {"empty name", &series3, ""},
        {"no name", &series3, nullptr},
        {"no record", nullptr, "Power Up"},
        {"a series-5 name under series 3", &series3, "Link Heal"},
        {"unknown name", &series3, "Power Upp"},
        {"a key without a builder", &series5, "Guard Pair"},
        {"a builder that builds nothing", &series3, "Unbuilt"},
    };
    for (const NullCase& c : nulls) {
        EXPECT_EQ(nullptr, CardAbilityFactory::Create(c.record, c.name, unit)) << c.why;
    }
    // A partner and a link from their builders.
    std::unique_ptr<CardAbility> partner = CardAbilityFactory::Create(&series3, "Guard Pair", unit);
    ASSERT_NE(nullptr, dynamic_cast<CardAbilityPartner*>(partner.get()));
    EXPECT_STREQ("Bo", static_cast<CardAbilityPartner*>(partner.get())->partnerName);
    std::unique_ptr<CardAbility> link = CardAbilityFactory::Create(&series5, "Link Heal", unit);
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(3, link->activationKind);
}

TEST_F(CardAbilityFactoryTest, AllocationFailureAndThrowingConstructorsLeaveNothingBehind) {
    BattleUnit* unit = AddUnit(0, 0, 1);
    const CardData::AbilityRecord series3 = MakeRecord(3);
    const int64_t live = CardAbility::GetLiveBlocks();
    Vantor::HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(nullptr, CardAbilityFactory::Create(&series3, "Power Up", unit));
    EXPECT_EQ(0, FactoryTestPower::deletions); // nothing constructed
    EXPECT_THROW(CardAbilityFactory::Create(&series3, "Breaks", unit), std::runtime_error);
    EXPECT_EQ(live, CardAbility::GetLiveBlocks());
    {
        std::unique_ptr<CardAbility> made = CardAbilityFactory::Create(&series3, "Power Up", unit);
        EXPECT_EQ(live + 1, CardAbility::GetLiveBlocks());
    }
    EXPECT_EQ(live, CardAbility::GetLiveBlocks());
}

TEST_F(CardAbilityFactoryTest, UnitSlotsTakeTheirNamesFromTheCardTheAvatarInstanceOrTheSideEntry) {
    const CardDatabase* database = CardDatabase::GetInstance();
    BattleUnit* ordinary = AddUnit(0, 0, 1);
    BattleUnit* avatar = AddUnit(0, 1, 3);
    for (BattleUnit* unit : {ordinary, avatar}) {
        for (size_t slot = 0; slot < 10; ++slot) {
            unit->abilityRecords[slot] = database->FindAbilityByName(slot == 4 ? "Big Power" : "Power Up");
        }
    }
    // The ordinary card's names: slot 0 its first name with the instance's record; slot 3 nothing.
    std::unique_ptr<CardAbility> zero = CardAbilityFactory::CreateForUnitSlot(0, ordinary);
    ASSERT_NE(nullptr, zero);
    EXPECT_EQ(100, static_cast<FactoryTestPower*>(zero.get())->amount);
    EXPECT_EQ(nullptr, CardAbilityFactory::CreateForUnitSlot(3, ordinary));
    // The given name decides, whatever the record's own name: slot 2 names "Big Power".
    std::unique_ptr<CardAbility> two = CardAbilityFactory::CreateForUnitSlot(2, ordinary);
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(500, static_cast<FactoryTestPower*>(two.get())->amount);
    // The avatar card (220000) names slot 4 by its fifth record.
    std::unique_ptr<CardAbility> fifth = CardAbilityFactory::CreateForUnitSlot(4, avatar);
    ASSERT_NE(nullptr, fifth);
    EXPECT_EQ(500, static_cast<FactoryTestPower*>(fifth.get())->amount);
    EXPECT_EQ(nullptr, CardAbilityFactory::CreateForUnitSlot(7, avatar));
    EXPECT_EQ(nullptr, CardAbilityFactory::CreateForUnitSlot(-1, avatar));

    // The edited card takes the side entry's names and looks their records up.
    AvatarStatus::SideStatus side;
    side.present = true;
    side.abilityNames[5] = "Link Heal";
    avatarStatus.SetSide(0, side);
    ordinary->chara.isAvatar = 1;
    std::unique_ptr<CardAbility> edited = CardAbilityFactory::CreateForUnitSlot(5, ordinary);
    ASSERT_NE(nullptr, edited);
    EXPECT_EQ(database->FindAbilityByName("Link Heal"), edited->record);
    EXPECT_EQ(nullptr, CardAbilityFactory::CreateForUnitSlot(0, ordinary)); // no name in the entry
}

TEST_F(CardAbilityFactoryTest, RebuildingDeletesEachFormerAbilityOnceAndNumbersTheSlots) {
    const CardDatabase* database = CardDatabase::GetInstance();
    BattleUnit* unit = AddUnit(0, 0, 1);
    for (size_t slot = 0; slot < 10; ++slot) {
        unit->abilityRecords[slot] = slot % 2 == 0 ? database->FindAbilityByName("Power Up") : nullptr;
    }
    state->settings.fullAbilitySet[0] = 1;
    unit->CreateAbilities();
    for (int32_t slot = 0; slot < 10; ++slot) {
        CardAbility* ability = unit->chara.GetAbility(slot);
        EXPECT_EQ(slot % 2 == 0, ability != nullptr) << slot;
        if (ability != nullptr) {
            EXPECT_EQ(slot, ability->slotIndex);
        }
    }
    EXPECT_EQ(0, FactoryTestPower::deletions);
    unit->CreateAbilities();
    EXPECT_EQ(5, FactoryTestPower::deletions);

    // By slot: slots 0 and 2 from the card's names, slot 1 has no record, 7-9 keep theirs.
    state->settings.fullAbilitySet[0] = 0;
    unit->CreateAbilities();
    EXPECT_EQ(9, FactoryTestPower::deletions); // slots 0, 2, 4 and 6 deleted; 8 kept
    ASSERT_NE(nullptr, unit->chara.GetAbility(2));
    EXPECT_EQ(2, unit->chara.GetAbility(2)->slotIndex);
    EXPECT_EQ(nullptr, unit->chara.GetAbility(4));
    EXPECT_NE(nullptr, unit->chara.GetAbility(8));

    unit->BeginSummonSupport(0, 0, 0, 0);
    EXPECT_EQ(12, FactoryTestPower::deletions); // the new slots 0 and 2, and slot 8
    ASSERT_NE(nullptr, unit->chara.GetAbility(0));
    EXPECT_EQ(3, unit->chara.GetAbility(0)->activationKind);
    for (int32_t slot = 1; slot < 10; ++slot) {
        EXPECT_EQ(nullptr, unit->chara.GetAbility(slot));
    }

    CardAbilityFactory::FillAvatarTransformation(*unit, *database->GetCardRecord(2));
    ASSERT_NE(nullptr, unit->chara.GetAbility(0));
    ASSERT_NE(nullptr, unit->chara.GetAbility(1));
    EXPECT_EQ(1, unit->chara.GetAbility(1)->slotIndex);
    EXPECT_EQ(nullptr, unit->chara.GetAbility(2));
}

// Two teams with built abilities run through a battle's codes; the same seed gives the same battle.
class CardAbilityFactoryBattleTest : public CardAbilityFactoryTest {
protected:
    struct Outcome {
        std::vector<uint32_t> draws;
        std::vector<int32_t> powers;
        std::vector<std::string> plates;
        int32_t linkedStamina = 0;
    };

    Outcome RunBattle(uint32_t seed) {
        const CardDatabase* database = CardDatabase::GetInstance();
        manager->GetTeam(0)->units = {};
        manager->GetTeam(1)->units = {};
        FactoryTestPower::draws.clear();
        BattleRandomState::Set(seed);
        BattleUnit* units[4] = {AddUnit(0, 0, 1), AddUnit(0, 1, 2, false), AddUnit(1, 0, 1), AddUnit(1, 2, 1)};
        for (BattleUnit* unit : units) {
            unit->abilityRecords[0] = database->FindAbilityByName("Power Up");
            unit->abilityRecords[1] = database->FindAbilityByName("Link Heal");
            unit->CreateAbilities();
        }
        // The support unit of team 0 links to its attack-zone ally.
        units[0]->stamina.stamina = 50;
        CardAbility* link = units[1]->chara.GetAbility(1);
        link->linkTarget = units[0];
        units[0]->chara.linkedAbility = link;
        state->field->leadValue = 0; // team 1 leads
        Outcome outcome;
        std::vector<CardAbility*> fired;
        for (int32_t code : {1, 4}) {
            AbilityTiming::CollectFiringAbilities(&fired, code);
            for (CardAbility* ability : fired) {
                ability->PlayCallVoice(1);
                ability->ShowEffectPlate(0, 0, nullptr);
                ability->Execute();
                outcome.plates.push_back(state->effectPlate.GetCaption() + "@" +
                                         std::to_string(state->effectPlate.GetSide()));
            }
        }
        for (BattleUnit* unit : units) {
            outcome.powers.push_back(unit->chara.GetPowerSum());
        }
        outcome.draws = FactoryTestPower::draws;
        outcome.linkedStamina = units[0]->stamina.stamina;
        EXPECT_EQ(nullptr, units[0]->chara.linkedAbility);
        return outcome;
    }
};

TEST_F(CardAbilityFactoryBattleTest, BuiltAbilitiesFireInTeamOrderAndRepeatFromOneSeed) {
    const Outcome first = RunBattle(1234);
    // Code 1: the power abilities of the attack-zone units, team 1 first (it leads); the support
    // unit's power ability is a kind-0 ability and fires too. Code 4: the link heals its target.
    EXPECT_EQ((std::vector<std::string>{"Power caption@1", "Power caption@1", "Power caption@0", "Power caption@0",
                                        "Link caption@0"}),
              first.plates);
    EXPECT_EQ((std::vector<int32_t>{100, 100, 100, 100}), first.powers);
    EXPECT_EQ(60, first.linkedStamina);
    ASSERT_EQ(4u, first.draws.size());
    const Outcome again = RunBattle(1234);
    EXPECT_EQ(first.draws, again.draws);
    EXPECT_EQ(first.plates, again.plates);
    const Outcome other = RunBattle(99);
    EXPECT_NE(first.draws, other.draws);
}

} // namespace
} // namespace Vantor::Velk
