#include "game/menu/character/CharaTables.h"

#include "engine/core/Log.h"
#include "game/data/CardRules.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"
#include "game/resource/LanguageText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

namespace Vantor::Velk {

namespace {

constexpr const char* kTablesLog = "Resource";
constexpr int32_t kReadingCount = 804;
constexpr int32_t kNumberCount = 384;
constexpr int32_t kAvatarLabelCount = 24;
constexpr int32_t kDictionaryExclusionCount = 64;
constexpr int32_t kNameListExclusionCount = 78;
constexpr int32_t kDictionaryExclusionLabelRow = 7;
constexpr int32_t kPairCount = 21;
constexpr int32_t kMergeCount = 3;
constexpr int32_t kMissionExcludedCount = 5;
constexpr int32_t kMissionExcludedSpecialCount = 18;

// Reads the values of one section; the first missing or bad value makes `error` name it.
class SectionReader {
public:
    SectionReader(const GameDataFile& data, const char* section) : m_section(data.FindSection(section)), m_name(section) {
        if (m_section == nullptr) {
            m_error = "section \"" + m_name + "\" is missing";
        }
    }

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    bool Has(const std::string& key) const { return m_section != nullptr && m_section->Find(key) != nullptr; }

    std::string Text(const std::string& key, bool required) {
        const std::string* value = m_section != nullptr ? m_section->Find(key) : nullptr;
        if (value == nullptr || value->empty()) {
            if (required) {
                Fail("\"" + key + "\" is missing or empty");
            }
            return std::string();
        }
        return *value;
    }

    int32_t Number(const std::string& key, std::optional<int32_t> fallback = std::nullopt) {
        const std::string* value = m_section != nullptr ? m_section->Find(key) : nullptr;
        if (value == nullptr) {
            if (!fallback) {
                Fail("\"" + key + "\" is missing");
            }
            return fallback.value_or(0);
        }
        int32_t number = 0;
        const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
        if (error != std::errc() || end != value->data() + value->size()) {
            Fail("\"" + key + "\" is not a number");
        }
        return number;
    }

