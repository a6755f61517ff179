#include "game/menu/character/CharaFormPairs.h"

#include "game/menu/character/CharaTablesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

// The sample rows are shaped as the tables: "name k" is the source name of the k-th distinct source,
// "Tk" the k-th target.
class CharaFormPairsTest : public TestSupport::CharaTablesTest {
protected:
    void SetUp() override {
        data = Sample();
        Install(data);
    }
    const std::string& Source(size_t row) const { return data.pairs[row - 1].source; }
    const std::string& Target(size_t row) const { return data.pairs[row - 1].target; }

    ::Velk::Tools::SampleCharaData data;
};

TEST_F(CharaFormPairsTest, TheTablesHoldTheirRows) {
    EXPECT_EQ(21u, CharaFormPairs().size());
    EXPECT_EQ(3u, CharaFormMerges().size());
    EXPECT_EQ(1u, CharaNameAliases().size());
    EXPECT_EQ(5u, MissionRuleExcludedCharas().size());
    EXPECT_EQ(18u, MissionRuleExcludedCharasSpecial().size());
    EXPECT_EQ(2, CharaFormMerges()[0].leadForm);
}

TEST_F(CharaFormPairsTest, SameCharacterCases) {
    const std::string name2 = Source(2);
    const std::string name6 = Source(6);
    const std::string name9 = Source(11);
    const std::string alias = data.alias.source;
    const std::string aliasTarget = data.alias.target;
    struct Case {
        const char* what;
        std::string name1;
        int32_t form1;
        std::string name2;
        int32_t form2;
        bool same;
        std::string out; // "keep": the output is left as it was
    };
    const Case cases[] = {
        {"equal pairs", name2, 5, name2, 5, true, "keep"},
        {"two forms that are no source", name2, 1, name2, 4, true, name2},
        {"one form a source", name2, 5, name2, 1, false, "keep"},
        {"both sources of one merge", name6, 2, name6, 3, true, Target(6)},
        {"both sources of no merge", name9, 0, name9, 1, false, "keep"},
        {"merged by the third merge row", name9, 0, name9, 2, true, Target(11)},
        {"different names, one the other's target", name2, 5, Target(2), 1, false, "keep"},
        {"an alias against its target, one form", alias, 4, aliasTarget, 4, true, "keep"},
        {"an alias against its target, two forms", alias, 4, aliasTarget, 3, true, aliasTarget},
        {"form -1 is no source", name2, -1, name2, 5, false, "keep"},
    };
    for (const Case& c : cases) {
        std::string out = "keep";
        EXPECT_EQ(c.same, FindCharaFormPair(c.name1, c.form1, c.name2, c.form2, &out)) << c.what;
        EXPECT_EQ(c.out, out) << c.what;
        EXPECT_EQ(c.same, FindCharaFormPair(c.name1, c.form1, c.name2, c.form2, nullptr)) << c.what;
    }
}

TEST_F(CharaFormPairsTest, FormNamesNumbersAndMergedForms) {
    std::string target = "keep";
    EXPECT_TRUE(FindCharaFormName(Source(1), 1, &target));
    EXPECT_EQ(Target(1), target);
    target = "keep";
    EXPECT_FALSE(FindCharaFormName(Source(1), 2, &target));
    EXPECT_FALSE(FindCharaFormName(Source(1), -1, &target));
    EXPECT_EQ("keep", target);
    EXPECT_TRUE(FindCharaFormName(Source(1), 1, nullptr));
    // Name 8 has two rows of its own targets; name 9 form 1 is itself.
    EXPECT_TRUE(FindCharaFormName(Source(10), 2, &target));
    EXPECT_EQ(Target(10), target);
    EXPECT_TRUE(FindCharaFormName(Source(12), 1, &target));
    EXPECT_EQ(Source(12), target);

    EXPECT_EQ(0, GetCharaFormNumber(Source(1), 7));
    EXPECT_EQ(0, GetCharaFormNumber("nobody", 1));
    EXPECT_EQ(2, GetCharaFormNumber(Source(3), 3));
    EXPECT_EQ(1, GetCharaFormNumber(Source(3), 2));

    const std::string name14 = Source(18);
    std::string name;
    int32_t form = 99;
    EXPECT_TRUE(FindCharaMergedForm(name14, 2, &name, &form));
    EXPECT_EQ(Target(18), name);
    EXPECT_EQ(1, form);
    EXPECT_FALSE(FindCharaMergedForm(name14, 3, &name, &form));
    EXPECT_EQ(name14, name);
    EXPECT_EQ(3, form);
    EXPECT_FALSE(FindCharaMergedForm(name14, -1, &name, &form));
    EXPECT_EQ(-1, form);
    EXPECT_TRUE(FindCharaMergedForm(name14, 1, nullptr, nullptr));
}

} // namespace
} // namespace Vantor::Velk
