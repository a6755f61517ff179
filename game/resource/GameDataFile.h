#pragma once
// Game-data text files: the fixed texts and values the game reads from data files of its own under
// "resource/common/gamedata/" (display texts, words that rules compare against, small tables), kept apart
// from the program so that the data can be replaced without a rebuild.
//
// Format (one format for every game-data text file; tools/GameDataWriter.h writes it):
//   - UTF-8 text, one item per line. Lines end with LF or CR LF. A UTF-8 byte-order mark at the very
//     start is skipped.
//   - Blank lines (spaces and tabs only) are ignored, and so are comment lines, whose first
//     character other than a space or tab is '#' or ';'. There are no comments after a value.
//   - "[Name]" starts a section; the name is the text between the brackets with spaces and tabs
//     trimmed; it must not be empty, and nothing but spaces and tabs may follow the closing
//     bracket. Entries before the first heading belong to the section
//     with the empty name. A section name appears once per file.
//   - "key = value" is an entry: the key is the text before the first '=', the value the text after
//     it, both with spaces and tabs trimmed. The key must not be empty and appears once per section.
//     Keys and section names are compared byte-wise (case-sensitive).
//   - In a value a backslash starts an escape: "\\" backslash, "\n" line feed, "\t" tab, "\s" space
//     (to keep a leading or trailing space). Any other escape, or a backslash at the end of the
//     line, makes the file bad.
//   - Any other line (no '=' and not a heading, comment or blank) makes the file bad.
// A bad file is refused whole: nothing of it is kept.
//
// Conventions of the users: numbered items use dotted keys ("RaceTechnique.3.1.5"); each user
// documents its section and keys beside the code that reads them. Sections in use: "HeroAvatar"
// (game/resource/HeroAvatar.h), "CardRules" (game/data/CardRules.h), "Stadium"
// (game/menu/stadium/BattleStadiumManager.h), "Timeline" (game/resource/timeline/SoundInfo.h),
// "CharaReadings", "CharaNames", "CharaExclusions", "CharaFormPairs" and "MissionRuleExcludedCharas"
// (game/menu/character/CharaTables.h), "PlayerSession" (game/data/PlayerSession.h),
// "AvatarTitles" (game/data/AvatarStatus.h), "StartupTables" (game/data/StartupTables.h).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantor::Velk {

struct GameDataEntry {
    std::string key;
    std::string value; // escapes resolved
};

// One section: its entries in file order and an index by key.
class GameDataSection {
public:
    explicit GameDataSection(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    const std::vector<GameDataEntry>& Entries() const { return m_entries; }
    // The value of the key, or null. Valid while the section lives.
    const std::string* Find(std::string_view key) const;

    // Appends an entry; false (nothing changed) when the key is already present.
    bool Add(std::string key, std::string value);

private:
    std::string m_name;
    std::vector<GameDataEntry> m_entries;
    std::map<std::string, size_t, std::less<>> m_index;
};

// The contents of one game-data file. A value type; not thread-safe while being changed, safe to
// read from any thread once filled.
class GameDataFile {
public:
    // Replaces the contents with the parsed text. False when the text is bad: the contents are then
    // empty and *error (when not null) names the first bad line ("line N: reason").
    bool Parse(std::string_view text, std::string* error = nullptr);

    // Reads the file synchronously through the file layer (FileHandle::OpenSync, with add-on
    // overrides) and parses it. False when the file cannot be read or is bad: the contents are
    // then empty and a line goes to the "Resource" log channel.
    bool Load(const char* path);

    void Clear();
    bool Empty() const { return m_sections.empty(); }

    // The sections in file order.
    const std::vector<GameDataSection>& Sections() const { return m_sections; }
    // The section of that name, or null.
    const GameDataSection* FindSection(std::string_view name) const;
    // The value of the key in the section, or null. Valid until the contents change.
    const std::string* Find(std::string_view section, std::string_view key) const;
    // The same value as a zero-terminated text, or null.
    const char* FindText(std::string_view section, std::string_view key) const;

private:
    std::vector<GameDataSection> m_sections;
    std::map<std::string, size_t, std::less<>> m_index;
};

} // namespace Vantor::Velk