    void Fail(const std::string& reason) {
        if (m_error.empty()) {
            m_error = reason;
        }
    }

private:
    const GameDataSection* m_section;
    std::string m_name;
    std::string m_error;
};

std::string Key(const char* prefix, int32_t index, const char* field) {
    std::string key = std::string(prefix) + "." + std::to_string(index);
    if (field != nullptr) {
        key += ".";
        key += field;
    }
    return key;
}

void Refuse(const char* section, const std::string& reason) {
    LogPrint(kTablesLog, "character tables: section \"%s\" refused: %s", section, reason.c_str());
}

void LoadReadings(const GameDataFile& data, CharaTableSet* tables) {
    SectionReader reader(data, "CharaReadings");
    std::vector<Menu::MenuCharaSelectListItemData> rows;
    std::vector<bool> used(kNumberCount + 1, false);
    for (int32_t i = 0; i < kReadingCount && reader.Ok(); ++i) {
        std::string name = reader.Text(Key("Row", i, "Name"), true);
        const int32_t variant = reader.Number(Key("Row", i, "Variant"));
        const int32_t form = reader.Number(Key("Row", i, "Form"));
        const std::u16string reading = Utf8ToWide(reader.Text(Key("Row", i, "Reading"), false));
        const int32_t number = reader.Number(Key("Row", i, "Number"));
        if (number < 1 || number > kNumberCount) {
            reader.Fail("row " + std::to_string(i) + " has number " + std::to_string(number) + " outside 1..384");
            break;
        }
        used[static_cast<size_t>(number)] = true;
        rows.emplace_back(std::move(name), variant, form, reading, 1, number);
    }
    if (reader.Ok() && reader.Has(Key("Row", kReadingCount, "Name"))) {
        reader.Fail("more than 804 rows");
    }
    for (int32_t number = 1; number <= kNumberCount && reader.Ok(); ++number) {
        if (!used[static_cast<size_t>(number)]) {
            reader.Fail("number " + std::to_string(number) + " has no row");
        }
    }
    if (!reader.Ok()) {
        Refuse("CharaReadings", reader.Error());
        return;
    }
    tables->readings = std::move(rows);
}

void LoadNames(const GameDataFile& data, CharaTableSet* tables) {
    SectionReader reader(data, "CharaNames");
    if (reader.Ok() && tables->readings.empty()) {
        reader.Fail("the reading dictionary it points into was refused");
    }
    std::vector<CharaNameEntry> rows;
    for (int32_t number = 1; number <= kNumberCount && reader.Ok(); ++number) {
        CharaNameEntry entry;
        entry.number = number;
        entry.formName = reader.Text(Key("Row", number, "FormName"), true);
        entry.cardIndex = reader.Number(Key("Row", number, "CardIndex"));
        entry.dictionaryIndex = reader.Number(Key("Row", number, "DictionaryIndex"));
        if (!reader.Ok()) {
            break;
        }
        if (entry.dictionaryIndex < 0 || entry.dictionaryIndex >= kReadingCount ||
            tables->readings[static_cast<size_t>(entry.dictionaryIndex)].number != number) {
            reader.Fail("row " + std::to_string(number) + " names dictionary row " +
                        std::to_string(entry.dictionaryIndex) + ", not a row of its number");
            break;
        }
        entry.baseName = tables->readings[static_cast<size_t>(entry.dictionaryIndex)].name;
        rows.push_back(std::move(entry));
    }
    if (reader.Ok() && (reader.Has(Key("Row", 0, "FormName")) || reader.Has(Key("Row", kNumberCount + 1, "FormName")))) {
        reader.Fail("rows outside 1..384");
    }
    if (!reader.Ok()) {
        Refuse("CharaNames", reader.Error());
        return;
    }
    tables->names = std::move(rows);
}

// Reads `count` rows Prefix.<i>.Name / .Form (variant -1; a missing form is -1).
bool ReadKeyRows(SectionReader* reader, const char* prefix, int32_t count, std::vector<CharaNameKey>* rows) {
    for (int32_t i = 0; i < count && reader->Ok(); ++i) {
        std::string name = reader->Text(Key(prefix, i, "Name"), true);
        const int32_t form = reader->Number(Key(prefix, i, "Form"), -1);
        rows->emplace_back(std::move(name), -1, form);
    }
    if (reader->Ok() && reader->Has(Key(prefix, count, "Name"))) {
        reader->Fail(std::string("more ") + prefix + " rows than " + std::to_string(count));
    }
    return reader->Ok();
}

void LoadExclusions(const GameDataFile& data, CharaTableSet* tables) {
    SectionReader reader(data, "CharaExclusions");
    if (reader.Ok() && tables->avatarRaceLabels.size() != static_cast<size_t>(kAvatarLabelCount)) {
        reader.Fail("the card rules give " + std::to_string(tables->avatarRaceLabels.size()) +
                    " avatar race labels, not 24");
    }
    std::vector<CharaNameKey> dictionary;
    std::vector<CharaNameKey> nameList;
    if (ReadKeyRows(&reader, "Dictionary", kDictionaryExclusionCount - kAvatarLabelCount, &dictionary) &&
        ReadKeyRows(&reader, "NameList", kNameListExclusionCount - kAvatarLabelCount, &nameList)) {
        std::vector<CharaNameKey> labels;
        for (const std::string& label : tables->avatarRaceLabels) {
            labels.emplace_back(label, -1, -1);
        }
        dictionary.insert(dictionary.begin() + kDictionaryExclusionLabelRow, labels.begin(), labels.end());
        nameList.insert(nameList.begin(), labels.begin(), labels.end());
    }
    if (!reader.Ok()) {
        Refuse("CharaExclusions", reader.Error());
        return;
    }
    tables->dictionaryExclusions = std::move(dictionary);
    tables->nameListExclusions = std::move(nameList);
}

std::vector<int32_t> ParseForms(const std::string& text, bool* ok) {
    std::vector<int32_t> forms;
    size_t start = 0;
    *ok = !text.empty();
    while (*ok && start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        size_t first = start;
        size_t last = end;
        while (first < last && (text[first] == ' ' || text[first] == '\t')) {
            ++first;
        }
        while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) {
            --last;
        }
        int32_t form = 0;
        const auto [stop, error] = std::from_chars(text.data() + first, text.data() + last, form);
        if (first == last || error != std::errc() || stop != text.data() + last) {
            *ok = false;
            break;
        }
        forms.push_back(form);
        start = end + 1;
    }
    return forms;
}

void LoadFormPairs(const GameDataFile& data, CharaTableSet* tables) {
    SectionReader reader(data, "CharaFormPairs");
    std::vector<CharaFormPair> pairs;
    std::vector<CharaFormMerge> merges;
    std::vector<CharaFormPair> aliases;
    for (int32_t i = 0; i < kPairCount && reader.Ok(); ++i) {
        CharaFormPair pair;
        pair.sourceName = reader.Text(Key("Pair", i, "Source"), true);
        pair.targetName = reader.Text(Key("Pair", i, "Target"), true);
        pair.sourceForm = reader.Number(Key("Pair", i, "SourceForm"));
        pair.targetForm = reader.Number(Key("Pair", i, "TargetForm"));
        pairs.push_back(std::move(pair));
    }
    if (reader.Ok() && reader.Has(Key("Pair", kPairCount, "Source"))) {
        reader.Fail("more than 21 pair rows");
    }
    for (int32_t i = 0; i < kMergeCount && reader.Ok(); ++i) {
        CharaFormMerge merge;
        merge.sourceName = reader.Text(Key("Merge", i, "Source"), true);
        merge.targetName = reader.Text(Key("Merge", i, "Target"), true);
        const std::string forms = reader.Text(Key("Merge", i, "Forms"), true);
        if (!reader.Ok()) {
            break;
        }
        bool ok = false;
        merge.memberForms = ParseForms(forms, &ok);
        if (!ok) {
            reader.Fail("\"" + Key("Merge", i, "Forms") + "\" is not a list of numbers");
            break;
        }
        merge.leadForm = merge.memberForms.front();
        merges.push_back(std::move(merge));
    }
    if (reader.Ok() && reader.Has(Key("Merge", kMergeCount, "Source"))) {
        reader.Fail("more than 3 merge rows");
    }
    if (reader.Ok()) {
        CharaFormPair alias;
        alias.sourceName = reader.Text("Alias.Source", true);
        alias.targetName = reader.Text("Alias.Target", true);
        alias.sourceForm = -1;
        alias.targetForm = -1;
        aliases.push_back(std::move(alias));
    }
    if (!reader.Ok()) {
        Refuse("CharaFormPairs", reader.Error());
        return;
    }
    tables->formPairs = std::move(pairs);
    tables->formMerges = std::move(merges);
    tables->nameAliases = std::move(aliases);
}

void LoadMissionExclusions(const GameDataFile& data, CharaTableSet* tables) {
    SectionReader reader(data, "MissionRuleExcludedCharas");
    std::vector<CharaNameKey> normal;
    std::vector<CharaNameKey> special;
    const auto readList = [&reader](const char* prefix, int32_t count, std::vector<CharaNameKey>* rows) {
        for (int32_t i = 0; i < count && reader.Ok(); ++i) {
            rows->emplace_back(reader.Text(Key(prefix, i, nullptr), true), -1, -1);
        }
        if (reader.Ok() && reader.Has(Key(prefix, count, nullptr))) {
            reader.Fail(std::string("more ") + prefix + " rows than " + std::to_string(count));
        }
    };
    readList("Normal", kMissionExcludedCount, &normal);
    readList("Special", kMissionExcludedSpecialCount, &special);
    if (!reader.Ok()) {
        Refuse("MissionRuleExcludedCharas", reader.Error());
        return;
    }
    tables->missionExcluded = std::move(normal);
    tables->missionExcludedSpecial = std::move(special);
}

// --- The checker --------------------------------------------------------------------------------------

const std::array<std::pair<int32_t, int32_t>, 13> kRowsPerNumber = {{
    {1, 259}, {2, 51}, {3, 21}, {4, 12}, {5, 21}, {6, 3}, {7, 3}, {8, 4}, {9, 1}, {11, 6}, {15, 1}, {25, 1}, {41, 1}}};
// Avatar rows per label, in label order.
const std::array<int32_t, 24> kAvatarRowsPerLabel = {11, 11, 11, 6, 5, 5, 11, 11, 11, 5, 5, 5,
                                                     5, 5, 5, 5, 5, 5, 5, 5, 5, 3, 3, 3};
// Which pair rows share a name: source and target name classes of the 21 rows (a target class equal to a
// source class is the same text).
const std::array<int32_t, 21> kPairSourceClass = {1, 2, 3, 4, 5, 6, 6, 7, 8, 8, 9, 9, 9, 10, 11, 12, 13, 14, 14, 15, 3};
const std::array<int32_t, 21> kPairTargetClass = {101, 102, 103, 104, 105, 106, 106, 107, 108, 109, 110,
                                                  9,   110, 111, 112, 113, 114, 115, 115, 116, 117};
const std::array<int32_t, 21> kPairSourceForm = {1, 5, 2, 1, 1, 2, 3, 2, 1, 2, 0, 1, 2, 1, 1, 1, 1, 1, 2, 2, 3};
const std::array<int32_t, 21> kPairTargetForm = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 1, 0, 1, 1, 1, 1, 1, 1, 2, 2};
// Merge rows: the pair rows (0-based) whose names they repeat, and their member forms.
const std::array<std::pair<int32_t, std::vector<int32_t>>, 3> kMerges = {
    {{5, {2, 3}}, {17, {1, 2}}, {10, {0, 2}}}};
