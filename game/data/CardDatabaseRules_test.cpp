#include "game/data/CardDatabase.h"

#include "game/data/CardRulesTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MakeCard;
using ::Velk::Tools::CardDatabaseWriter;
using ::Velk::Tools::CardDataCard;

class CardDatabaseRulesTest : public TestSupport::CardRulesTest {};

TEST_F(CardDatabaseRulesTest, BattleTypesFollowTheTypeWords) {
    CardDatabaseWriter writer;
    const char* words[] = {"エリート", "ヒーロー", "バーサーカー", "Odd(Giant)", "Odd(Plain)", "Odd(Other)", ""};
    for (int32_t i = 0; i < 7; ++i) {
        writer.AddCard(MakeCard(100 + i, "C", 0, words[i]));
    }
    Publish(writer);
    const int32_t expected[] = {0, 1, 2, 3, 3, -2, -2};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Db().GetBattleTypeByIndex(i), expected[i]) << words[i];
        EXPECT_EQ(Db().GetBattleType(Db().GetCardRecord(i)), expected[i]) << words[i];
    }
    EXPECT_EQ(Db().GetBattleTypeByIndex(7), -2);
    EXPECT_EQ(Db().GetBattleTypeByIndex(-1), -2);
    EXPECT_EQ(Db().GetBattleType(nullptr), -2);
}

TEST_F(CardDatabaseRulesTest, WithoutGameDataNoWordIsSpecial) {
    GameData::Install(GameDataFile());
    CardRules::Reload();
    EXPECT_EQ(CardDatabase::GetBattleTypeOfWord("Odd(Giant)"), -2);
    EXPECT_EQ(CardDatabase::GetBattleTypeOfWord(""), -2);
    EXPECT_EQ(CardDatabase::GetBattleTypeOfWord("ヒーロー"), 1);
}

TEST_F(CardDatabaseRulesTest, AvatarAndIdRules) {
    CardDatabaseWriter writer;
    writer.AddCard(MakeCard(5000, "Young FayＥ rider")); // 0: label inside the name
    writer.AddCard(MakeCard(5001, "BexＨ"));             // 1: label at the start
    writer.AddCard(MakeCard(220010, "BexＨ"));           // 2: avatar id: never an avatar card
    writer.AddCard(MakeCard(301208, "HalＢ"));           // 3: excluded id
    writer.AddCard(MakeCard(65007, "AlfＢ"));            // 4: special card
    writer.AddCard(MakeCard(5002, "Fay"));               // 5: race name without body letter
    writer.AddCard(MakeCard(5003, "FayＸ"));             // 6: not a body letter
    CardDataCard invalid = MakeCard(220020, "CidＥ");    // 7: invalid record
    invalid.valid = 0;
    writer.AddCard(invalid);
    Publish(writer);

    struct Case {
        int32_t index;
        bool avatar;
        bool avatarRace;
        bool avatarId;
    };
    const Case cases[] = {
        {0, true, true, false},   {1, true, true, false},    {2, false, false, true},  {3, false, false, false},
        {4, true, false, false},  {5, false, false, false},  {6, false, false, false}, {7, false, false, false},
        {8, false, false, false}, {-1, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Db().IsAvatarCard(c.index), c.avatar) << c.index;
        EXPECT_EQ(Db().IsAvatarRaceCard(c.index), c.avatarRace) << c.index;
        EXPECT_EQ(Db().IsAvatarIdCard(c.index), c.avatarId) << c.index;
    }
}

TEST_F(CardDatabaseRulesTest, FixedListHoldsTwentyEightIds) {
    CardDatabaseWriter writer;
    std::vector<int32_t> ids;
    for (int32_t id = 45990; id <= 46270; id += 5) {
        ids.push_back(id);
    }
    for (int32_t id : {101536, 102302, 103601, 101537}) {
        ids.push_back(id);
    }
    for (int32_t id : ids) {
        writer.AddCard(MakeCard(id, "C"));
    }
    Publish(writer);
    int32_t listed = 0;
    for (int32_t row = 0; row < static_cast<int32_t>(ids.size()); ++row) {
        if (Db().IsFixedListCard(row)) {
            ++listed;
        }
    }
    EXPECT_EQ(listed, 28);
    EXPECT_TRUE(Db().IsFixedListCard(Db().FindIndexById(46210)));
    EXPECT_FALSE(Db().IsFixedListCard(Db().FindIndexById(46220)));
    EXPECT_TRUE(Db().IsFixedListCard(Db().FindIndexById(46260)));
    EXPECT_FALSE(Db().IsFixedListCard(Db().FindIndexById(46005)));
    EXPECT_FALSE(Db().IsFixedListCard(Db().FindIndexById(101537)));
    EXPECT_FALSE(Db().IsFixedListCard(-1));
}

