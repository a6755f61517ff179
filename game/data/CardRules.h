#pragma once
// The fixed texts that the card rules compare against: character names, type words and small tables that
// belong to the game data, read from section "CardRules" of the game-data file (GameData, format in
// game/resource/GameDataFile.h). The rules themselves (battle types, avatar cards, bosses, fusion
// partners, ...) live in CardDatabase and CardInfo; this class only holds their texts.
//
// Section "CardRules" (every key optional; a missing text matches nothing):
//   SpecialTypeWord.1 .. SpecialTypeWord.8    the eight special battle-type words (battle type 3)
//   CloseCombatWord, EnergyBlastWord          attack kind words of the special-move kinds
//   AvatarRace.0 .. AvatarRace.7              the avatar race names in race order; the 24 avatar race
//                                             labels are each name followed by "Ｈ", "Ｅ" and "Ｂ"
//                                             (race 0 H, E, B, then race 1, ...)
//   GiantBossName                             the giant boss character (giant boss missions)
//   PlayerAvatarLabel                         the name that stands for the player's own avatar in mission
//                                             texts (a user-made mission whose character is an avatar card)
//   FusedCharacterName, FusedHalfName         the fused character and one of its halves (form display
//                                             names with a negative form use forms 1 and 2)
//   DefaultMove.Character, DefaultMove.Name   the pair the special-move table answers when nothing matches
//   Boss.1 .. Boss.4                          character names of the boss classes 1..4 (forms 9, 7, any, 2)
//   SpecialTypeClass.C.N                      the N-th special-type word (N = 1..) of presentation class C
//                                             (1..4); classes 1 and 3 take one word, 2 two, 4 three
//   PlateStyle.N, PlateStyle.N.Form,          plate-style entry N = 1..: character name, form number and
//   PlateStyle.N.Style                        style (1 or 2); read until the first missing name
//   Fusion.N.Ability, Fusion.N.First,         fusion rule N = 1..: ability name, first partner name and
//   Fusion.N.FirstForm, Fusion.N.Second,      form, second partner name (may be empty) and form (-1 with
//   Fusion.N.SecondForm                       no name means no partner); read until the first missing
//                                             ability
//   Alias.First, Alias.Second                 the alias pair: the first character in each form 0..9 is the
//                                             same character as the second written without form (-1)
//   AvatarModel.Prefix, AvatarModel.Fixed     letters of avatar model codes: prefix + race letter + body
//   AvatarModel.Race.0 .. AvatarModel.Race.7  letter + fixed letter + two-digit variant
//   AvatarModel.Hero, AvatarModel.Elite,
//   AvatarModel.Berserker
// Numbers that do not parse as decimal integers read as 0 (forms: -1 stays -1).
//
// Built on first use from GameData::Get(); Reload rebuilds after the game data changed (tests, tools).
// Main thread only. Texts stay valid until the next Reload.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct CardBossEntry {
    int32_t bossClass = 0;
    std::string characterName;
    int32_t form = -1; // -1: any form
};

struct CardSpecialTypeEntry {
    int32_t typeClass = 0;
    std::string word;
};

struct CardPlateStyleEntry {
    std::string characterName;
    int32_t form = 0;
    int32_t style = 0;
};

struct CardFusionRule {
    std::string ability;
    std::string firstName;
    int32_t firstForm = 0;
    std::string secondName; // empty with form -1: no partner
    int32_t secondForm = -1;
};

// Avatar body types, in the order of the race-label letters.
enum class AvatarBody : int32_t { Hero = 0, Elite = 1, Berserker = 2 };

class CardRules {
public:
    static constexpr int32_t kSpecialTypeWordCount = 8;
    static constexpr int32_t kRaceCount = 8;
    static constexpr int32_t kBodyCount = 3;
    static constexpr int32_t kAliasFormCount = 10;

    // The rules of the current game data (built on first use).
    static const CardRules& Get();
    // Rebuilds from GameData::Get().
    static void Reload();

    std::array<std::string, kSpecialTypeWordCount> specialTypeWords;
    std::string closeCombatWord;
    std::string energyBlastWord;
    std::array<std::string, kRaceCount> raceNames;
    std::vector<std::string> raceLabels; // 24 labels in table order (empty race names left out)
    std::string giantBossName;
    std::string playerAvatarLabel;
    std::string fusedCharacterName;
    std::string fusedHalfName;
    std::string defaultMoveCharacter;
    std::string defaultMoveName;
    std::vector<CardBossEntry> bosses;              // classes 1..4 in order
    std::vector<CardSpecialTypeEntry> specialTypes; // in class order
    std::vector<CardPlateStyleEntry> plateStyles;
    std::vector<CardFusionRule> fusionRules;
    std::string aliasFirst;
    std::string aliasSecond;
    std::string modelPrefix;
    std::string modelFixed;
    std::array<std::string, kRaceCount> modelRaceLetters;
    std::array<std::string, kBodyCount> modelBodyLetters;

    // The avatar model code of a race (0..7), body and variant (0, 10, 20, 30, 40).
    std::string MakeAvatarModelCode(int32_t race, AvatarBody body, int32_t variant) const;
};

} // namespace Vantor::Velk
