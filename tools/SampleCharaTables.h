#pragma once
// Invented character tables for the menus' character lists (the game-data sections documented in
// game/menu/character/CharaTables.h) and the card records they point at. Every fixed count and rule of
// the tables holds; names, readings and codes are made up.

#include "tools/CardDatabaseWriter.h"
#include "tools/GameDataWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Velk::Tools {

struct SampleCharaRow {
    std::string name;
    int32_t variant = 0;
    int32_t form = 0;
    std::string reading; // UTF-8
    int32_t number = 0;
};

struct SampleCharaName {
    std::string formName;
    int32_t cardIndex = 0;
    int32_t dictionaryIndex = 0;
};

struct SampleCharaKey {
    std::string name;
    int32_t form = -1;
};

struct SampleCharaPair {
    std::string source;
    std::string target;
    int32_t sourceForm = 0;
    int32_t targetForm = 0;
};

struct SampleCharaMerge {
    std::string source;
    std::string target;
    std::vector<int32_t> forms;
};

struct SampleCharaData {
    std::vector<SampleCharaRow> readings;         // 804, table order
    std::vector<SampleCharaName> names;           // 384, number order
    std::vector<std::string> codes;               // character code per number (index number - 1)
    std::vector<SampleCharaKey> dictionaryExclusions; // the 40 rows that are not avatar labels
    std::vector<SampleCharaKey> nameListExclusions;   // the 54 rows that are not avatar labels
    std::vector<SampleCharaPair> pairs;           // 21
    std::vector<SampleCharaMerge> merges;         // 3
    SampleCharaPair alias;
    std::vector<std::string> missionNormal;       // 5
    std::vector<std::string> missionSpecial;      // 18
};

// Card table size of the sample database that holds the representative cards (indexes 0..12922).
inline constexpr int32_t kSampleCharaCardCount = 12923;

// The avatar race name of a race (0..7) in the sample card rules, and the 24 labels made from them.
std::string SampleAvatarRaceName(int32_t race);
std::vector<std::string> SampleAvatarRaceLabels();

// The sample tables over the given 24 avatar race labels.
SampleCharaData MakeSampleCharaData(const std::vector<std::string>& avatarRaceLabels);

// Writes the five sections of the tables.
void AddCharaTableSections(const SampleCharaData& data, GameDataWriter* writer);

// The card table of a database that matches the tables: cards.size() becomes kSampleCharaCardCount; each
// name row's representative card stands at its index; `otherCards` keep their order at indexes no name
// row uses (0, 1, then the next free ones); every other record is an invalid filler. False when
// `otherCards` do not fit.
bool MakeSampleCharaCards(const SampleCharaData& data, const std::vector<CardDataCard>& otherCards,
                          std::vector<CardDataCard>* cards);
// One character-form record per (name, form) of the dictionary, with its number as character id.
void AddSampleCharaForms(const SampleCharaData& data, CardDatabaseWriter* writer);

} // namespace Velk::Tools
