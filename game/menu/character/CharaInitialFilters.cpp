#include "game/menu/character/CharaInitialFilters.h"

#include "engine/core/Log.h"
#include "game/resource/LanguageText.h"

#include <mutex>
#include <utility>

namespace Vantor::Velk {

namespace {

constexpr const char* kFilterLog = "Resource";
constexpr uint8_t kFilterNoEntry = 0xFF;
constexpr int32_t kFilterLanguageCount = 9;
constexpr int32_t kFilterEnglish = 1;

struct FilterText {
    const char* label;
    const char* pattern;
};

const FilterText kJapanese[] = {
    {"あ", "^[ぁあァア]+"},   {"い", "^[ぃいィイ]+"},   {"う", "^[ぅうゥウヴ]+"}, {"え", "^[ぇえェエ]+"},
    {"お", "^[ぉおォオ]+"},   {"か", "^[かがカガヵ]+"}, {"き", "^[きぎキギ]+"},   {"く", "^[くぐクグ]+"},
    {"け", "^[けげケゲヶ]+"}, {"こ", "^[こごコゴ]+"},   {"さ", "^[さざサザ]+"},   {"し", "^[しじシジ]+"},
    {"す", "^[すずスズ]+"},   {"せ", "^[せぜセゼ]+"},   {"そ", "^[そぞソゾ]+"},   {"た", "^[ただタダ]+"},
    {"ち", "^[ちぢチヂ]+"},   {"つ", "^[っ-づッ-ヅ]+"}, {"て", "^[てでテデ]+"},   {"と", "^[とどトド]+"},
    {"な", "^[なナ]+"},       {"に", "^[にニ]+"},       {"ぬ", "^[ぬヌ]+"},       {"ね", "^[ねネ]+"},
    {"の", "^[のノ]+"},       {"は", "^[は-ぱハ-パ]+"}, {"ひ", "^[ひ-ぴヒ-ピ]+"}, {"ふ", "^[ふ-ぷフ-プ]+"},
    {"へ", "^[へ-ぺヘ-ペ]+"}, {"ほ", "^[ほ-ぽホ-ポ]+"}, {"ま", "^[まマ]+"},       {"み", "^[みミ]+"},
    {"む", "^[むム]+"},       {"め", "^[めメ]+"},       {"も", "^[もモ]+"},       {"や", "^[ゃやャヤ]+"},
    {"ゆ", "^[ゅゆュユ]+"},   {"よ", "^[ょよョヨ]+"},   {"ら", "^[らラ]+"},       {"り", "^[りリ]+"},
    {"る", "^[るル]+"},       {"れ", "^[れレ]+"},       {"ろ", "^[ろロ]+"},       {"わ", "^[ゎわヮワ]+"},
    {"を", "^[をヲ]+"},       {"ん", "^[んン]+"},
};

// Per-language changes to the A..Z rule: the pattern of a letter, or an entry inserted after one.
struct LetterChange {
    char letter;
    const char* pattern;
};

const LetterChange kItalian[] = {
    {'A', "^[AaÀà]+"}, {'E', "^[EeÉéÈè]+"}, {'I', "^[IiÌì]+"}, {'O', "^[OoÓóÒò]+"}, {'U', "^[UuÙù]+"}};
const LetterChange kFrench[] = {{'A', "^[AaÀàÂâÆæ]+"}, {'C', "^[CcÇç]+"},   {'E', "^[EeÉéÈèÊêËë]+"},
                                {'I', "^[IiÎîÏï]+"},   {'O', "^[OoÔôŒœ]+"}, {'U', "^[UuÙùÛûÜü]+"}};
const LetterChange kPortuguese[] = {{'A', "^[AaÁáÂâÃãÀà]+"}, {'C', "^[CcÇç]+"},   {'E', "^[EeÉéÊê]+"},
                                    {'I', "^[IiÍí]+"},       {'O', "^[OoÓóÔôÕõ]+"}, {'U', "^[UuÚúÜü]+"}};
const FilterText kGermanExtra[] = {{"Ä", "^[Ää]+"}, {"Ö", "^[Öö]+"}, {"Ü", "^[Üü]+"}, {"ß", "^[ß]+"}};
const FilterText kSpanishExtra = {"Ñ", "^[Ññ]+"};

const char* const kRussianCapitals[] = {"А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й",
                                        "К", "Л", "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф",
                                        "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я"};
const char* const kRussianSmall[] = {"а", "б", "в", "г", "д", "е", "ё", "ж", "з", "и", "й",
                                     "к", "л", "м", "н", "о", "п", "р", "с", "т", "у", "ф",
                                     "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я"};

CharaInitialFilter MakeFilter(const std::string& label, const std::string& pattern) {
    return CharaInitialFilter{label, CharaInitialPattern::Compile(Utf8ToWide(pattern))};
}

template <size_t N>
std::vector<CharaInitialFilter> Latin(const LetterChange (&changes)[N]) {
    std::vector<CharaInitialFilter> entries;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        std::string pattern = std::string("^[") + letter + static_cast<char>(letter - 'A' + 'a') + "]+";
        for (const LetterChange& change : changes) {
            if (change.letter == letter) {
                pattern = change.pattern;
            }
        }
        entries.push_back(MakeFilter(std::string(1, letter), pattern));
    }
    return entries;
}

std::vector<CharaInitialFilter> Latin() {
    const LetterChange none[] = {{'\0', ""}};
    return Latin(none);
}

std::vector<CharaInitialFilterTable> BuildTables() {
    std::vector<CharaInitialFilterTable> tables;
    std::vector<CharaInitialFilter> japanese;
    for (const FilterText& text : kJapanese) {
        japanese.push_back(MakeFilter(text.label, text.pattern));
    }
    tables.emplace_back(std::move(japanese));
    tables.emplace_back(Latin());
    tables.emplace_back(Latin(kItalian));
    tables.emplace_back(Latin(kFrench));
    std::vector<CharaInitialFilter> german = Latin();
    for (const FilterText& text : kGermanExtra) {
        german.push_back(MakeFilter(text.label, text.pattern));
    }
    tables.emplace_back(std::move(german));
    std::vector<CharaInitialFilter> spanish = Latin();
    spanish.insert(spanish.begin() + ('N' - 'A' + 1), MakeFilter(kSpanishExtra.label, kSpanishExtra.pattern));
    tables.emplace_back(spanish);
    tables.emplace_back(std::move(spanish));
    tables.emplace_back(Latin(kPortuguese));
    std::vector<CharaInitialFilter> russian;
    for (size_t i = 0; i < std::size(kRussianCapitals); ++i) {
        russian.push_back(
            MakeFilter(kRussianCapitals[i], std::string("^[") + kRussianCapitals[i] + kRussianSmall[i] + "]+"));
    }
    tables.emplace_back(std::move(russian));
    return tables;
}

} // namespace