// Positions in the special list of the five names of the normal list, and of pair row 5's source name.
const std::array<int32_t, 5> kNormalInSpecial = {1, 3, 5, 7, 17};
constexpr int32_t kPairRow5InSpecial = 15;

std::string CheckReadings(const CharaTableSet& t) {
    const auto& rows = t.readings;
    if (rows.size() != static_cast<size_t>(kReadingCount)) {
        return "readings: 804 rows";
    }
    std::map<int32_t, std::vector<size_t>> byNumber;
    std::set<std::tuple<std::string, int32_t, int32_t>> keys;
    std::map<std::pair<std::string, int32_t>, int32_t> numberOfNameForm;
    int32_t variant0 = 0;
    int32_t form0 = 0;
    int32_t both0 = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.flag != 1) {
            return "readings: every flag is 1 (row " + std::to_string(i) + ")";
        }
        if (row.reading.empty()) {
            return "readings: no reading is empty (row " + std::to_string(i) + ")";
        }
        byNumber[row.number].push_back(i);
        if (!keys.emplace(row.name, row.variant, row.form).second) {
            return "readings: (name, variant, form) is unique (row " + std::to_string(i) + ")";
        }
        const auto [it, added] = numberOfNameForm.emplace(std::make_pair(row.name, row.form), row.number);
        if (!added && it->second != row.number) {
            return "readings rule 2: a (name, form) pair leads to one number (row " + std::to_string(i) + ")";
        }
        variant0 += row.variant == 0 ? 1 : 0;
        form0 += row.form == 0 ? 1 : 0;
        both0 += row.variant == 0 && row.form == 0 ? 1 : 0;
    }
    if (byNumber.size() != static_cast<size_t>(kNumberCount) || byNumber.begin()->first != 1 ||
        byNumber.rbegin()->first != kNumberCount) {
        return "readings rule 1: every number 1..384 is used";
    }
    std::map<int32_t, int32_t> distribution;
    std::map<std::string, std::set<int32_t>> numbersOfName;
    int32_t ownReadingNumbers = 0;
    size_t previousFirst = 0;
    for (const auto& [number, indexes] : byNumber) {
        const auto& first = rows[indexes.front()];
        std::map<int32_t, std::set<std::u16string>> readingsByForm;
        std::set<std::u16string> readings;
        for (size_t index : indexes) {
            if (rows[index].name != first.name) {
                return "readings rule 1: all rows of number " + std::to_string(number) + " carry one name";
            }
            readingsByForm[rows[index].form].insert(rows[index].reading);
            readings.insert(rows[index].reading);
        }
        for (const auto& [form, formReadings] : readingsByForm) {
            if (formReadings.size() != 1) {
                return "readings rule 3: rows of number " + std::to_string(number) + " and one form share a reading";
            }
        }
        if (readings.size() > 2) {
            return "readings rule 3: number " + std::to_string(number) + " has at most one form with its own reading";
        }
        ownReadingNumbers += readings.size() == 2 ? 1 : 0;
        if (number > 1 && indexes.front() < previousFirst) {
            return "readings rule 4: the first row of number " + std::to_string(number) +
                   " comes after the first row of the number before";
        }
        previousFirst = indexes.front();
        ++distribution[static_cast<int32_t>(indexes.size())];
        numbersOfName[first.name].insert(number);
    }
    if (ownReadingNumbers != 2) {
        return "readings rule 3: two numbers have a form with a reading of its own";
    }
    int32_t sharedNames = 0;
    for (const auto& [name, numbers] : numbersOfName) {
        sharedNames += numbers.size() > 1 ? 1 : 0;
    }
    if (sharedNames != 14) {
        return "readings rule 2: 14 names carry several numbers";
    }
    if (distribution != std::map<int32_t, int32_t>(kRowsPerNumber.begin(), kRowsPerNumber.end())) {
        return "readings rule 5: rows per number";
    }
    if (variant0 != 544 || form0 != 512 || both0 != 354) {
        return "readings rule 6: variant 0 in 544 rows, form 0 in 512, both in 354";
    }
    // Rule 7: the avatar numbers.
    if (t.avatarRaceLabels.size() != static_cast<size_t>(kAvatarLabelCount)) {
        return "readings rule 7: 24 avatar race labels";
    }
    const std::u16string& avatarReading = rows[0].reading;
    for (int32_t label = 0; label < kAvatarLabelCount; ++label) {
        const auto& indexes = byNumber[label + 1];
        const auto& row = rows[static_cast<size_t>(label)];
        if (row.number != label + 1 || row.variant != 0 || row.form != 0 ||
            row.name != t.avatarRaceLabels[static_cast<size_t>(label)]) {
            return "readings rule 7: row " + std::to_string(label) + " is avatar label " + std::to_string(label) +
                   " in variant 0, form 0";
        }
        if (static_cast<int32_t>(indexes.size()) != kAvatarRowsPerLabel[static_cast<size_t>(label)]) {
            return "readings rule 7: avatar label " + std::to_string(label) + " has its count of rows";
        }
        for (size_t index : indexes) {
            if (rows[index].reading != avatarReading) {
                return "readings rule 7: every avatar row has the same reading";
            }
        }
        if (label < 21) {
            const auto& second = rows[static_cast<size_t>(24 + label)];
            if (second.number != label + 1 || second.variant != 1 || second.form != 0) {
                return "readings rule 7: row " + std::to_string(24 + label) + " is avatar label " +
                       std::to_string(label) + " in variant 1, form 0";
            }
        }
    }
    return std::string();
}

