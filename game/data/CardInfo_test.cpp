#include "game/data/CardInfo.h"

#include "game/data/CardRulesTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MakeCard;
using ::Velk::Tools::CardDatabaseWriter;
using ::Velk::Tools::CardDataCard;

// Rows of the card image every test publishes.
enum Row : int32_t {
    kVillain = 0,    // valid, boss class 1 in form 9
    kMade = 1,       // player-made card, special-move level 5
    kMadeNoItem = 2, // player-made card whose move has no item
    kAvatar = 3,     // name holds an avatar race label
    kAvatarId = 4,   // id in the avatar-id range
    kInvalid = 5,    // valid flag 0
    kFlagTwo = 6,    // valid flag 2
    kPlainSpecial = 7,
    kClassFour = 8,
    kWyrmForm3 = 9,
    kWyrmForm7 = 10,
    kLateDefault = 11, // id from 200000 whose own pair is missing
    kEarlyDefault = 12,
    kMarked = 13, // between the range markers
    kMarkerEnd = 14,
    kUnit = 15,
    kRowCount = 16,
};

class FakeItems : public SpecialMoveItems {
public:
    bool FindByName(const char* moveName, SpecialMoveItem* out) const override {
        const auto found = items.find(moveName);
        if (found == items.end()) {
            return false;
        }
        *out = found->second;
        return true;
    }
    std::map<std::string, SpecialMoveItem> items;
};

class FakeAvatar : public CardAvatarChoices {
public:
    bool AppliesTo(int32_t side) const override { return side == appliesTo; }
    std::string GetSpecialMoveName(int32_t) const override { return "Avatar Move"; }
    std::string GetAbilityName(int32_t, int32_t k) const override { return "Avatar Ability " + std::to_string(k); }
    int32_t appliesTo = 0;
};

class FakeOverrides : public CardAccessoryOverrides {
public:
    bool HasOverrides(int32_t side) const override { return side == 1; }
    int32_t MapCardIndex(int32_t index) const override {
        const auto found = map.find(index);
        return found != map.end() ? found->second : index;
    }
    const std::string* FindSpecialMoveOwner(int32_t, int32_t index) const override {
        const auto found = owners.find(index);
        return found != owners.end() ? &found->second : nullptr;
    }
    const std::vector<std::string>* FindAbilityNames(int32_t, int32_t index) const override {
        const auto found = abilities.find(index);
        return found != abilities.end() ? &found->second : nullptr;
    }
    bool FindMemberId(int32_t, int32_t index, int32_t* memberId) const override {
        const auto found = members.find(index);
        if (found == members.end()) {
            return false;
        }
        *memberId = found->second;
        return true;
    }
    const std::vector<int32_t>* FindGroupMembers(int32_t, int32_t memberId) const override {
        const auto found = groups.find(memberId);
        return found != groups.end() ? &found->second : nullptr;
    }
    std::map<int32_t, int32_t> map;
    std::map<int32_t, std::string> owners;
    std::map<int32_t, std::vector<std::string>> abilities;
    std::map<int32_t, int32_t> members;
    std::map<int32_t, std::vector<int32_t>> groups;
};

class CardInfoTest : public TestSupport::CardRulesTest {
protected:
    void SetUp() override {
        TestSupport::CardRulesTest::SetUp();
        Publish(Writer());
        CardInfo::SetSources(CardInfoSources{nullptr, nullptr, &m_items});
    }
    void TearDown() override {
        CardInfo::SetSources(CardInfoSources{});
        TestSupport::CardRulesTest::TearDown();
    }

