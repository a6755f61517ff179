#pragma once
// The initial-letter filter tables of the character search: for each of the nine display languages, the
// tabs (a label and a pattern recognising a reading that begins with one of the tab's letters), and the
// groups the search fills from them. The tables are built once on first use (safe from any thread) and
// constant afterwards.
//
// Patterns are anchored one-class patterns over UTF-16 text, "^[" class "]+" (literal characters and
// code-unit ranges), which match a text exactly when its first code unit is in the class; the empty
// pattern matches every text. Compiled patterns are shared by reference count.

#include "game/menu/character/CharaReadingDictionary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

class CharaInitialPattern {
public:
    // The compiled pattern, or null (logged) for a text outside the supported form.
    static std::shared_ptr<const CharaInitialPattern> Compile(std::u16string_view text);

    // True when the pattern matches at the start of the text.
    bool Matches(std::u16string_view text) const;
    bool Contains(char16_t unit) const;
    bool IsEmptyPattern() const { return m_matchesAll; }

private:
    bool m_matchesAll = false;
    std::vector<std::pair<char16_t, char16_t>> m_ranges; // inclusive
};

using CharaInitialPatternRef = std::shared_ptr<const CharaInitialPattern>;

struct CharaInitialFilter {
    std::string label; // UTF-8
    CharaInitialPatternRef pattern;
};

// One language's table.
class CharaInitialFilterTable {
public:
    explicit CharaInitialFilterTable(std::vector<CharaInitialFilter> entries);

    const std::vector<CharaInitialFilter>& Entries() const { return m_entries; }
    // The index of the first entry whose pattern matches at the start of the reading, or -1.
    int32_t FindEntry(std::u16string_view reading) const;

private:
    std::vector<CharaInitialFilter> m_entries;
    std::vector<uint8_t> m_firstEntry; // per first code unit: entry index, 0xFF none
    int32_t m_emptyEntry = -1;         // the entry matching an empty reading
};

// The table of a language index (0..8); English (1) for any other index.
const CharaInitialFilterTable& CharaInitialFilterTables(int32_t language);

// One tab of the search: its label, the shared pattern, and the characters (not owned) that joined it.
class CharaInitialGroup {
public:
    CharaInitialGroup(std::string label, CharaInitialPatternRef pattern);

    // Empty label, a pattern compiled from the empty text, no members.
    void Reset();
    // Reset, then take the label and share the pattern.
    void Set(std::string label, CharaInitialPatternRef pattern);
    void Join(const Menu::MenuCharaSelectListItemData* entry);
    void Reserve(size_t members) { m_members.reserve(members); }

    const std::string& label() const { return m_label; }
    const CharaInitialPatternRef& pattern() const { return m_pattern; }
    int32_t hasMembers() const { return m_hasMembers; }
    const std::vector<const Menu::MenuCharaSelectListItemData*>& members() const { return m_members; }

private:
    std::string m_label;
    CharaInitialPatternRef m_pattern;
    int32_t m_hasMembers = 0;
    std::vector<const Menu::MenuCharaSelectListItemData*> m_members;
};

// Replaces *groups with one group per entry of the language's table and puts each entry, in list order,
// into the group of the first table entry matching its reading (none when no entry matches).
void GroupCharaReadings(int32_t language, const std::vector<Menu::MenuCharaSelectListItemData>& entries,
                        std::vector<CharaInitialGroup>* groups);

} // namespace Vantor::Velk