std::string CheckNames(const CharaTableSet& t) {
    const auto& rows = t.names;
    const auto& readings = t.readings;
    if (rows.size() != static_cast<size_t>(kNumberCount)) {
        return "names: 384 rows";
    }
    std::set<int32_t> dictionaryIndexes;
    std::set<int32_t> cardIndexes;
    int32_t firstRowMains = 0;
    int32_t ownFormNames = 0;
    int32_t descents = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CharaNameEntry& entry = rows[i];
        const std::string where = " (row " + std::to_string(i + 1) + ")";
        if (entry.number != static_cast<int32_t>(i) + 1) {
            return "names: the number is the position + 1" + where;
        }
        if (entry.dictionaryIndex < 0 || entry.dictionaryIndex >= static_cast<int32_t>(readings.size())) {
            return "names rule 1: the dictionary index names a row" + where;
        }
        const auto& main = readings[static_cast<size_t>(entry.dictionaryIndex)];
        if (main.number != entry.number || main.name != entry.baseName) {
            return "names rule 1: the dictionary row has the row's number and base name" + where;
        }
        size_t first = readings.size();
        for (size_t r = 0; r < readings.size(); ++r) {
            const auto& row = readings[r];
            if (row.number != entry.number) {
                continue;
            }
            first = std::min(first, r);
            if (std::tie(row.variant, row.form) < std::tie(main.variant, main.form)) {
                return "names rule 1: the main row has the lowest variant, then the lowest form" + where;
            }
        }
        firstRowMains += first == static_cast<size_t>(entry.dictionaryIndex) ? 1 : 0;
        ownFormNames += entry.formName != entry.baseName ? 1 : 0;
        if (!dictionaryIndexes.insert(entry.dictionaryIndex).second) {
            return "names rule 2: dictionary indexes are all different" + where;
        }
        if (!cardIndexes.insert(entry.cardIndex).second) {
            return "names rule 2: card indexes are all different" + where;
        }
        if (i > 0 && entry.cardIndex < rows[i - 1].cardIndex) {
            ++descents;
        }
        if (entry.number <= kAvatarLabelCount) {
            const std::string& label = t.avatarRaceLabels.size() == static_cast<size_t>(kAvatarLabelCount)
                                           ? t.avatarRaceLabels[i]
                                           : std::string();
            if (entry.baseName != label || entry.formName != label || entry.cardIndex != 2 + 6 * static_cast<int32_t>(i)) {
                return "names rule 4: rows 1..24 are the avatar labels with card index 2 + 6 (n - 1)" + where;
            }
        }
    }
    if (firstRowMains != 376) {
        return "names rule 1: in 376 rows the main row is the first row of its number";
    }
    if (ownFormNames != 17) {
        return "names: 17 rows have a form name of their own";
    }
    if (*cardIndexes.begin() != 2 || *cardIndexes.rbegin() != 12922) {
        return "names rule 3: card indexes run from 2 to 12922";
    }
    if (descents != 6) {
        return "names rule 3: card indexes rise except at six places";
    }
    return std::string();
}

