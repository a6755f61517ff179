#include "game/menu/character/CharaTables.h"

#include "engine/core/Log.h"
#include "game/menu/character/CharaTablesTestSupport.h"
#include "game/resource/LanguageText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using ::Velk::Tools::GameDataWriter;
using ::Velk::Tools::SampleCharaData;

class ResourceLog : public LogSink {
public:
    void Write(LogChannel&, const char* text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

ResourceLog& Log() {
    static ResourceLog* sink = [] {
        static ResourceLog instance;
        LogChannelRegistry::GetInstance()->GetOrCreate("Resource")->AddSink(&instance);
        return &instance;
    }();
    return *sink;
}

class CharaTablesLoadTest : public TestSupport::CharaTablesTest {};

TEST_F(CharaTablesLoadTest, SampleDataKeepsEveryRule) {
    Install(Sample());
    const CharaTableSet& tables = GetCharaTables();
    EXPECT_EQ("", CheckCharaTables(tables));
    ASSERT_EQ(804u, tables.readings.size());
    ASSERT_EQ(384u, tables.names.size());
    EXPECT_EQ(64u, tables.dictionaryExclusions.size());
    EXPECT_EQ(78u, tables.nameListExclusions.size());
    const auto& first = *CharaReadingDictionary::Row(0);
    EXPECT_EQ(AvatarRaceLabels().front(), first.name);
    EXPECT_EQ(0, first.variant);
    EXPECT_EQ(0, first.form);
    EXPECT_EQ(1, first.number);
    EXPECT_EQ(1, first.flag);
    // The labels come from the card rules and stand in both exclusion lists.
    EXPECT_EQ(CardRules::Get().raceLabels, AvatarRaceLabels());
    EXPECT_EQ(AvatarRaceLabels()[0], DictionaryListExclusions()[7].name);
    EXPECT_EQ(AvatarRaceLabels()[23], NameListExclusions()[23].name);
    EXPECT_EQ(nullptr, CharaReadingDictionary::Row(804));
    EXPECT_EQ(nullptr, CharaReadingDictionary::Row(-1));
}

// Each case changes the sample data in one place; the section named is refused whole and its log line
// names the rule.
struct Refusal {
    const char* what;
    std::function<void(SampleCharaData*)> changeData;
    std::function<void(GameDataWriter*)> changeFile;
    const char* section;
    const char* logText;
};

TEST_F(CharaTablesLoadTest, BrokenSectionsAreRefusedWholeWithTheirRule) {
    const std::vector<Refusal> cases = {
        {"a missing reading row", [](SampleCharaData* d) { d->readings.pop_back(); }, nullptr, "CharaReadings",
         "Row.803.Name"},
        {"an extra reading row", nullptr, [](GameDataWriter* w) { w->Set("CharaReadings", "Row.804.Name", "x"); },
         "CharaReadings", "more than 804 rows"},
        {"a number outside 1..384", [](SampleCharaData* d) { d->readings[30].number = 385; }, nullptr,
         "CharaReadings", "outside 1..384"},
        {"a number without rows",
         [](SampleCharaData* d) {
             for (auto& row : d->readings) {
                 row.number = row.number == 384 ? 383 : row.number;
             }
         },
         nullptr, "CharaReadings", "number 384 has no row"},
        {"an empty name", [](SampleCharaData* d) { d->readings[50].name.clear(); }, nullptr, "CharaReadings",
         "Row.50.Name"},
        {"a form that is no number", nullptr, [](GameDataWriter* w) { w->Set("CharaReadings", "Row.7.Form", "x1"); },
         "CharaReadings", "Row.7.Form"},
        {"a dictionary index of another number", [](SampleCharaData* d) { d->names[99].dictionaryIndex = 0; },
         nullptr, "CharaNames", "not a row of its number"},
        {"a dictionary index past the table", [](SampleCharaData* d) { d->names[5].dictionaryIndex = 804; }, nullptr,
         "CharaNames", "not a row of its number"},
        {"a missing name row", [](SampleCharaData* d) { d->names.pop_back(); }, nullptr, "CharaNames",
         "Row.384.FormName"},
        {"an empty form name", [](SampleCharaData* d) { d->names[200].formName.clear(); }, nullptr, "CharaNames",
         "Row.201.FormName"},
        {"a missing exclusion row", [](SampleCharaData* d) { d->dictionaryExclusions.pop_back(); }, nullptr,
         "CharaExclusions", "Dictionary.39.Name"},
        {"an extra exclusion row", [](SampleCharaData* d) { d->nameListExclusions.push_back({"x", -1}); }, nullptr,
         "CharaExclusions", "more NameList rows"},
        {"a missing pair row", [](SampleCharaData* d) { d->pairs.pop_back(); }, nullptr, "CharaFormPairs",
         "Pair.20.Source"},
        {"merge forms that are no list", nullptr,
         [](GameDataWriter* w) { w->Set("CharaFormPairs", "Merge.1.Forms", "1,,2"); }, "CharaFormPairs",
         "Merge.1.Forms"},
        {"a missing alias", [](SampleCharaData* d) { d->alias.target.clear(); }, nullptr, "CharaFormPairs",
         "Alias.Target"},
        {"a missing mission name", [](SampleCharaData* d) { d->missionSpecial.pop_back(); }, nullptr,
         "MissionRuleExcludedCharas", "Special.17"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        SampleCharaData data = Sample();
        if (c.changeData) {
            c.changeData(&data);
        }
        Log().texts.clear();
        Install(data, [&c](GameDataWriter* w) {
            if (c.changeFile) {
                c.changeFile(w);
            }
        });
        const CharaTableSet& t = GetCharaTables();
        const std::string section = c.section;
        EXPECT_EQ(section == "CharaReadings", t.readings.empty());
        // The name table points into the dictionary: it goes with it.
        EXPECT_EQ(section == "CharaReadings" || section == "CharaNames", t.names.empty());
        EXPECT_EQ(section == "CharaExclusions", t.dictionaryExclusions.empty() && t.nameListExclusions.empty());
        EXPECT_EQ(section == "CharaFormPairs", t.formPairs.empty() && t.formMerges.empty() && t.nameAliases.empty());
        EXPECT_EQ(section == "MissionRuleExcludedCharas", t.missionExcluded.empty() && t.missionExcludedSpecial.empty());
        ASSERT_FALSE(Log().texts.empty());
        const std::string& line = Log().texts.front();
        EXPECT_NE(std::string::npos, line.find("\"" + section + "\" refused")) << line;
        EXPECT_NE(std::string::npos, line.find(c.logText)) << line;
    }
}

TEST_F(CharaTablesLoadTest, WithoutTwentyFourRaceLabelsTheExclusionsAreRefused) {
    Install(Sample(), [](GameDataWriter* w) { w->Set("CardRules", "AvatarRace.7", ""); });
    EXPECT_TRUE(DictionaryListExclusions().empty());
    EXPECT_TRUE(NameListExclusions().empty());
    EXPECT_EQ(804u, CharaReadingDictionary::Rows().size());
}

// The checker names the first rule a change breaks; the loader keeps such data (its look-ups still work).
TEST_F(CharaTablesLoadTest, TheCheckerNamesTheFirstRuleBroken) {
    struct Case {
        const char* what;
        std::function<void(SampleCharaData*)> change;
        const char* rule;
    };
    const std::vector<Case> cases = {
        {"two rows of one number with two names", [](SampleCharaData* d) { d->readings[50].name += "x"; },
         "readings rule"},
        {"a repeated key",
         [](SampleCharaData* d) {
             d->readings[45].variant = d->readings[44].variant;
             d->readings[45].form = d->readings[44].form;
             d->readings[45].name = d->readings[44].name;
         },
         "readings"},
        {"a changed avatar reading", [](SampleCharaData* d) { d->readings[0].reading = "べつ"; }, "readings rule"},
        {"first rows out of order",
         [](SampleCharaData* d) {
             // Numbers 29 and 30 have one row each, next to each other.
             const int32_t a = d->names[28].dictionaryIndex;
             const int32_t b = d->names[29].dictionaryIndex;
             std::swap(d->readings[static_cast<size_t>(a)], d->readings[static_cast<size_t>(b)]);
             std::swap(d->names[28].dictionaryIndex, d->names[29].dictionaryIndex);
         },
         "readings rule 4"},
        {"a main row that is not the lowest",
         [](SampleCharaData* d) {
             for (size_t i = 0; i < d->readings.size(); ++i) {
                 if (d->readings[i].number == 25 && static_cast<int32_t>(i) != d->names[24].dictionaryIndex) {
                     d->names[24].dictionaryIndex = static_cast<int32_t>(i);
                     break;
                 }
             }
         },
         "names rule 1"},
        {"a repeated card index", [](SampleCharaData* d) { d->names[30].cardIndex = d->names[31].cardIndex; },
         "names rule 2"},
        {"a seventh descent", [](SampleCharaData* d) { std::swap(d->names[40].cardIndex, d->names[41].cardIndex); },
         "names rule 3"},
        {"an avatar card elsewhere", [](SampleCharaData* d) { d->names[3].cardIndex = 21; }, "names rule 4"},
        {"a third unknown exclusion name", [](SampleCharaData* d) { d->dictionaryExclusions[21].name = "nobody"; },
         "dictionary exclusions"},
        {"row 56 for every form", [](SampleCharaData* d) { d->nameListExclusions[32].form = -1; },
         "name-list exclusions"},
        {"a pair target shared with another row", [](SampleCharaData* d) { d->pairs[1].target = d->pairs[0].target; },
         "form pairs"},
        {"a merge of other forms", [](SampleCharaData* d) { d->merges[0].forms = {3, 2}; }, "form pairs"},
        {"a mission name at another place", [](SampleCharaData* d) { std::swap(d->missionSpecial[1], d->missionSpecial[2]); },
         "mission exclusions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SampleCharaData data = Sample();
        c.change(&data);
        Install(data);
        const std::string broken = CheckCharaTables(GetCharaTables());
        EXPECT_EQ(0u, broken.find(c.rule)) << broken;
    }
}

TEST(CharaReadingRowTest, AnEmptyReadingTakesTheNameAndAssigningOntoItselfKeepsTheName) {
    const Menu::MenuCharaSelectListItemData plain("Kai", 1, 2, u"", 1, 7);
    EXPECT_EQ(u"Kai", plain.reading);
    const Menu::MenuCharaSelectListItemData read("仮", 0, 0, u"かり", 1, 8);
    EXPECT_EQ(u"かり", read.reading);

    Menu::MenuCharaSelectListItemData row("Kai", 1, 2, u"かい", 1, 7);
    row.Assign(row.name, 3, 4, u"", 1, 9);
    EXPECT_EQ("Kai", row.name);
    EXPECT_EQ(u"Kai", row.reading); // an empty reading converts the name
    EXPECT_EQ(3, row.variant);
    EXPECT_EQ(4, row.form);
    EXPECT_EQ(9, row.number);
    row.Assign("Rin", 0, 0, u"りん", 1, 10);
    EXPECT_EQ("Rin", row.name);
    EXPECT_EQ(u"りん", row.reading);

    const Menu::MenuCharaSelectListItemData copy = row;
    EXPECT_EQ(row.name, copy.name);
    EXPECT_EQ(row.reading, copy.reading);
    EXPECT_EQ(row.number, copy.number);
}

} // namespace
} // namespace Vantor::Velk