std::shared_ptr<const CharaInitialPattern> CharaInitialPattern::Compile(std::u16string_view text) {
    auto pattern = std::make_shared<CharaInitialPattern>();
    if (text.empty()) {
        pattern->m_matchesAll = true;
        return pattern;
    }
    constexpr std::u16string_view kOpen = u"^[";
    constexpr std::u16string_view kClose = u"]+";
    if (text.size() <= kOpen.size() + kClose.size() || text.substr(0, kOpen.size()) != kOpen ||
        text.substr(text.size() - kClose.size()) != kClose) {
        LogPrint(kFilterLog, "initial-letter pattern of %zu code units is not a one-class pattern", text.size());
        return nullptr;
    }
    const std::u16string_view body = text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size());
    for (size_t i = 0; i < body.size(); ++i) {
        const char16_t unit = body[i];
        if (unit == u'\\' || unit == u'[' || unit == u']' || unit == u'^' || (unit == u'-' && i == 0)) {
            LogPrint(kFilterLog, "initial-letter pattern holds an unsupported class item");
            return nullptr;
        }
        if (i + 2 < body.size() && body[i + 1] == u'-') {
            const char16_t last = body[i + 2];
            if (last < unit) {
                LogPrint(kFilterLog, "initial-letter pattern holds a range out of order");
                return nullptr;
            }
            pattern->m_ranges.emplace_back(unit, last);
            i += 2;
        } else {
            pattern->m_ranges.emplace_back(unit, unit);
        }
    }
    return pattern;
}