    static CardDatabaseWriter Writer() {
        CardDatabaseWriter writer;
        CardDataCard cards[kRowCount];
        cards[kVillain] = MakeCard(1000, "Villain", 9, "エリート");
        cards[kMade] = MakeCard(210001, "Maker", 0, "ヒーロー");
        cards[kMadeNoItem] = MakeCard(215002, "Maker", 1, "ヒーロー");
        cards[kAvatar] = MakeCard(5000, "Young BexＨ", 0, "ヒーロー");
        cards[kAvatarId] = MakeCard(220010, "Hal", 0, "ヒーロー");
        cards[kInvalid] = MakeCard(7000, "Hidden");
        cards[kInvalid].valid = 0;
        cards[kFlagTwo] = MakeCard(7001, "Villain", 9);
        cards[kFlagTwo].valid = 2;
        cards[kPlainSpecial] = MakeCard(7002, "Giant", 0, "Odd(Plain)");
        cards[kClassFour] = MakeCard(7003, "Giant", 0, "Odd(Four-B)");
        cards[kWyrmForm3] = MakeCard(7004, "Wyrm", 3);
        cards[kWyrmForm7] = MakeCard(7005, "Wyrm", 7);
        cards[kLateDefault] = MakeCard(200500, "Late", 0);
        cards[kEarlyDefault] = MakeCard(199999, "Early", 0);
        cards[kMarked] = MakeCard(230015, "Marker", 0);
        cards[kMarkerEnd] = MakeCard(230021, "Marker", 1);
        cards[kUnit] = MakeCard(7006, "Teamed", 0);
        cards[kUnit].unitIndex = 1;
        for (int32_t row = 0; row < kRowCount; ++row) {
            CardDataCard& card = cards[row];
            card.specialMoveKind = "K-beam";
            card.specialMoveLevel = 5;
            if (card.specialMoveName.empty()) {
                card.specialMoveName = "Own Move";
            }
            card.abilityNames[0] = "Ability A";
            card.abilityNames[1] = "Ability B";
            card.abilityNames[2] = "Ability C";
            card.fourthAbilityName = "Ability D";
        }
        cards[kMade].specialMoveName = "Made Move";
        cards[kMadeNoItem].specialMoveName = "Lone Move";
        cards[kLateDefault].specialMoveName = "Shared Move";
        cards[kEarlyDefault].specialMoveName = "Shared Move";
        cards[kMarked].specialMoveName = "Made Move";
        for (const CardDataCard& card : cards) {
            writer.AddCard(card);
        }
        writer.AddSpecialMoveKind("K-close", "Punchy");
        writer.AddSpecialMoveKind("K-beam", "Beamy");
        writer.AddSpecialMove("Nobody", "Nothing", 1);   // row 0: the default pair
        writer.AddSpecialMove("Maker", "Made Move", 44); // by name alone
        writer.AddSpecialMove("Owner", "P30", 30);
        writer.AddSpecialMove("Owner", "P70", 70);
        writer.AddSpecialMove("Owner", "P12", 12);
        writer.AddSpecialMove("Maker", "Lone Move", 25);
        writer.AddSpecialMove("Other", "Shared Move", 15);
        writer.AddSpecialMove("Young BexＨ", "Avatar Move", 55);
        writer.AddSpecialMove("Lender", "Own Move", 35);
        writer.AddSpecialMove("Villain", "Own Move", 60);
        for (const char* name : {"Ability A", "Ability B", "Ability C", "Ability D", "Avatar Ability 0",
                                 "Avatar Ability 1", "Avatar Ability 2", "Extra 1", "Extra 2"}) {
            writer.AddAbility(name, 1, 1, name);
        }
        writer.AddUnit("Unit Zero", 1, 1, "Zero", "");
        writer.AddUnit("Unit One", 2, 2, "One", "");
        return writer;
    }

    static const char* AbilityName(const CardInfo& info, size_t slot) {
        return info.abilities[slot] != nullptr ? info.abilities[slot]->name : "";
    }

    FakeItems m_items;
};

TEST_F(CardInfoTest, PlayerMadeCardsAdjustTheItemMovePower) {
    struct Case {
        const char* itemMove;
        int32_t itemLevel;
        int32_t power;
    };
    // The card's special-move level is 5.
    const Case cases[] = {
        {"P30", 3, 40}, // raised by 5 per level
        {"P70", 3, 70}, // 80 is lowered to 70
        {"P12", 7, 5},  // 2 is raised to 5
        {"P30", 5, 30}, // equal levels: the table's power, still the own copy
        {"P12", 6, 7},
    };
    for (const Case& c : cases) {
        m_items.items["Made Move"] = SpecialMoveItem{"Owner", c.itemMove, c.itemLevel};
        const CardInfo info(kMade, 0);
        ASSERT_EQ(info.move, &info.ownMove) << c.itemMove << " " << c.itemLevel;
        EXPECT_EQ(info.ownMove.power, c.power) << c.itemMove << " " << c.itemLevel;
        EXPECT_STREQ(info.move->name, c.itemMove);
    }
}

TEST_F(CardInfoTest, PlayerMadeCardWithoutItemUsesTheMoveFoundByName) {
    const CardInfo info(kMadeNoItem, 0);
    ASSERT_NE(info.move, nullptr);
    EXPECT_NE(info.move, &info.ownMove);
    EXPECT_STREQ(info.move->name, "Lone Move");
    EXPECT_EQ(info.move->power, 25);
}

