#pragma once
// The character name table: one row per character number, tying the number to the character's base
// name, the name of its form, a representative card of the card database and the character's main row
// in the reading dictionary; and the look-up of a character's row by character id.
//
// The rows themselves are not held by this build yet: the look-up finds no row, so callers take their
// "no such character" path (a mission's unit member named by character id keeps its text).

#include <cstdint>
#include <string>

namespace Vantor::Velk {

struct CharaNameEntry {
    int32_t number = 0;           // 1..384, the row's position + 1
    std::string baseName;         // as the card records spell it
    std::string formName;         // the name this form of the character is known by
    int32_t cardIndex = -1;       // representative card in the card table
    int32_t dictionaryIndex = -1; // main row in the reading dictionary
};

// The row of the character whose representative card resolves to the character id, or null. The
// result stays valid for the whole run.
const CharaNameEntry* FindCharaNameEntry(int32_t characterId);

} // namespace Vantor::Velk