TEST_F(CardDatabaseRulesTest, RangeMarkersBoundTheRows) {
    CardDatabaseWriter writer;
    writer.AddCard(MakeCard(1, "A"));
    CardDataCard invalidMarker = MakeCard(230015, "M");
    invalidMarker.valid = 0;
    writer.AddCard(invalidMarker); // 1: invalid marker rows do not count
    writer.AddCard(MakeCard(230015, "M"));
    writer.AddCard(MakeCard(2, "B"));
    writer.AddCard(MakeCard(230021, "N"));
    writer.AddCard(MakeCard(3, "C"));
    Publish(writer);
    const bool expected[] = {false, false, true, true, true, false};
    for (int32_t row = 0; row < 6; ++row) {
        EXPECT_EQ(Db().IsBetweenRangeMarkers(row), expected[row]) << row;
    }
    EXPECT_FALSE(Db().IsBetweenRangeMarkers(-1));
    EXPECT_FALSE(Db().IsBetweenRangeMarkers(6));
}

TEST_F(CardDatabaseRulesTest, MissingSecondMarkerMatchesNoRowAndNoImageMatchesNothing) {
    CardDatabaseWriter writer;
    writer.AddCard(MakeCard(230015, "M"));
    writer.AddCard(MakeCard(2, "B"));
    Publish(writer);
    EXPECT_FALSE(Db().IsBetweenRangeMarkers(0));
    EXPECT_FALSE(Db().IsBetweenRangeMarkers(1));
    EXPECT_FALSE(Db().IsBetweenRangeMarkers(-1)); // both "missing" at -1 would otherwise match
    CardDatabase::Shutdown();
    CardDatabase empty;
    EXPECT_FALSE(empty.IsBetweenRangeMarkers(-1));
    EXPECT_FALSE(empty.IsAvatarCard(0));
    EXPECT_FALSE(empty.IsEnergyBlastMove(0));
    EXPECT_EQ(empty.GetBattleTypeByIndex(0), -2);
}

TEST_F(CardDatabaseRulesTest, EnergyBlastFollowsTheAttackKindOfTheMoveKind) {
    CardDatabaseWriter writer;
    writer.AddSpecialMoveKind("K-close", "Punchy");
    writer.AddSpecialMoveKind("K-beam", "Beamy");
    writer.AddSpecialMoveKind("K-other", "Wavy");
    const char* kinds[] = {"K-close", "K-beam", "K-other", "K-unknown"};
    for (int32_t i = 0; i < 4; ++i) {
        CardDataCard card = MakeCard(10 + i, "C");
        card.specialMoveKind = kinds[i];
        writer.AddCard(card);
    }
    Publish(writer);
    EXPECT_FALSE(Db().IsEnergyBlastMove(0));
    EXPECT_TRUE(Db().IsEnergyBlastMove(1));
    EXPECT_FALSE(Db().IsEnergyBlastMove(2));
    EXPECT_FALSE(Db().IsEnergyBlastMove(3)); // unknown key: row 0, the close-combat word
    EXPECT_FALSE(Db().IsEnergyBlastMove(4));
}

TEST_F(CardDatabaseRulesTest, UnknownKindAnswersRowZeroWhichMayBeTheBlastWord) {
    CardDatabaseWriter writer;
    writer.AddSpecialMoveKind("K-beam", "Beamy");
    CardDataCard card = MakeCard(10, "C");
    card.specialMoveKind = "K-unknown";
    writer.AddCard(card);
    Publish(writer);
    EXPECT_TRUE(Db().IsEnergyBlastMove(0));
}