TEST_F(CardInfoTest, RangeMarkedCardsCountAsPlayerMade) {
    m_items.items["Made Move"] = SpecialMoveItem{"Owner", "P30", 4};
    const CardInfo marked(kMarked, 0);
    ASSERT_EQ(marked.move, &marked.ownMove);
    EXPECT_EQ(marked.ownMove.power, 35);
}

TEST_F(CardInfoTest, CopiesKeepTheirOwnAdjustedMove) {
    m_items.items["Made Move"] = SpecialMoveItem{"Owner", "P30", 3};
    const CardInfo original(kMade, 0);
    const CardInfo copy = original;
    EXPECT_EQ(copy.move, &copy.ownMove);
    EXPECT_EQ(copy.move->power, 40);
}

TEST_F(CardInfoTest, DefaultPairIsAMissOnlyFromId200000) {
    const CardInfo late(kLateDefault, 0);
    ASSERT_NE(late.move, nullptr);
    EXPECT_STREQ(late.move->characterName, "Other"); // looked up by move name alone
    const CardInfo early(kEarlyDefault, 0);
    ASSERT_NE(early.move, nullptr);
    EXPECT_STREQ(early.move->characterName, "Nobody");
    const CardInfo own(kVillain, 0);
    EXPECT_EQ(own.move->power, 60);
}

TEST_F(CardInfoTest, AvatarCardTakesTheAvatarMoveAndAbilities) {
    FakeAvatar avatar;
    CardInfo::SetSources(CardInfoSources{nullptr, &avatar, &m_items});
    const CardInfo info(kAvatar, 0);
    ASSERT_NE(info.move, nullptr);
    EXPECT_STREQ(info.move->name, "Avatar Move");
    EXPECT_EQ(info.move->power, 55);
    EXPECT_STREQ(AbilityName(info, 0), "Avatar Ability 0");
    EXPECT_STREQ(AbilityName(info, 2), "Avatar Ability 2");
    EXPECT_EQ(info.abilities[3], nullptr);

    // The other side: the record's own move and abilities.
    const CardInfo other(kAvatar, 1);
    EXPECT_STREQ(other.move->name, "Nothing"); // the record's own pair is not in the table
    EXPECT_STREQ(AbilityName(other, 0), "Ability A");
    EXPECT_EQ(other.abilities[3], nullptr);
}

TEST_F(CardInfoTest, AvatarIdCardGetsItsFourthAbility) {
    const CardInfo info(kAvatarId, 0);
    EXPECT_STREQ(AbilityName(info, 0), "Ability A");
    EXPECT_STREQ(AbilityName(info, 2), "Ability C");
    EXPECT_STREQ(AbilityName(info, 3), "Ability D");
    EXPECT_EQ(info.abilities[4], nullptr);
    const CardInfo plain(kVillain, 0);
    EXPECT_EQ(plain.abilities[3], nullptr);
}

TEST_F(CardInfoTest, OverridesReplaceMoveAbilitiesAndGroup) {
    FakeOverrides overrides;
    overrides.owners[kVillain] = "Lender";
    overrides.owners[kWyrmForm3] = "Nobody Else"; // pair missing: the default pair answers, then by name
    overrides.abilities[kVillain] = {"Extra 1", "Extra 2", "Ability A"};
    overrides.members[kVillain] = 31;
    overrides.groups[31] = {30, 31, 32};
    CardInfo::SetSources(CardInfoSources{&overrides, nullptr, &m_items});

    const CardInfo info(kVillain, 1);
    EXPECT_EQ(info.move->power, 35);
    EXPECT_STREQ(AbilityName(info, 0), "Extra 1");
    EXPECT_STREQ(AbilityName(info, 1), "Extra 2");
    EXPECT_STREQ(AbilityName(info, 2), "Ability A");
    EXPECT_EQ(info.abilities[3], nullptr);
    EXPECT_EQ(info.groupLeader, 30);
    EXPECT_EQ(info.groupPosition, 1);
    EXPECT_EQ(info.groupLast, 2);

    const CardInfo missingPair(kWyrmForm3, 1);
    EXPECT_STREQ(missingPair.move->characterName, "Lender"); // first record named "Own Move"

    // No entry in the side's ability map: no abilities at all.
    const CardInfo noEntry(kWyrmForm7, 1);
    for (const CardData::AbilityRecord* ability : noEntry.abilities) {
        EXPECT_EQ(ability, nullptr);
    }
    // Side 0 has no overrides.
    const CardInfo side0(kVillain, 0);
    EXPECT_EQ(side0.move->power, 60);
    EXPECT_STREQ(AbilityName(side0, 0), "Ability A");
}

