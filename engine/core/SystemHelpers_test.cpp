#include "engine/core/SystemHelpers.h"

#include "platform/os/Clock.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace Vantor {
namespace {

// ---- text conversions --------------------------------------------------------------------------

TEST(TextConversionTest, EmptyTextStaysEmptyInEveryDirection) {
    EXPECT_EQ(AnsiToWide(""), u"");
    EXPECT_EQ(Utf8ToWide(""), u"");
    EXPECT_EQ(WideToUtf8(u""), "");
}

struct ConversionCase {
    std::string narrow;
    std::u16string wide;
};

// Letters and digits as they are, every other byte as %XX.
void PrintTo(const ConversionCase& c, std::ostream* out) {
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char byte : c.narrow) {
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            *out << static_cast<char>(byte);
        } else {
            *out << '%' << kHex[byte >> 4] << kHex[byte & 15];
        }
    }
}

class TextConversionTableTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(TextConversionTableTest, ConvertsWholeTextWithoutTerminator) {
    const ConversionCase c = GetParam();
    const std::u16string fromUtf8 = Utf8ToWide(c.narrow);
    EXPECT_EQ(fromUtf8, c.wide);
    EXPECT_EQ(fromUtf8.size(), c.wide.size()); // no terminator of its own
    EXPECT_EQ(AnsiToWide(c.narrow), c.wide);
    EXPECT_EQ(WideToUtf8(c.wide), c.narrow);
}

INSTANTIATE_TEST_SUITE_P(Table, TextConversionTableTest,
                         ::testing::Values(ConversionCase{"A", u"A"},
                                           ConversionCase{"System/Profile/RootDir", u"System/Profile/RootDir"},
                                           ConversionCase{"C:\\Game\\bin\\", u"C:\\Game\\bin\\"},
                                           ConversionCase{"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
                                           ConversionCase{"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
                                           ConversionCase{"\xF0\x9F\x83\x8F", u"\U0001F0CF"}, // surrogate pair
                                           ConversionCase{std::string("a\0b", 3), std::u16string(u"a\0b", 3)}));

TEST(TextConversionTest, InvalidInputFollowsThePlatformDefault) {
    // A lone continuation byte becomes the replacement character; an unpaired surrogate becomes "?".
    EXPECT_EQ(Utf8ToWide("a\x80"
                         "b"),
              u"a\uFFFDb");
    EXPECT_EQ(WideToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a?b");
}

// ---- folders -----------------------------------------------------------------------------------

class FolderTest : public ::testing::Test {
protected:
    void TearDown() override {
        Platform::Os::Harness::SetModuleFileName(u"");
        Platform::Os::Harness::SetCurrentDirectory(u"");
        Platform::Os::Harness::SetLocalAppDataFolder(u"");
    }
};

TEST_F(FolderTest, ProgramFolderIsDriveAndFolderOfTheModulePath) {
    struct Case {
        std::u16string module;
        std::string folder;
    };
    for (const Case& c :
         {Case{u"C:\\Game\\bin\\app.exe", "C:\\Game\\bin\\"}, Case{u"C:\\app.exe", "C:\\"}, Case{u"D:app.exe", "D:"},
          Case{u"/opt/velk/bin/velk", "/opt/velk/bin/"}, Case{u"C:\\Game/mixed\\x.y.exe", "C:\\Game/mixed\\"},
          Case{u"\\\\server\\share\\app.exe", "\\\\server\\share\\"},
          Case{u"C:\\Spiel\\\u00DCber\\app.exe", "C:\\Spiel\\\xC3\x9C"
                                                 "ber\\"}}) {
        Platform::Os::Harness::SetModuleFileName(c.module);
        EXPECT_EQ(GetProgramFolder(), c.folder);
    }
}

TEST_F(FolderTest, ProgramFolderOfTheRealModuleEndsWithSeparator) {
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.back() == '/' || folder.back() == '\\');
}

TEST_F(FolderTest, CurrentFolderAppendsBackslashWithoutLooking) {
    Platform::Os::Harness::SetCurrentDirectory(u"C:\\Work");
    EXPECT_EQ(GetCurrentFolder(), "C:\\Work\\");
    Platform::Os::Harness::SetCurrentDirectory(u"C:\\");
    EXPECT_EQ(GetCurrentFolder(), "C:\\\\");
}

TEST_F(FolderTest, LocalAppDataFolderAppendsBackslash) {
    Platform::Os::Harness::SetLocalAppDataFolder(u"C:\\Users\\Player\\AppData\\Local");
    EXPECT_EQ(GetLocalAppDataFolder(), "C:\\Users\\Player\\AppData\\Local\\");
}

TEST(SplitPathTest, SplitsLikeTheRuntimePathSplitter) {
    const SplitPathParts parts = SplitPath(u"C:\\Game\\bin\\app.release.exe");
    EXPECT_EQ(parts.drive, u"C:");
    EXPECT_EQ(parts.folder, u"\\Game\\bin\\");
    EXPECT_EQ(parts.name, u"app.release");
    EXPECT_EQ(parts.extension, u".exe");

    const SplitPathParts bare = SplitPath(u"velk");
    EXPECT_EQ(bare.drive, u"");
    EXPECT_EQ(bare.folder, u"");
    EXPECT_EQ(bare.name, u"velk");
    EXPECT_EQ(bare.extension, u"");
}

// ---- file time -----------------------------------------------------------------------------------

TEST(FileTimeToDateTimeTest, CopiesCalendarFieldsInOrder) {
    // 2021-07-04 08:09:10.011 in 100-ns units since 1601-01-01.
    const uint64_t fileTime = 132698597500110000ull;

    DateTime out;
    ASSERT_TRUE(FileTimeToDateTime(fileTime, &out));
    EXPECT_EQ(out.year, 2021);
    EXPECT_EQ(out.month, 7);
    EXPECT_EQ(out.day, 4);
    EXPECT_EQ(out.hour, 8);
    EXPECT_EQ(out.minute, 9);
    EXPECT_EQ(out.second, 10);
    EXPECT_EQ(out.millisecond, 11);
}

TEST(FileTimeToDateTimeTest, KnownInstantsWithoutZoneConversion) {
    DateTime out;
    ASSERT_TRUE(FileTimeToDateTime(0, &out)); // the start of 1601
    EXPECT_EQ(out.year, 1601);
    EXPECT_EQ(out.month, 1);
    EXPECT_EQ(out.day, 1);
    EXPECT_EQ(out.hour, 0);

    // 1970-01-01 00:00:00.999 plus one day, 3 hours, 4 minutes and 5 seconds.
    const uint64_t ticks = Platform::Os::kFileTimeUnixEpoch + ((((24 + 3) * 60 + 4) * 60 + 5) * 1000 + 999) * 10000ull;
    ASSERT_TRUE(FileTimeToDateTime(ticks, &out));
    EXPECT_EQ(out.year, 1970);
    EXPECT_EQ(out.month, 1);
    EXPECT_EQ(out.day, 2);
    EXPECT_EQ(out.hour, 3);
    EXPECT_EQ(out.minute, 4);
    EXPECT_EQ(out.second, 5);
    EXPECT_EQ(out.millisecond, 999);
}

TEST(FileTimeToDateTimeTest, UnconvertibleTimeGivesZeroFieldsAndFalse) {
    DateTime out;
    out.year = 1234;
    EXPECT_FALSE(FileTimeToDateTime(0x8000000000000000ull, &out));
    EXPECT_EQ(out.year, 0);
    EXPECT_EQ(out.month, 0);
    EXPECT_EQ(out.millisecond, 0);
}

} // namespace
} // namespace Vantor