TEST_F(CardDatabaseRulesTest, MoveKeysNameTheOwnerOfABorrowedMove) {
    CardDatabaseWriter writer;
    writer.AddSpecialMove("Nobody", "Nothing", 0);
    writer.AddSpecialMove("Alpha", "Flash", 20);
    writer.AddSpecialMove("Beta", "Storm", 30);
    writer.AddCard(MakeCard(1, "Alpha"));
    Publish(writer);
    struct Case {
        const char* name;
        const char* move;
        const char* key;
        bool borrowed;
    };
    const Case cases[] = {
        {"Alpha", "Flash", "Alpha＿Flash", false},
        {"Alpha", "Storm", "Beta＿Storm", true},
        {"Gamma", "Unknown", "Nobody＿Nothing", true}, // unknown move: row 0 answers
        {"Nobody", "Unknown", "Nobody＿Unknown", false},
    };
    for (const Case& c : cases) {
        std::string key;
        EXPECT_EQ(Db().ComposeMoveKey(c.name, c.move, &key), c.borrowed) << c.name << " " << c.move;
        EXPECT_EQ(key, c.key);
    }
}

TEST_F(CardDatabaseRulesTest, CharacterFormsCompareExactlyOrFullWidth) {
    CardDatabaseWriter writer;
    writer.AddCharacterForm("ＡＢ１", 0, "member0", "short0", "display0", "second0", 70);
    writer.AddCharacterForm("ＡＢ１", 1, "member1", "short1", "display1", "second1", 71);
    writer.AddCharacterForm("Fusey", 1, "fm", "fs", "Fused display", "Fused second", 80);
    writer.AddCharacterForm("Halfy", 2, "hm", "hs", "Half display", "Half second", 81);
    writer.AddCharacterForm("Plain", 0, "pm", "ps", "Plain display", "Plain second", 82);
    writer.AddCard(MakeCard(1, "C"));
    Publish(writer);

    EXPECT_STREQ(Db().GetMemberText("ＡＢ１", 1), "member1");
    EXPECT_STREQ(Db().GetMemberText("AB1", 1), "member1"); // ASCII matches the stored full-width name
    EXPECT_STREQ(Db().GetMemberText("AB1", 2), "");
    EXPECT_EQ(Db().GetCharacterId("AB1", 0), 70);
    EXPECT_EQ(Db().GetCharacterId("AB2", 0), -1);
    EXPECT_STREQ(Db().GetFormShortText("AB1", 0), "short0");
    EXPECT_STREQ(Db().GetFormDisplayName("AB1", 1), "display1");
    EXPECT_STREQ(Db().GetFormDisplayText2("ＡＢ１", 0), "second0");
    // A negative form: 1 for the fused character, 2 for its half, 0 otherwise.
    EXPECT_STREQ(Db().GetFormDisplayName("Fusey", -1), "Fused display");
    EXPECT_STREQ(Db().GetFormDisplayText2("Halfy", -1), "Half second");
    EXPECT_STREQ(Db().GetFormDisplayName("Plain", -1), "Plain display");
    EXPECT_STREQ(Db().GetFormDisplayName("AB1", -1), "display0");
    EXPECT_STREQ(Db().GetMemberText(nullptr, 0), "");
}