TEST_F(CardInfoTest, OverrideMapDecidesThePlayerMadeStyle) {
    FakeOverrides overrides;
    overrides.map[kWyrmForm7] = kMade;
    CardInfo::SetSources(CardInfoSources{&overrides, nullptr, &m_items});
    m_items.items["Own Move"] = SpecialMoveItem{"Owner", "P30", 5};
    const CardInfo mapped(kWyrmForm7, 1);
    EXPECT_EQ(mapped.move, &mapped.ownMove);
    EXPECT_EQ(mapped.index, kWyrmForm7);
    const CardInfo unmapped(kWyrmForm7, 0);
    EXPECT_NE(unmapped.move, &unmapped.ownMove);
}

TEST_F(CardInfoTest, InvalidRecordsDescribeRowZero) {
    for (int32_t index :
         {static_cast<int32_t>(kInvalid), static_cast<int32_t>(kFlagTwo), -1, static_cast<int32_t>(kRowCount)}) {
        const CardInfo info(index, 0);
        EXPECT_EQ(info.index, 0) << index;
        EXPECT_EQ(info.record, Db().GetCardRecord(0)) << index;
        EXPECT_EQ(info.move, nullptr);
        EXPECT_EQ(info.moveKind, nullptr);
        EXPECT_EQ(info.unit, nullptr);
        EXPECT_EQ(info.abilities[0], nullptr);
        EXPECT_EQ(info.bossKind, 1) << index; // row 0 is the class-1 boss in form 9
        EXPECT_EQ(info.specialTypeIndex, 0);
    }
}

TEST_F(CardInfoTest, UnitTypeAndRarity) {
    const CardInfo teamed(kUnit, 0);
    EXPECT_STREQ(teamed.unit->name, "Unit One");
    const CardInfo alone(kVillain, 0);
    ASSERT_NE(alone.unit, nullptr);
    EXPECT_EQ(alone.unit, &DefaultUnitRecord());
    EXPECT_STREQ(alone.unit->name, "");
    EXPECT_EQ(alone.battleType, 0);
    EXPECT_EQ(alone.rarity, "C");
    ASSERT_NE(alone.moveKind, nullptr);
    EXPECT_STREQ(alone.moveKind->attackKind, "Beamy");
}

TEST_F(CardInfoTest, BossAndSpecialTypeClasses) {
    struct Case {
        int32_t row;
        int32_t bossKind;
        int32_t specialTypeIndex;
    };
    const Case cases[] = {
        {kVillain, 1, 0}, {kWyrmForm3, 0, 0}, {kWyrmForm7, 2, 0}, {kPlainSpecial, 0, 0}, {kClassFour, 0, 4},
    };
    for (const Case& c : cases) {
        const CardInfo info(c.row, 0);
        EXPECT_EQ(info.bossKind, c.bossKind) << c.row;
        EXPECT_EQ(info.specialTypeIndex, c.specialTypeIndex) << c.row;
    }
    const CardInfo special(kPlainSpecial, 0);
    EXPECT_EQ(special.battleType, 3);
}

TEST_F(CardInfoTest, NamesCodesAndPlateStyles) {
    const CardInfo villain(kVillain, 0);
    EXPECT_TRUE(villain.IsCharacter("Villain"));
    EXPECT_FALSE(villain.IsCharacter("Villai"));
    EXPECT_FALSE(villain.IsCharacter(nullptr));
    std::string code;
    villain.GetCharacterCodeFullWidth(&code);
    EXPECT_EQ(code, "ｃ１０００");
    EXPECT_EQ(villain.GetPlateStyle(), 2);
    EXPECT_EQ(CardInfo(kMade, 0).GetPlateStyle(), 1);
    EXPECT_EQ(CardInfo(kMadeNoItem, 0).GetPlateStyle(), 0); // same name, form 1
    EXPECT_EQ(CardInfo(kWyrmForm7, 0).GetPlateStyle(), 0);
}

} // namespace
} // namespace Vantor::Velk