bool InDictionary(const CharaTableSet& t, const std::string& name) {
    return std::any_of(t.readings.begin(), t.readings.end(), [&name](const auto& row) { return row.name == name; });
}

// `unknownFrom`: the first row of the block that holds the two names of no dictionary row. Rows before it
// (but the labels) name dictionary characters, except the rows in [unknownFrom - freeRows, unknownFrom).
std::string CheckExclusionRows(const CharaTableSet& t, const std::vector<CharaNameKey>& rows, size_t count,
                               size_t labelRow, size_t unknownFrom, size_t freeRows, const char* what) {
    if (rows.size() != count) {
        return std::string(what) + ": " + std::to_string(count) + " rows";
    }
    int32_t unknownNames = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].variant != -1) {
            return std::string(what) + ": every variant is -1";
        }
        if (i >= labelRow && i < labelRow + kAvatarLabelCount) {
            if (rows[i].name != t.avatarRaceLabels[i - labelRow] || rows[i].form != -1) {
                return std::string(what) + ": rows " + std::to_string(labelRow) + ".. are the avatar labels";
            }
            continue;
        }
        if (i >= unknownFrom) {
            unknownNames += InDictionary(t, rows[i].name) ? 0 : 1;
        } else if (i + freeRows < unknownFrom && !InDictionary(t, rows[i].name)) {
            return std::string(what) + ": row " + std::to_string(i) + " names a character of the dictionary";
        }
    }
    if (unknownNames != 2) {
        return std::string(what) + ": two names of its last block occur in no dictionary row";
    }
    return std::string();
}