TEST_F(CardDatabaseRulesTest, CpuProfilesAndGiantBossMissions) {
    CardDatabaseWriter writer;
    writer.AddCard(MakeCard(10, "Grunt"));
    writer.AddCard(MakeCard(20, "Colossus", 3));
    CardDataCard hidden = MakeCard(30, "Colossus");
    hidden.valid = 0;
    writer.AddCard(hidden);
    writer.AddCard(MakeCard(40, "Grunt"));
    writer.AddCard(MakeCard(40, "Colossus")); // a second card with the same id is never looked at
    writer.AddCpuProfile("First", {10, -1, 20});
    writer.AddCpuProfile("Second", {10, 30, 40});
    writer.AddCpuProfile("Third", {10});
    writer.AddMission(501, 0);
    writer.AddMission(502, 1);
    writer.AddMission(503, 2);
    writer.AddMission(504, 9); // profile row out of range: the default profile
    Publish(writer);

    ASSERT_NE(Db().FindCiProfile("Second"), nullptr);
    EXPECT_EQ(Db().FindCiProfile("Second")->cardIds[2], 40);
    EXPECT_EQ(Db().FindCiProfile("Fourth"), nullptr);
    EXPECT_STREQ(Db().GetCpuProfile(2)->name, "Third");
    EXPECT_STREQ(Db().GetCpuProfile(3)->name, "");
    EXPECT_EQ(Db().GetCpuProfile(-1)->cardIds[0], 0);
    // A profile record maps back to its row; the shared default and outside records have none.
    EXPECT_EQ(Db().GetCpuProfileRow(Db().FindCiProfile("Second")), 1);
    EXPECT_EQ(Db().GetCpuProfileRow(Db().GetCpuProfile(0)), 0);
    EXPECT_EQ(Db().GetCpuProfileRow(Db().GetCpuProfile(2)), 2);
    EXPECT_EQ(Db().GetCpuProfileRow(Db().GetCpuProfile(3)), -1);
    const CardData::CpuProfileRecord outside{};
    EXPECT_EQ(Db().GetCpuProfileRow(&outside), -1);
    EXPECT_EQ(Db().GetCpuProfileRow(nullptr), -1);

    EXPECT_TRUE(Db().IsGiantBossMission(501));
    EXPECT_FALSE(Db().IsGiantBossMission(502));
    EXPECT_FALSE(Db().IsGiantBossMission(503));
    EXPECT_FALSE(Db().IsGiantBossMission(504));
    EXPECT_TRUE(Db().IsGiantBossMission(999)); // missing mission: profile row 0
}

TEST_F(CardDatabaseRulesTest, FusionPartnersFollowTheFirstNamedAbility) {
    CardDatabaseWriter writer;
    CardDataCard third = MakeCard(1, "Zed");
    third.abilityNames[0] = "Plain";
    third.abilityNames[2] = "Fuse";
    writer.AddCard(third);
    CardDataCard self = MakeCard(2, "Alpha");
    self.abilityNames[0] = "Fuse";
    writer.AddCard(self);
    CardDataCard none = MakeCard(3, "Gamma");
    none.abilityNames[1] = "Absorb";
    none.abilityNames[2] = "Fuse";
    writer.AddCard(none);
    CardDataCard plain = MakeCard(4, "Zed");
    plain.abilityNames[0] = "Plain";
    writer.AddCard(plain);
    Publish(writer);

    struct Case {
        int32_t row;
        const char* partner;
        int32_t form;
    };
    const Case cases[] = {{0, "Alpha", 0}, {1, "Beta", 1}, {2, "", -1}, {3, "", 0}};
    for (const Case& c : cases) {
        int32_t form = 99;
        EXPECT_EQ(Db().ResolveFusionPartner(Db().GetCardRecord(c.row), &form), c.partner) << c.row;
        EXPECT_EQ(form, c.form) << c.row;
    }
    int32_t form = 99;
    EXPECT_EQ(Db().ResolveFusionPartner(nullptr, &form), "");
    EXPECT_EQ(form, 0);
}