bool CharaInitialPattern::Contains(char16_t unit) const {
    for (const auto& [first, last] : m_ranges) {
        if (unit >= first && unit <= last) {
            return true;
        }
    }
    return false;
}

bool CharaInitialPattern::Matches(std::u16string_view text) const {
    if (m_matchesAll) {
        return true;
    }
    return !text.empty() && Contains(text.front());
}

CharaInitialFilterTable::CharaInitialFilterTable(std::vector<CharaInitialFilter> entries)
    : m_entries(std::move(entries)), m_firstEntry(0x10000, kFilterNoEntry) {
    // Entries are tried in order: the first that matches a code unit takes it.
    for (size_t e = m_entries.size(); e-- > 0;) {
        const CharaInitialPatternRef& pattern = m_entries[e].pattern;
        if (pattern == nullptr) {
            continue;
        }
        if (pattern->IsEmptyPattern()) {
            std::fill(m_firstEntry.begin(), m_firstEntry.end(), static_cast<uint8_t>(e));
            m_emptyEntry = static_cast<int32_t>(e);
            continue;
        }
        for (uint32_t unit = 0; unit < 0x10000; ++unit) {
            if (pattern->Contains(static_cast<char16_t>(unit))) {
                m_firstEntry[unit] = static_cast<uint8_t>(e);
            }
        }
    }
}

int32_t CharaInitialFilterTable::FindEntry(std::u16string_view reading) const {
    if (reading.empty()) {
        return m_emptyEntry;
    }
    const uint8_t entry = m_firstEntry[reading.front()];
    return entry == kFilterNoEntry ? -1 : entry;
}

const CharaInitialFilterTable& CharaInitialFilterTables(int32_t language) {
    static std::once_flag once;
    static std::vector<CharaInitialFilterTable>* tables = nullptr;
    std::call_once(once, [] { tables = new std::vector<CharaInitialFilterTable>(BuildTables()); });
    const int32_t index = language >= 0 && language < kFilterLanguageCount ? language : kFilterEnglish;
    return (*tables)[static_cast<size_t>(index)];
}

CharaInitialGroup::CharaInitialGroup(std::string label, CharaInitialPatternRef pattern)
    : m_label(std::move(label)), m_pattern(std::move(pattern)) {}

void CharaInitialGroup::Reset() {
    m_label.clear();
    m_pattern = CharaInitialPattern::Compile(std::u16string_view());
    m_hasMembers = 0;
    m_members.clear();
}

void CharaInitialGroup::Set(std::string label, CharaInitialPatternRef pattern) {
    Reset();
    m_label = std::move(label);
    m_pattern = std::move(pattern);
}

void CharaInitialGroup::Join(const Menu::MenuCharaSelectListItemData* entry) {
    m_members.push_back(entry);
    m_hasMembers = 1;
}

void GroupCharaReadings(int32_t language, const std::vector<Menu::MenuCharaSelectListItemData>& entries,
                        std::vector<CharaInitialGroup>* groups) {
    const CharaInitialFilterTable& table = CharaInitialFilterTables(language);
    const size_t groupCount = table.Entries().size();
    // A first pass counts each group's members, so that every member list is sized once.
    std::vector<uint32_t> sizes(groupCount, 0);
    for (const Menu::MenuCharaSelectListItemData& entry : entries) {
        const int32_t index = table.FindEntry(entry.reading);
        if (index >= 0) {
            ++sizes[static_cast<size_t>(index)];
        }
    }
    groups->clear();
    groups->reserve(groupCount);
    for (size_t g = 0; g < groupCount; ++g) {
        const CharaInitialFilter& filter = table.Entries()[g];
        groups->emplace_back(filter.label, filter.pattern);
        groups->back().Reserve(sizes[g]);
    }
    for (const Menu::MenuCharaSelectListItemData& entry : entries) {
        const int32_t index = table.FindEntry(entry.reading);
        if (index >= 0) {
            (*groups)[static_cast<size_t>(index)].Join(&entry);
        }
    }
}

} // namespace Vantor::Velk