std::string CheckExclusions(const CharaTableSet& t) {
    const auto& dictionary = t.dictionaryExclusions;
    std::string broken = CheckExclusionRows(t, dictionary, kDictionaryExclusionCount, kDictionaryExclusionLabelRow,
                                            kDictionaryExclusionLabelRow + kAvatarLabelCount, 0, "dictionary exclusions");
    if (!broken.empty()) {
        return broken;
    }
    for (size_t i = 0; i < dictionary.size(); ++i) {
        if (dictionary[i].form != (i == 0 ? 6 : -1)) {
            return "dictionary exclusions: row 0 is form 6 only, every other row every form";
        }
    }
    const auto& nameList = t.nameListExclusions;
    // Row 24, the word for "you", need not be a dictionary name.
    broken = CheckExclusionRows(t, nameList, kNameListExclusionCount, 0, kAvatarLabelCount + 1, 1,
                                "name-list exclusions");
    if (!broken.empty()) {
        return broken;
    }
    for (size_t i = 0; i < nameList.size(); ++i) {
        if (nameList[i].form != (i == 56 ? 1 : -1)) {
            return "name-list exclusions: row 56 is form 1 only, every other row every form";
        }
    }
    return std::string();
}

std::string CheckFormPairs(const CharaTableSet& t) {
    const auto& pairs = t.formPairs;
    if (pairs.size() != static_cast<size_t>(kPairCount) || t.formMerges.size() != static_cast<size_t>(kMergeCount) ||
        t.nameAliases.size() != 1) {
        return "form pairs: 21 pairs, 3 merges and 1 alias";
    }
    std::vector<std::pair<const std::string*, int32_t>> names;
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].sourceForm != kPairSourceForm[i] || pairs[i].targetForm != kPairTargetForm[i]) {
            return "form pairs: row " + std::to_string(i + 1) + " has its source and target forms";
        }
        names.emplace_back(&pairs[i].sourceName, kPairSourceClass[i]);
        names.emplace_back(&pairs[i].targetName, kPairTargetClass[i]);
    }
    for (size_t a = 0; a < names.size(); ++a) {
        for (size_t b = a + 1; b < names.size(); ++b) {
            if ((*names[a].first == *names[b].first) != (names[a].second == names[b].second)) {
                return "form pairs: the rows share names as the table gives them (row " + std::to_string(a / 2 + 1) +
                       " and row " + std::to_string(b / 2 + 1) + ")";
            }
        }
    }
    for (size_t m = 0; m < kMerges.size(); ++m) {
        const CharaFormMerge& merge = t.formMerges[m];
        const CharaFormPair& pair = pairs[static_cast<size_t>(kMerges[m].first)];
        if (merge.sourceName != pair.sourceName || merge.targetName != pair.targetName ||
            merge.memberForms != kMerges[m].second || merge.leadForm != merge.memberForms.front()) {
            return "form pairs: merge row " + std::to_string(m + 1) + " repeats its pair rows' names and forms";
        }
    }
    const CharaFormPair& alias = t.nameAliases.front();
    for (const auto& [name, cls] : names) {
        if (*name == alias.sourceName || *name == alias.targetName) {
            return "form pairs: the alias names occur in no other table";
        }
    }
    if (alias.sourceName == alias.targetName || alias.sourceForm != -1 || alias.targetForm != -1) {
        return "form pairs: the alias has two names and forms -1";
    }
    return std::string();
}