TEST_F(CardDatabaseRulesTest, SameCharacterByNameOrAlias) {
    struct Case {
        const char* name1;
        int32_t form1;
        const char* name2;
        int32_t form2;
        bool same;
        const char* out;
    };
    const Case cases[] = {
        {"Alpha", 0, "Alpha", 5, true, "Alpha"}, {"Kid", 3, "Grown", -1, true, "Grown"},
        {"Kid", 0, "Grown", -1, true, "Grown"},  {"Kid", 9, "Grown", -1, true, "Grown"},
        {"Kid", 10, "Grown", -1, false, "x"},    {"Kid", 3, "Grown", 0, false, "x"},
        {"Grown", -1, "Kid", 3, false, "x"},     {"Alpha", 0, "Beta", 0, false, "x"},
        {nullptr, 0, "Beta", 0, false, "x"},     {"Alpha", 0, nullptr, 0, false, "x"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        EXPECT_EQ(CardDatabase::IsSameCharacter(c.name1, c.form1, c.name2, c.form2, &out), c.same)
            << (c.name1 ? c.name1 : "null") << c.form1;
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(CardDatabaseRulesTest, MotionModelCodes) {
    struct Case {
        const char* code;
        const char* motion;
    };
    const Case cases[] = {
        {"mbHx00", "mbHx00"}, {"mbHx30", "mbHx00"}, {"mbEx40", "mbHx00"}, {"mbHx20", "mbHx10"},
        {"mbEx00", "mbEx00"}, {"mbBx30", "mbBx00"}, {"mdHx40", "mbBx00"}, {"meBx40", "mbBx00"},
        {"mfBx40", "mbBx00"}, {"mfEx40", "mfEx40"}, {"mhEx20", "mhHx00"}, {"mhBx10", "mhBx00"},
        {"mhBx30", "maHx00"}, {"mcHx00", "maHx00"}, {"mcBx40", "maHx00"}, {"", "maHx00"},
    };
    for (const Case& c : cases) {
        std::string out;
        CardDatabase::GetMotionModelCode(c.code, &out);
        EXPECT_EQ(out, c.motion) << c.code;
    }
}

TEST_F(CardDatabaseRulesTest, MotionTableHasTwentyNineCodes) {
    const CardRules& rules = CardRules::Get();
    const std::string fallback = rules.MakeAvatarModelCode(0, AvatarBody::Hero, 0);
    int32_t mapped = 0;
    for (int32_t race = 0; race < CardRules::kRaceCount; ++race) {
        for (AvatarBody body : {AvatarBody::Hero, AvatarBody::Elite, AvatarBody::Berserker}) {
            for (int32_t variant = 0; variant <= 40; variant += 10) {
                const std::string code = rules.MakeAvatarModelCode(race, body, variant);
                std::string out;
                CardDatabase::GetMotionModelCode(code, &out);
                if (out != fallback) {
                    ++mapped;
                }
                if (race == 2) {
                    EXPECT_EQ(out, fallback) << code;
                }
            }
        }
    }
    EXPECT_EQ(mapped, 29);
}

TEST_F(CardDatabaseRulesTest, RewardLookUpsReadBattleAppsAndCharacterForms) {
    CardDatabaseWriter writer;
    writer.AddAppItem(5, 6, "Overdrive", 2);
    writer.AddAppItem(9, 3, "Shield", 4);
    writer.AddCharacterForm("Fusey", 1, "fm", "fs", "Fused display", "Fused second", 80);
    writer.AddCharacterForm("Plain", 0, "pm", "ps", "Plain display", "Plain second", 82);
    writer.AddCharacterForm("Plain", 2, "pm2", "ps2", "Plain two", "Plain second two", 83);
    writer.AddCard(MakeCard(1, "Plain"));
    Publish(writer);

    struct AppCase {
        int32_t id;
        int32_t foundId; // -1: not found
        int32_t type;
        int32_t rarity;
        const char* name;
    };
    const AppCase apps[] = {{5, 5, 6, 2, "Overdrive"},
                            {0x20005, 5, 6, 2, "Overdrive"}, // the low 16 bits count
                            {9, 9, 3, 4, "Shield"},
                            {6, -1, 0, 0, ""},
                            {0, -1, 0, 0, ""}};
    for (const AppCase& c : apps) {
        const BattleAppRecord* app = Db().FindAppById(c.id);
        if (c.foundId < 0) {
            EXPECT_EQ(app, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(app, nullptr) << c.id;
        EXPECT_EQ(app->id, c.foundId);
        EXPECT_EQ(app->type, c.type);
        EXPECT_EQ(app->rarity, c.rarity);
        EXPECT_EQ(app->name, c.name);
    }

    EXPECT_EQ(Db().GetCharacterDisplayName("Plain", 2), "Plain two");
    EXPECT_EQ(Db().GetCharacterDisplayName("Plain", -1), "Plain display");
    EXPECT_EQ(Db().GetCharacterDisplayName("Fusey", -1), "Fused display");
    EXPECT_EQ(Db().GetCharacterDisplayName("Nobody", 0), "");
    EXPECT_EQ(GetCharacterDisplayName("Plain", 0), "Plain display");
    EXPECT_EQ(Db().FindCharacterId("Plain", 2), 83);
    EXPECT_EQ(Db().FindCharacterId("Plain", 1), -1);
}

} // namespace
} // namespace Vantor::Velk
