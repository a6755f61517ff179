#include "tools/SampleGameData.h"

#include "tools/SampleCharaTables.h"
#include "tools/SampleComboUnits.h"

namespace Velk::Tools {

namespace {

constexpr int kRaceCount = 8;
constexpr int kTechniqueTypeCount = 3;
constexpr int kLevelCount = 5;

std::string Number(int value) {
    return std::to_string(value);
}

// Hero avatar technique texts (section "HeroAvatar"): invented names marked as placeholders ("仮",
// provisional), with the race, type and level in the text so that each one is told apart.
void AddHeroAvatar(GameDataWriter* writer) {
    const std::string section = "HeroAvatar";
    for (int race = 0; race < kRaceCount; ++race) {
        for (int type = 0; type < kTechniqueTypeCount; ++type) {
            for (int level = 1; level <= kLevelCount; ++level) {
                writer->Set(section, "RaceTechnique." + Number(race) + "." + Number(type) + "." + Number(level),
                            "仮の技" + Number(race) + "-" + Number(type) + "-" + Number(level));
            }
        }
        for (int level = 1; level <= kLevelCount; ++level) {
            writer->Set(section, "UltimateTechnique." + Number(race) + "." + Number(level),
                        "仮の奥義" + Number(race) + "-" + Number(level));
        }
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string key = "ClassUpTechnique." + Number(level);
        writer->Set(section, key + ".Name", "仮の昇格技" + Number(level));
        writer->Set(section, key + ".Ruby", "[仮]{かり}の昇格技" + Number(level));
    }
    writer->Set(section, "ClassUpTechnique.5.LevelValue", "100");
}

// Card rule texts (section "CardRules", keys in game/data/CardRules.h): invented words and names marked
// as placeholders ("仮"), matching the sample card database (tools/SampleCardData.cpp) where it uses them.
void AddCardRules(GameDataWriter* writer) {
    const std::string section = "CardRules";
    for (int word = 1; word <= 8; ++word) {
        writer->Set(section, "SpecialTypeWord." + Number(word), "仮特型（" + Number(word) + "）");
    }
    writer->Set(section, "CloseCombatWord", "仮打撃");
    writer->Set(section, "EnergyBlastWord", "仮気弾");
    const char* raceLetters = "abcdefgh";
    for (int race = 0; race < kRaceCount; ++race) {
        writer->Set(section, "AvatarRace." + Number(race), SampleAvatarRaceName(race));
        writer->Set(section, "AvatarModel.Race." + Number(race), std::string(1, raceLetters[race]));
    }
    writer->Set(section, "AvatarModel.Prefix", "m");
    writer->Set(section, "AvatarModel.Fixed", "x");
    writer->Set(section, "AvatarModel.Hero", "h");
    writer->Set(section, "AvatarModel.Elite", "e");
    writer->Set(section, "AvatarModel.Berserker", "b");
    writer->Set(section, "GiantBossName", "Corvin");
    writer->Set(section, "PlayerAvatarLabel", "仮ヒーロー");
    writer->Set(section, "FusedCharacterName", "仮合体");
    writer->Set(section, "FusedHalfName", "仮片割れ");
    writer->Set(section, "DefaultMove.Character", "仮なし");
    writer->Set(section, "DefaultMove.Name", "仮技なし");
    const char* bosses[] = {"仮悪役", "仮竜甲", "Corvin", "仮竜乙"};
    for (int boss = 1; boss <= 4; ++boss) {
        writer->Set(section, "Boss." + Number(boss), bosses[boss - 1]);
    }
    // Seven of the eight words by class: 1 one word, 2 two, 3 one, 4 three; the eighth has no class.
    const int classes[] = {1, 2, 2, 3, 4, 4, 4};
    int perClass[5] = {0, 0, 0, 0, 0};
    for (int word = 1; word <= 7; ++word) {
        const int typeClass = classes[word - 1];
        writer->Set(section, "SpecialTypeClass." + Number(typeClass) + "." + Number(++perClass[typeClass]),
                    "仮特型（" + Number(word) + "）");
    }
    for (int entry = 1; entry <= 21; ++entry) {
        const std::string key = "PlateStyle." + Number(entry);
        writer->Set(section, key, "仮札" + Number(entry));
        writer->Set(section, key + ".Form", Number(entry % 10));
        writer->Set(section, key + ".Style", entry <= 3 ? "2" : "1");
    }
    for (int rule = 1; rule <= 3; ++rule) {
        const std::string key = "Fusion." + Number(rule);
        writer->Set(section, key + ".Ability", "仮融合" + Number(rule));
        writer->Set(section, key + ".First", "仮相方" + Number(rule));
        writer->Set(section, key + ".FirstForm", Number(rule));
        writer->Set(section, key + ".Second", rule == 3 ? "" : "仮片方" + Number(rule));
        writer->Set(section, key + ".SecondForm", rule == 3 ? "-1" : "0");
    }
    writer->Set(section, "Alias.First", "仮幼名");
    writer->Set(section, "Alias.Second", "仮成名");
}

} // namespace

// Section "ModelCodes": the ten hero-switch character codes (invented three-letter codes).
void AddModelCodes(GameDataWriter* writer) {
    const char* codes[] = {"QHA", "QHB", "QHC", "QHD", "QHE", "QHF", "QHG", "QHH", "QHI", "QHJ"};
    for (int index = 0; index < 10; ++index) {
        writer->Set("ModelCodes", "HeroSwitchCode." + Number(index + 1), codes[index]);
    }
}

namespace {

// Battle stadium texts (section "Stadium", keys in game/menu/stadium/BattleStadiumManager.h): invented
// shop names marked as placeholders.
void AddStadium(GameDataWriter* writer) {
    for (int shop = 0; shop < 5; ++shop) {
        writer->Set("Stadium", "DefaultShopName." + Number(shop), "仮の店舗" + Number(shop + 1));
    }
}

} // namespace

// Section "BattleData" (game/battle/BattleGameData.h): invented codes and names. The first special
// type word is the giant-common type; the accessory list starts with 68 transformation names.
void AddBattleData(GameDataWriter* writer) {
    const std::string section = "BattleData";
    writer->Set(section, "GiantCommonType", "1");
    writer->Set(section, "WishWyrmMotionFolder", "qwy");
    writer->Set(section, "GiantSlugCode", "QSL");
    writer->Set(section, "WishWyrmCode", "QWY");
    writer->Set(section, "DeadZoneName", "仮無域");
    writer->Set(section, "HeroAvatarMarker", "仮主人公");
    for (int index = 1; index <= 5; ++index) {
        writer->Set(section, "Awakening." + Number(index), "仮覚醒" + Number(index));
    }
    for (int index = 1; index <= 72; ++index) {
        writer->Set(section, "AccessoryName." + Number(index),
                    (index <= 68 ? "仮変身" : "仮装備") + Number(index));
    }
    // Card lists of two special-move accessories: the first names its own move.
    writer->Set(section, "SpecialMoveCards.3001", "3001, 501");
    writer->Set(section, "SpecialMoveCards.3002", "502");
    // Zones the first computer-opponent profile lists for its nine units in rounds 1 and 2; the
    // other rounds and profiles leave every zone to the units' stamina.
    writer->Set(section, "ProfileZones.0.1", "1, 2, -1, 3, 0, 1, 2, -1, 1");
    writer->Set(section, "ProfileZones.0.2", "3, 3, 2, -1, 1, 2, 3");
}

// Section "BattleLayout" (game/battle/BattleLayout.h): invented zone thresholds on the 720 scale.
void AddBattleLayout(GameDataWriter* writer) {
    const std::string section = "BattleLayout";
    writer->Set(section, "ZoneThreshold.1", "260");
    writer->Set(section, "ZoneThreshold.2", "420");
    writer->Set(section, "ZoneThreshold.3", "580");
}

namespace {

// Section "AbilityNames" (game/battle/ability/AbilityNameTables.h): invented names. The sample card
// database's ability records "Power Up" and "Guard Up" of series 1 are entries 1 and 2 of series 1,
// each with the series-1 recipe it creates. Section "AbilityFixedNames": invented texts.
void AddAbilityNames(GameDataWriter* writer) {
    const char* section = "AbilityNames";
    writer->Set(section, "1.1", "Power Up");
    writer->Set(section, "1.1.Recipe", "AbilityTeamPowerUp#1");
    writer->Set(section, "1.2", "Guard Up");
    writer->Set(section, "1.2.Recipe", "AbilityGuardBoost");
    writer->Set(section, "20.1", "Ａｃｃ" + std::string("Power Up"));
    writer->Set(section, "SupportEffect", "Guard Up");
    const char* bonuses[][2] = {{"HitPoints", "仮体力ボーナス"},     {"Energy", "仮気力ボーナス"},
                                {"Miracle", "仮奇跡ボーナス"},       {"Blessing", "仮加護"},
                                {"AvatarLevel", "仮レベルボーナス"}, {"QuellanLevel", "仮玉レベル"},
                                {"QuellanExplosion", "仮玉爆発"}};
    for (const auto& bonus : bonuses) {
        writer->Set(section, std::string("Bonus.") + bonus[0], bonus[1]);
    }
    const char* fieldNames[][2] = {{"Escape", "仮脱出"},
                                   {"IceCurse", "仮氷呪"},
                                   {"VictoryGoddess", "仮勝利女神"},
                                   {"SpecialOrbBurst", "仮宝玉解放"}};
    for (const auto& name : fieldNames) {
        writer->Set(section, std::string("Field.") + name[0], name[1]);
    }
    const char* fixedNames[][2] = {{"CardAbilityTransform.SecondLevel", "仮第二変身"},
                                   {"CardAbilityTransform.ThirdLevel", "仮第三変身"},
                                   {"CardAbilityGiantForm.ModelCode", "GNT00"},
                                   {"CardAbilityCardChange.EntryDemo", "仮登場"},
                                   {"AbilitySquadBond.1", "Arlen"},
                                   {"AbilitySquadBond.2", "Brisa"},
                                   {"AbilitySquadBond.3", "Corvin"},
                                   {"AbilitySquadBond.4", "Dalia"},
                                   {"AbilitySquadBond.5", "仮隊員"},
                                   {"AbilityTributeToLeader.Leader", "Arlen"},
                                   {"AbilityKindHeart.1", "Brisa"},
                                   {"AbilityKindHeart.2", "Corvin"},
                                   {"AbilityKindHeart.3", "Dalia"},
                                   {"AbilityKindHeart.4", "仮友人"},
                                   {"AbilityPartnerRush.Partner", "Brisa"},
                                   {"AbilityRivalResolve.Rival", "Corvin"},
                                   {"AbilityRivalResolve.RivalVariant", "仮好敵手"},
                                   {"AbilityChildhoodBond.Friend", "Dalia"},
                                   {"AbilityHenchmanGuard.Leader", "Arlen"},
                                   {"AbilityGutsLate.Hero", "Arlen"},
                                   {"2.AbilityHeroPair.Partner", "Brisa"},
                                   {"4.AbilityHeroPair#1.Partner", "Corvin"},
                                   {"4.AbilityHeroPair#2.Partner", "Dalia"},
                                   {"4.CardAbilityCardChange#1.Effect", "仮召喚一"},
                                   {"4.CardAbilityCardChange#2.Effect", "仮召喚二"},
                                   {"4.CardAbilityCardChange#3.Effect", "仮召喚三"}};
    for (const auto& name : fixedNames) {
        writer->Set("AbilityFixedNames", name[0], name[1]);
    }
}

} // namespace

// Section "CardCharacterCounts": the 21 rows of the card number display's character counts (invented
// placeholder names; three rows count 2).
void AddCardCharacterCounts(GameDataWriter* writer) {
    for (int row = 1; row <= 21; ++row) {
        const std::string prefix = "Row." + Number(row) + ".";
        writer->Set("CardCharacterCounts", prefix + "Name", "仮キャラ" + Number(row));
        writer->Set("CardCharacterCounts", prefix + "Kind", Number(row % 4));
        writer->Set("CardCharacterCounts", prefix + "Count", row == 5 || row == 11 || row == 17 ? "2" : "1");
    }
}

// Section "SpecialCardCodes": the character codes of the special cards 220000 to 220007 (invented codes).
void AddSpecialCardCodes(GameDataWriter* writer) {
    for (int card = 0; card < 8; ++card) {
        writer->Set("SpecialCardCodes", "Card." + Number(220000 + card), "QS" + std::string(1, static_cast<char>('A' + card)));
    }
}

// Section "Timeline" (keys in game/resource/timeline/SoundInfo.h): invented names of the two sound
// categories on cue-sheet slots 17 and 21.
void AddTimeline(GameDataWriter* writer) {
    writer->Set("Timeline", "SoundCategory.17", "SAMPLE_JINGLE");
    writer->Set("Timeline", "SoundCategory.21", "SAMPLE_AMBIENT");
}

// Section "PlayerSession" (keys in game/data/PlayerSession.h): an invented registration page of the
// card service; the session appends the card's access code.
void AddPlayerSession(GameDataWriter* writer) {
    writer->Set("PlayerSession", "RegistrationPage", "https://cards.example.invalid/regist?id=045&ac=");
}

// Section "StartupTables" (keys in game/data/StartupTables.h): the character whose card
// registration form closes the menu motion paths (one of the sample database's codes).
void AddStartupTables(GameDataWriter* writer) {
    writer->Set("StartupTables", "CardRegistCharacterCode", "QHA");
}

void AddSampleGameData(GameDataWriter* writer) {
    AddHeroAvatar(writer);
    AddSpecialCardCodes(writer);
    AddCardCharacterCounts(writer);
    AddCardRules(writer);
    AddModelCodes(writer);
    AddStadium(writer);
    AddBattleData(writer);
    AddBattleLayout(writer);
    AddAbilityNames(writer);
    AddCharaTableSections(MakeSampleCharaData(SampleAvatarRaceLabels()), writer);
    AddTimeline(writer);
    AddComboUnitSections(writer);
    AddPlayerSession(writer);
    AddStartupTables(writer);
}

bool WriteSampleGameData(const std::filesystem::path& resourceRoot, std::string* error) {
    GameDataWriter writer;
    AddSampleGameData(&writer);
    return writer.WriteFile(resourceRoot / kSampleGameDataPath, error);
}

} // namespace Velk::Tools
