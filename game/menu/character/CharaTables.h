#pragma once
// The character tables of the menus, read from the game-data file (GameData, format in
// game/resource/GameDataFile.h). Every row is data; counts and rules are fixed.
//
// Section "CharaReadings" (the reading dictionary, 804 rows in table order, i = 0..803):
//   Row.<i>.Name        character name as the card records spell it (UTF-8, not empty)
//   Row.<i>.Variant     costume variant number
//   Row.<i>.Form        form number
//   Row.<i>.Reading     phonetic reading (UTF-8 here, UTF-16 in memory; empty: the name)
//   Row.<i>.Number      character number 1..384 (every number used)
// Section "CharaNames" (the name table, 384 rows, n = character number 1..384):
//   Row.<n>.FormName          the name of this form of the character (not empty)
//   Row.<n>.CardIndex         representative card in the card table
//   Row.<n>.DictionaryIndex   main row in the dictionary (0..803, a row of number n); the row's base
//                             name is that dictionary row's name
// Section "CharaExclusions" (the rows of the two exclusion lists that are not avatar race labels; the
// loader inserts the 24 labels at rows 7..30 of the dictionary list and 0..23 of the name list; every
// row's variant is -1, a missing or -1 form stands for every form):
//   Dictionary.<i>.Name, Dictionary.<i>.Form     i = 0..39
//   NameList.<i>.Name, NameList.<i>.Form         i = 0..53
// Section "CharaFormPairs":
//   Pair.<i>.Source, .Target, .SourceForm, .TargetForm     i = 0..20, the pair rows in order
//   Merge.<i>.Source, .Target, .Forms                      i = 0..2; Forms lists the member forms
//                                                          separated by commas; the first is the lead
//   Alias.Source, Alias.Target                             the one alias (forms -1 and -1)
// Section "MissionRuleExcludedCharas":
//   Normal.<i>   i = 0..4, character names (variant and form -1)
//   Special.<i>  i = 0..17
// The avatar race labels are the card rules' (game/data/CardRules.h).
//
// A section that breaks what the look-ups rely on (its counts, every number 1..384 present, dictionary
// indexes naming a row of their number, names not empty, numbers that parse) is refused whole: its
// tables stay empty and one line goes to the log. CheckCharaTables checks every rule of the data.

#include "game/menu/character/CharaFormPairs.h"
#include "game/menu/character/CharaNameTable.h"
#include "game/menu/character/CharaReadingDictionary.h"

#include <string>
#include <vector>

namespace Vantor::Velk {

class GameDataFile;

struct CharaTableSet {
    std::vector<Menu::MenuCharaSelectListItemData> readings;
    std::vector<CharaNameEntry> names;
    std::vector<std::string> avatarRaceLabels;
    std::vector<CharaNameKey> dictionaryExclusions;
    std::vector<CharaNameKey> nameListExclusions;
    std::vector<CharaFormPair> formPairs;
    std::vector<CharaFormMerge> formMerges;
    std::vector<CharaFormPair> nameAliases;
    std::vector<CharaNameKey> missionExcluded;
    std::vector<CharaNameKey> missionExcludedSpecial;
};

// The tables of the current game data, built on first use behind a once-flag (safe from any thread).
const CharaTableSet& GetCharaTables();
// Rebuilds from GameData::Get() and the current card rules (tests, tools). Call while no other thread
// reads the tables; references into the old tables become invalid.
void ReloadCharaTables();
// Builds the tables from game data and the 24 avatar race labels, refusing broken sections (logged).
CharaTableSet BuildCharaTables(const GameDataFile& data, const std::vector<std::string>& avatarRaceLabels);

// Checks every rule of the tables' data; empty when all hold, else the first rule broken.
std::string CheckCharaTables(const CharaTableSet& tables);

} // namespace Vantor::Velk
