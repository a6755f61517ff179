#pragma once
// The character name table (one row per character number 1..384: base name, form name, representative
// card and main row in the reading dictionary), the avatar race labels, the two exclusion lists of the
// character lists, and the look-ups by character id. The rows are game data (sections "CharaNames" and
// "CharaExclusions", see CharaTables.h) built once on first use and constant afterwards; the look-ups
// follow the card database registered at the time of the call.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

namespace CardData {
struct CardRecord;
}

struct CharaNameEntry {
    int32_t number = 0;           // 1..384, the row's position + 1
    std::string baseName;         // as the card records spell it
    std::string formName;         // the name this form of the character is known by
    int32_t cardIndex = -1;       // representative card in the card table
    int32_t dictionaryIndex = -1; // main row in the reading dictionary
};

// A character key: name, costume variant and form. In an exclusion table -1 stands for every variant
// or every form. Keys order by name bytes, then variant, then form.
struct CharaNameKey {
    std::string name;
    int32_t variant = -1;
    int32_t form = -1;

    CharaNameKey() = default;
    CharaNameKey(std::string name, int32_t variant, int32_t form);
    // Copies the name unless it is this key's own name, then sets variant and form.
    void Assign(const std::string& name, int32_t variant, int32_t form);

    bool operator<(const CharaNameKey& other) const;
    bool operator==(const CharaNameKey& other) const = default;
};

class CharaNameTable {
public:
    static constexpr int32_t kRowCount = 384;
    // The rows in number order (empty when the section was refused). Safe from any thread.
    static const std::vector<CharaNameEntry>& Rows();
};

// The 24 avatar race labels (race order, then H, E, B), the character names of the avatar cards.
const std::vector<std::string>& AvatarRaceLabels();
// The rows the list made from the reading dictionary leaves out (64 rows).
const std::vector<CharaNameKey>& DictionaryListExclusions();
// The rows the lists made from the name table leave out in the modes that consult it (78 rows).
const std::vector<CharaNameKey>& NameListExclusions();

// The first row of the table that matches (equal name bytes; variant and form -1 or equal), or
// table.end() when none matches.
std::vector<CharaNameKey>::const_iterator MatchCharaExclusion(const std::vector<CharaNameKey>& table,
                                                              const std::string& name, int32_t variant, int32_t form);

// The row of the character whose representative card resolves to the character id, or null: rows whose
// card lies outside the registered card database or is marked invalid are skipped; the earlier of two
// rows resolving to one id wins. Null without a card database. The result stays valid until the tables
// are reloaded.
const CharaNameEntry* FindCharaNameEntry(int32_t characterId);

// True when the card at the index and the given card show the same character (equal character ids of
// their name and form; two characters the table does not know are the same). False for a negative
// index, a null card, or an index naming no card. The indexed card's valid flag is not consulted.
bool IsSameCharaCard(int32_t cardIndex, const CardData::CardRecord* card);

} // namespace Vantor::Velk