std::string CheckMissionExclusions(const CharaTableSet& t) {
    const auto& normal = t.missionExcluded;
    const auto& special = t.missionExcludedSpecial;
    if (normal.size() != static_cast<size_t>(kMissionExcludedCount) ||
        special.size() != static_cast<size_t>(kMissionExcludedSpecialCount)) {
        return "mission exclusions: 5 and 18 rows";
    }
    for (const auto* list : {&normal, &special}) {
        for (const CharaNameKey& key : *list) {
            if (key.variant != -1 || key.form != -1) {
                return "mission exclusions: every variant and form is -1";
            }
        }
    }
    for (size_t i = 0; i < normal.size(); ++i) {
        if (special[static_cast<size_t>(kNormalInSpecial[i])].name != normal[i].name) {
            return "mission exclusions: the five names stand at positions 1, 3, 5, 7 and 17 of the special list";
        }
    }
    if (t.formPairs.size() > 4 && special[kPairRow5InSpecial].name != t.formPairs[4].sourceName) {
        return "mission exclusions: position 15 of the special list is pair row 5's source name";
    }
    return std::string();
}

std::unique_ptr<CharaTableSet> g_tables;
std::once_flag g_tablesOnce;

void BuildCurrent() {
    g_tables = std::make_unique<CharaTableSet>(BuildCharaTables(GameData::Get(), CardRules::Get().raceLabels));
}

} // namespace

CharaTableSet BuildCharaTables(const GameDataFile& data, const std::vector<std::string>& avatarRaceLabels) {
    CharaTableSet tables;
    tables.avatarRaceLabels = avatarRaceLabels;
    LoadReadings(data, &tables);
    LoadNames(data, &tables);
    LoadExclusions(data, &tables);
    LoadFormPairs(data, &tables);
    LoadMissionExclusions(data, &tables);
    return tables;
}

const CharaTableSet& GetCharaTables() {
    std::call_once(g_tablesOnce, BuildCurrent);
    return *g_tables;
}

void ReloadCharaTables() {
    std::call_once(g_tablesOnce, [] {});
    BuildCurrent();
}

std::string CheckCharaTables(const CharaTableSet& tables) {
    for (auto check : {CheckReadings, CheckNames, CheckExclusions, CheckFormPairs, CheckMissionExclusions}) {
        std::string broken = check(tables);
        if (!broken.empty()) {
            return broken;
        }
    }
    return std::string();
}

} // namespace Vantor::Velk
