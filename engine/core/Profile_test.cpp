#include "engine/core/Profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace Vantor {
namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// A string value that counts its destruction.
class CountedString : public ProfileString {
public:
    explicit CountedString(int* counter) : m_counter(counter) {}
    ~CountedString() override { ++*m_counter; }

private:
    int* m_counter;
};

// ---- reading numbers ---------------------------------------------------------------------------

struct ReadCase {
    const char* text;
    int64_t integer;
    double real;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ProfileReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileReadTest, StringTextReadsLikeStrtollAndStrtod) {
    const ReadCase c = GetParam();
    Profile profile;
    ProfileString* value = profile.CreateString("Read");
    value->SetString(c.text);
    EXPECT_EQ(value->GetInteger(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(value->GetReal(), c.real) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileReadTest,
                         ::testing::Values(ReadCase{"", 0, 0.0},                                //
                                           ReadCase{"42", 42, 42.0},                            //
                                           ReadCase{"12abc", 12, 12.0},                         //
                                           ReadCase{"abc", 0, 0.0},                             //
                                           ReadCase{"  -17 ", -17, -17.0},                      //
                                           ReadCase{"+8", 8, 8.0},                              //
                                           ReadCase{"1.500000", 1, 1.5},                        //
                                           ReadCase{"2.5e3", 2, 2500.0},                        //
                                           ReadCase{"99999999999999999999", kInt64Max, 1e20},   //
                                           ReadCase{"-99999999999999999999", kInt64Min, -1e20}, //
                                           ReadCase{"-9223372036854775808", kInt64Min, -9223372036854775808.0},
                                           ReadCase{"9223372036854775807", kInt64Max, 9223372036854775807.0}));

// ---- text forms --------------------------------------------------------------------------------

TEST(ProfileValueTest, IntegerTextIsPlainDecimal) {
    Profile profile;
    ProfileString* value = profile.CreateString("Int");
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {0, "0"}, {7, "7"}, {-5, "-5"}, {kInt64Max, "9223372036854775807"}, {kInt64Min, "-9223372036854775808"}};
    for (const auto& [number, text] : cases) {
        value->SetInteger(number);
        EXPECT_STREQ(value->GetText(), text.c_str());
        EXPECT_EQ(value->GetInteger(), number);
    }
}

TEST(ProfileValueTest, RealTextIsFixedPointWithSixDecimals) {
    Profile profile;
    ProfileString* value = profile.CreateString("Real");
    const std::vector<std::pair<double, std::string>> cases = {{1.0, "1.000000"},
                                                               {-0.5, "-0.500000"},
                                                               {0.0000004, "0.000000"},
                                                               {1.0e20, "100000000000000000000.000000"},
                                                               {1.2000000476837158, "1.200000"}};
    for (const auto& [number, text] : cases) {
        value->SetReal(number);
        EXPECT_STREQ(value->GetText(), text.c_str());
    }
    // Large magnitudes keep every digit.
    value->SetReal(1.0e300);
    const std::string big = value->GetText();
    EXPECT_EQ(big.size(), 301u + 7u);
    EXPECT_EQ(big.substr(0, 2), "10");
    EXPECT_EQ(big.substr(big.size() - 7), ".000000");
}

// ---- integer kind ------------------------------------------------------------------------------

struct IntegerSetCase {
    const char* text; // null reads as 0
    const char* stored;
};

void PrintTo(const IntegerSetCase& c, std::ostream* out) {
    *out << '"' << (c.text ? c.text : "(null)") << '"';
}

class ProfileIntegerSetTextTest : public ::testing::TestWithParam<IntegerSetCase> {};

TEST_P(ProfileIntegerSetTextTest, ParsesAndClampsIntoBounds) {
    const IntegerSetCase c = GetParam();
    Profile profile;
    ProfileString* value = profile.CreateInteger("Volume", 0, 100);
    value->SetText(c.text);
    EXPECT_STREQ(value->GetText(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, ProfileIntegerSetTextTest,
                         ::testing::Values(IntegerSetCase{"-5", "0"}, IntegerSetCase{"250", "100"},
                                           IntegerSetCase{"50", "50"}, IntegerSetCase{"12abc", "12"},
                                           IntegerSetCase{"abc", "0"}, IntegerSetCase{nullptr, "0"},
                                           IntegerSetCase{"", "0"}, IntegerSetCase{" 0042", "42"},
                                           IntegerSetCase{"99999999999999999999", "100"}));

TEST(ProfileIntegerTest, SetIntegerClampsButSetStringAndSetRealDoNot) {
    Profile profile;
    ProfileString* value = profile.CreateInteger("Volume", 0, 100);
    EXPECT_EQ(value->GetKind(), ProfileKind::Integer);

    value->SetInteger(-1);
    EXPECT_STREQ(value->GetText(), "0");
    value->SetInteger(101);
    EXPECT_STREQ(value->GetText(), "100");

    value->SetString("250");
    EXPECT_STREQ(value->GetText(), "250");
    EXPECT_EQ(value->GetInteger(), 250);

    value->SetReal(250.0);
    EXPECT_STREQ(value->GetText(), "250.000000");
    EXPECT_EQ(value->GetInteger(), 250);
}

TEST(ProfileIntegerTest, FreshValueReadsZeroUntilSet) {
    Profile profile;
    ProfileString* value = profile.CreateInteger("Players", 1, 4);
    EXPECT_STREQ(value->GetText(), "");
    EXPECT_EQ(value->GetInteger(), 0);
    EXPECT_FALSE(value->IsPersistent());
}

TEST(ProfileIntegerTest, MinimumAboveMaximumAlwaysStoresMaximum) {
    Profile profile;
    ProfileString* value = profile.CreateInteger("Odd", 10, 5);
    for (int64_t number : {int64_t{0}, int64_t{7}, int64_t{100}, kInt64Min}) {
        value->SetInteger(number);
        EXPECT_STREQ(value->GetText(), "5");
    }
}

// ---- real kind ---------------------------------------------------------------------------------

TEST(ProfileRealTest, ClampsSetRealAndSetText) {
    Profile profile;
    ProfileString* value = profile.CreateReal("Scale", 0.800000011920929, 1.2000000476837158);
    EXPECT_EQ(value->GetKind(), ProfileKind::Real);
    EXPECT_EQ(value->GetReal(), 0.0);

    struct Step {
        const char* text;
        const char* stored;
    };
    for (const Step& step : {Step{"5", "1.200000"}, Step{"0", "0.800000"}, Step{"1.1", "1.100000"},
                             Step{nullptr, "0.800000"}, Step{"junk", "0.800000"}}) {
        value->SetText(step.text);
        EXPECT_STREQ(value->GetText(), step.stored) << (step.text ? step.text : "(null)");
    }

    value->SetReal(1.0);
    EXPECT_STREQ(value->GetText(), "1.000000");
    value->SetReal(std::numeric_limits<double>::quiet_NaN());
    EXPECT_STREQ(value->GetText(), "1.200000");
    value->SetReal(-std::numeric_limits<double>::infinity());
    EXPECT_STREQ(value->GetText(), "0.800000");

    // Not clamped: integer sets and plain strings.
    value->SetInteger(5);
    EXPECT_STREQ(value->GetText(), "5");
    value->SetString("9.5");
    EXPECT_DOUBLE_EQ(value->GetReal(), 9.5);
}

TEST(ProfileRealTest, MinimumAboveMaximumAlwaysStoresMaximum) {
    Profile profile;
    ProfileString* value = profile.CreateReal("Odd", 2.0, 1.0);
    for (double number : {0.0, 1.5, 3.0}) {
        value->SetReal(number);
        EXPECT_STREQ(value->GetText(), "1.000000");
    }
}

// ---- enumeration kind --------------------------------------------------------------------------

TEST(ProfileEnumerationTest, SelectedNameMapsToItsText) {
    Profile profile;
    ProfileString* value = profile.CreateEnumeration("Lock");
    EXPECT_EQ(value->GetKind(), ProfileKind::Enumeration);
    value->AddEnumName("None", int64_t{0});
    value->AddEnumName("Hidden", int64_t{1});
    value->AddEnumName("Locked", "2");

    value->SetString("Hidden");
    EXPECT_EQ(value->GetInteger(), 1);
    EXPECT_STREQ(value->GetString(), "1");
    EXPECT_STREQ(value->GetText(), "Hidden");
    EXPECT_DOUBLE_EQ(value->GetReal(), 1.0);

    value->SetString("Missing");
    EXPECT_EQ(value->GetInteger(), 0);
    EXPECT_STREQ(value->GetString(), "");
    EXPECT_EQ(value->GetReal(), 0.0);
    EXPECT_STREQ(value->GetText(), "Missing");

    value->SetInteger(1); // selects the name "1", which does not exist
    EXPECT_STREQ(value->GetText(), "1");
    EXPECT_EQ(value->GetInteger(), 0);
    value->AddEnumName("1", "Folder\\");
    EXPECT_STREQ(value->GetString(), "Folder\\");

    value->SetReal(2.0);
    EXPECT_STREQ(value->GetText(), "2.000000");

    value->SetText("Locked"); // unchanged text: selects the name
    EXPECT_EQ(value->GetInteger(), 2);
}

TEST(ProfileEnumerationTest, AddEnumNameReplacesAnEarlierEntry) {
    Profile profile;
    ProfileString* value = profile.CreateEnumeration("Root");
    value->AddEnumName("Boot", "C:\\Game\\");
    value->AddEnumName("Boot", int64_t{-3});
    value->SetString("Boot");
    EXPECT_STREQ(value->GetString(), "-3");
    const auto& names = static_cast<ProfileEnumeration*>(value)->GetNames();
    EXPECT_EQ(names.size(), 1u);
}

TEST(ProfileValueTest, AddEnumNameChangesNothingOnOtherKinds) {
    Profile profile;
    std::vector<ProfileString*> values = {profile.CreateString("S"), profile.CreateInteger("I", 0, 10),
                                          profile.CreateReal("R", 0.0, 10.0)};
    for (ProfileString* value : values) {
        value->SetString("3");
        value->AddEnumName("3", "9");
        value->AddEnumName("3", int64_t{9});
        EXPECT_STREQ(value->GetString(), "3");
        EXPECT_STREQ(value->GetText(), "3");
        EXPECT_EQ(value->GetInteger(), 3);
    }
}

TEST(ProfileValueTest, StringSetTextCopiesWithoutParsing) {
    Profile profile;
    ProfileString* value = profile.CreateString("Name");
    value->SetText("  12abc");
    EXPECT_STREQ(value->GetText(), "  12abc");
    EXPECT_STREQ(value->GetString(), "  12abc");
    value->SetInteger(-12);
    EXPECT_STREQ(value->GetString(), "-12");
}

TEST(ProfileValueTest, PersistentFlag) {
    Profile profile;
    ProfileString* value = profile.CreateReal("P", 0.0, 1.0);
    EXPECT_FALSE(value->IsPersistent());
    value->SetPersistent();
    EXPECT_TRUE(value->IsPersistent());
    value->ClearPersistent();
    EXPECT_FALSE(value->IsPersistent());
}

// ---- the profile -------------------------------------------------------------------------------

TEST(ProfileTest, GetCreatesAnEmptyStringValueOnce) {
    Profile profile;
    EXPECT_FALSE(profile.Contains("System/Windows/TitleName"));
    ProfileString* value = profile.Get("System/Windows/TitleName");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetKind(), ProfileKind::String);
    EXPECT_STREQ(value->GetText(), "");
    EXPECT_FALSE(value->IsPersistent());
    EXPECT_EQ(value->GetInteger(), 0);
    EXPECT_TRUE(profile.Contains("System/Windows/TitleName"));
    EXPECT_EQ(profile.Get("System/Windows/TitleName"), value);

    // A bare Get followed by SetInteger yields a string value with the decimal text.
    value->SetInteger(640);
    EXPECT_EQ(profile.Get("System/Windows/TitleName")->GetKind(), ProfileKind::String);
    EXPECT_STREQ(profile.Get("System/Windows/TitleName")->GetText(), "640");
}

TEST(ProfileTest, PathsAreCaseSensitive) {
    Profile profile;
    ProfileString* upper = profile.CreateInteger("System/GameLoop/VSync", 0, 1);
    upper->SetInteger(1);
    EXPECT_FALSE(profile.Contains("System/GameLoop/Vsync"));
    ProfileString* lower = profile.Get("System/GameLoop/Vsync");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(profile.Entries().size(), 2u);
    EXPECT_STREQ(profile.Get("System/GameLoop/VSync")->GetText(), "1");
}

TEST(ProfileTest, EntriesAreInByteWiseOrder) {
    Profile profile;
    for (const char* path : {"a", "B", "A/b", "A", "A/B", "\xC3\xA9"}) {
        profile.Get(path);
    }
    std::vector<std::string> order;
    for (const auto& entry : profile.Entries()) {
        order.push_back(entry.first);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A/B", "A/b", "B", "a", "\xC3\xA9"}));
}

TEST(ProfileTest, CreatingAnExistingPathReplacesAndDestroysTheOldValue) {
    Profile profile;
    int destroyed = 0;
    ProfileString* old = profile.Insert("Key", new CountedString(&destroyed));
    old->SetPersistent();
    old->SetString("old");

    ProfileString* replacement = profile.CreateInteger("Key", 0, 9);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(profile.Get("Key"), replacement);
    EXPECT_EQ(replacement->GetKind(), ProfileKind::Integer);
    EXPECT_FALSE(replacement->IsPersistent());
    EXPECT_STREQ(replacement->GetText(), "");
}

TEST(ProfileTest, InsertingTheSameValueAgainKeepsIt) {
    Profile profile;
    int destroyed = 0;
    ProfileString* value = profile.Insert("Key", new CountedString(&destroyed));
    EXPECT_EQ(profile.Insert("Key", value), value);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(profile.Get("Key"), value);
}

TEST(ProfileTest, DestructionDestroysEveryValue) {
    int destroyed = 0;
    {
        Profile profile;
        profile.Insert("One", new CountedString(&destroyed));
        profile.Insert("Two", new CountedString(&destroyed));
        profile.Insert("Three", new CountedString(&destroyed));
    }
    EXPECT_EQ(destroyed, 3);
}

TEST(ProfileTest, AllocationFailureReturnsTheSharedFallbackAndLeavesTheMap) {
    Profile profile;
    ProfileString* kept = profile.CreateInteger("Kept", 0, 10);
    kept->SetInteger(5);

    using Create = ProfileString* (*)(Profile&, const char*);
    const std::vector<Create> creators = {
        [](Profile& p, const char* path) { return p.CreateString(path); },
        [](Profile& p, const char* path) { return p.CreateInteger(path, 0, 1); },
        [](Profile& p, const char* path) { return p.CreateReal(path, 0.0, 1.0); },
        [](Profile& p, const char* path) { return p.CreateEnumeration(path); },
    };
    for (const Create& create : creators) {
        HeapFaults::FailNextAllocations(1);
        EXPECT_EQ(create(profile, "New"), profile.GetFallback());
        EXPECT_FALSE(profile.Contains("New"));

        HeapFaults::FailNextAllocations(1);
        EXPECT_EQ(create(profile, "Kept"), profile.GetFallback());
        EXPECT_EQ(profile.Get("Kept"), kept);
        EXPECT_STREQ(kept->GetText(), "5");
    }

    // Get creates only for an absent path.
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(profile.Get("New"), profile.GetFallback());
    EXPECT_FALSE(profile.Contains("New"));

    // All failures share the one fallback string value.
    EXPECT_EQ(profile.GetFallback()->GetKind(), ProfileKind::String);
    EXPECT_EQ(profile.Entries().size(), 1u);
    HeapFaults::FailNextAllocations(0);
}

TEST(ProfileTest, ProfileGetGoesThroughThePointerToTheProfile) {
    Profile first;
    Profile second;
    Profile* current = &first;
    ProfileGet(&current, "Path")->SetString("one");
    current = &second;
    EXPECT_FALSE(second.Contains("Path"));
    ProfileGet(&current, "Path")->SetString("two");
    EXPECT_STREQ(first.Get("Path")->GetText(), "one");
    EXPECT_STREQ(second.Get("Path")->GetText(), "two");
}

} // namespace
} // namespace Vantor
