#include "platform/os/PrivateProfile.h"

#include "platform/os/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Platform::Os {
namespace {

namespace fs = std::filesystem;

class PrivateProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "profile-test-XXXXXX").string();
        ASSERT_NE(nullptr, ::mkdtemp(pattern.data()));
        m_folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    std::string PathOf(const std::string& name) const { return m_folder + "/" + name; }
    std::u16string WidePathOf(const std::string& name) const { return Utf8ToUtf16(PathOf(name)); }

    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream out(PathOf(name), std::ios::binary);
        out << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::string m_folder;
};

// The value read for section/key (null: the lists), with the call's result.
struct Read {
    uint32_t result = 0;
    std::u16string buffer;
};

Read GetString(const char16_t* section, const char16_t* key, const char16_t* fallback, uint32_t size,
               const std::u16string& file) {
    Read read;
    read.buffer.assign(size + 4, u'#');
    read.result = GetPrivateProfileString(section, key, fallback, read.buffer.data(), size, file.c_str());
    read.buffer.resize(size);
    return read;
}

std::u16string Value(const char16_t* section, const char16_t* key, const std::u16string& file,
                     const char16_t* fallback = u"<none>") {
    Read read = GetString(section, key, fallback, 256, file);
    return read.buffer.substr(0, read.result);
}

// Splits a double-null-terminated list.
std::vector<std::u16string> Split(const char16_t* list) {
    std::vector<std::u16string> names;
    while (*list != u'\0') {
        names.emplace_back(list);
        list += names.back().size() + 1;
    }
    return names;
}

// Reads a list the way the configuration reader does: start with 1,024 units and double while the
// result signals a cut list.
std::vector<std::u16string> ReadList(const char16_t* section, const std::u16string& file) {
    std::vector<char16_t> buffer(1024);
    for (;;) {
        const uint32_t size = static_cast<uint32_t>(buffer.size());
        const uint32_t got = section == nullptr
                                 ? GetPrivateProfileSectionNames(buffer.data(), size, file.c_str())
                                 : GetPrivateProfileString(section, nullptr, u"", buffer.data(), size, file.c_str());
        if (got != size - 2) {
            return Split(buffer.data());
        }
        buffer.resize(buffer.size() * 2);
    }
}

const char* const kSample = "; leading comment\r\n"
                            "orphan=ignored\r\n"
                            "[System]\r\n"
                            "Profile/RootDir=Boot\r\n"
                            "key = value   \r\n"
                            "Empty=\r\n"
                            "Quoted=\"  spaced  \"\r\n"
                            "Single='x'\r\n"
                            "Mismatch=\"x'\r\n"
                            "Dup=first\r\n"
                            "DUP=second\r\n"
                            "a line without equals\r\n"
                            "# hash comment\r\n"
                            "\r\n"
                            "[ Spaced Section ]\r\n"
                            "A=1\r\n"
                            "\t B \t=\t 2 \t\r\n"
                            "[system]\r\n"
                            "Late=yes\r\n"
                            "Dup=third\r\n"
                            "[Utf8]\r\n"
                            "\xE5\x90\x8D\xE5\x89\x8D=\xE5\x80\xA4 \xC3\x9Cn\xC3\xAF\r\n"
                            "[Empty Section]\r\n";

TEST_F(PrivateProfileTest, ReadsValuesWithWindowsMatchingRules) {
    WriteFile("sample.ini", kSample);
    const std::u16string file = WidePathOf("sample.ini");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"System", u"Profile/RootDir", u"Boot"},
        {u"SYSTEM", u"profile/rootdir", u"Boot"},
        {u"System", u"KEY", u"value"},
        {u"  System ", u" key\t", u"value"},
        {u"System", u"Empty", u""},
        {u"System", u"Quoted", u"  spaced  "},
        {u"System", u"Single", u"x"},
        {u"System", u"Mismatch", u"\"x'"},
        {u"System", u"Dup", u"first"},
        {u"System", u"Late", u"yes"},
        {u"System", u"orphan", u"<none>"},
        {u"System", u"a line without equals", u"<none>"},
        {u"System", u"# hash comment", u"<none>"},
        {u"Spaced Section", u"A", u"1"},
        {u"spaced section", u"b", u"2"},
        {u"Utf8", u"\u540D\u524D", u"\u5024 \u00DCn\u00EF"},
        {u"Missing", u"A", u"<none>"},
        {u"Empty Section", u"A", u"<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Value(c.section, c.key, file)) << Utf16ToUtf8(c.section) << "/" << Utf16ToUtf8(c.key);
    }
}

TEST_F(PrivateProfileTest, DefaultsAreTrimmedAtTheEndAndNullMeansEmpty) {
    WriteFile("sample.ini", kSample);
    const std::u16string file = WidePathOf("sample.ini");
    EXPECT_EQ(u" d", Value(u"System", u"nothing", file, u" d \t "));
    Read read = GetString(u"System", u"nothing", nullptr, 8, file);
    EXPECT_EQ(0u, read.result);
    EXPECT_EQ(u'\0', read.buffer[0]);
    EXPECT_EQ(u"fallback", Value(u"System", u"A", WidePathOf("missing.ini"), u"fallback"));
}

TEST_F(PrivateProfileTest, ListsSectionsAndKeysInFileOrderOnce) {
    WriteFile("sample.ini", kSample);
    const std::u16string file = WidePathOf("sample.ini");
    const std::vector<std::u16string> sections = {u"System", u"Spaced Section", u"Utf8", u"Empty Section"};
    EXPECT_EQ(sections, ReadList(nullptr, file));
    Read viaString = GetString(nullptr, nullptr, u"", 256, file);
    EXPECT_EQ(sections, Split(viaString.buffer.data()));
    EXPECT_EQ(u"System", viaString.buffer.substr(0, 6));
    EXPECT_EQ(6u + 1 + 14 + 1 + 4 + 1 + 13 + 1, viaString.result);

    const std::vector<std::u16string> keys = {u"Profile/RootDir", u"key",      u"Empty", u"Quoted",
                                              u"Single",          u"Mismatch", u"Dup",   u"Late"};
    EXPECT_EQ(keys, ReadList(u"system", file));
    EXPECT_EQ(std::vector<std::u16string>{}, ReadList(u"Empty Section", file));
    EXPECT_EQ(std::vector<std::u16string>{}, ReadList(u"Missing", file));
    EXPECT_EQ(std::vector<std::u16string>{}, ReadList(nullptr, WidePathOf("missing.ini")));
    Read empty = GetString(u"Missing", nullptr, u"", 4, file);
    EXPECT_EQ(0u, empty.result);
    EXPECT_EQ(u'\0', empty.buffer[0]);
    EXPECT_EQ(u'\0', empty.buffer[1]);
}

TEST_F(PrivateProfileTest, CutListsReturnSizeMinusTwoAndStayDoubleTerminated) {
    WriteFile("two.ini", "[alpha]\n[beta]\n"); // "alpha\0beta\0" is 11 units, 12 with the final null
    const std::u16string file = WidePathOf("two.ini");
    struct Case {
        uint32_t size;
        uint32_t result;
        std::u16string content; // the first `size` units
    };
    const Case cases[] = {
        {13, 11, std::u16string(u"alpha\0beta\0\0#", 13)},
        {12, 11, std::u16string(u"alpha\0beta\0\0", 12)},
        {11, 9, std::u16string(u"alpha\0bet\0\0", 11)},
        {7, 5, std::u16string(u"alpha\0\0", 7)},
        {3, 1, std::u16string(u"a\0\0", 3)},
        {2, 0, std::u16string(u"\0\0", 2)},
        {1, 0, std::u16string(u"\0", 1)},
        {0, 0, std::u16string()},
    };
    for (const Case& c : cases) {
        std::u16string buffer(c.size + 1, u'#');
        EXPECT_EQ(c.result, GetPrivateProfileSectionNames(buffer.data(), c.size, file.c_str())) << c.size;
        EXPECT_EQ(c.content, buffer.substr(0, c.size)) << c.size;
        EXPECT_EQ(u'#', buffer[c.size]) << c.size; // nothing written past the buffer
        std::u16string viaString(c.size + 1, u'#');
        EXPECT_EQ(c.result, GetPrivateProfileString(nullptr, u"ignored", u"", viaString.data(), c.size, file.c_str()));
        EXPECT_EQ(buffer, viaString);
    }
}

TEST_F(PrivateProfileTest, CutValuesReturnSizeMinusOne) {
    WriteFile("v.ini", "[S]\nk=abcdef\n");
    const std::u16string file = WidePathOf("v.ini");
    struct Case {
        uint32_t size;
        uint32_t result;
        std::u16string content;
    };
    const Case cases[] = {
        {8, 6, std::u16string(u"abcdef\0", 7)},
        {7, 6, std::u16string(u"abcdef\0", 7)},
        {6, 5, std::u16string(u"abcde\0", 6)},
        {1, 0, std::u16string(u"\0", 1)},
    };
    for (const Case& c : cases) {
        Read read = GetString(u"S", u"k", u"", c.size, file);
        EXPECT_EQ(c.result, read.result) << c.size;
        EXPECT_EQ(c.content, read.buffer.substr(0, c.content.size())) << c.size;
    }
    EXPECT_EQ(0u, GetPrivateProfileString(u"S", u"k", u"", nullptr, 8, file.c_str()));
}

TEST_F(PrivateProfileTest, GrowingBuffersReadLongListsCompletely) {
    std::string text;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "Section number " + std::to_string(i);
        text += "[" + name + "]\nkey" + std::to_string(i) + "=v\n";
        expected.push_back(Utf8ToUtf16(name));
    }
    text += "[Keys]\n";
    std::vector<std::u16string> keys;
    for (int i = 0; i < 300; ++i) {
        text += "a rather long key name " + std::to_string(i) + "=" + std::to_string(i) + "\n";
        keys.push_back(Utf8ToUtf16("a rather long key name " + std::to_string(i)));
    }
    expected.push_back(u"Keys");
    WriteFile("long.ini", text);
    EXPECT_EQ(expected, ReadList(nullptr, WidePathOf("long.ini")));
    EXPECT_EQ(keys, ReadList(u"Keys", WidePathOf("long.ini")));
}

TEST_F(PrivateProfileTest, IntegersReadLeadingDigitsWithASign) {
    WriteFile("int.ini", "[S]\na=42\nb=-7\nc=+5\nd=12abc\ne=abc\nf=\ng= 9 \nh=4294967297\n");
    const std::u16string file = WidePathOf("int.ini");
    struct Case {
        const char16_t* key;
        uint32_t expected;
    };
    const Case cases[] = {
        {u"a", 42},        {u"b", static_cast<uint32_t>(-7)},
        {u"c", 5},         {u"d", 12},
        {u"e", 0},         {u"f", 123},
        {u"g", 9},         {u"h", 1},
        {u"missing", 123},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, GetPrivateProfileInt(u"S", c.key, 123, file.c_str())) << Utf16ToUtf8(c.key);
    }
    EXPECT_EQ(static_cast<uint32_t>(-1), GetPrivateProfileInt(u"S", u"missing", -1, file.c_str()));
}

TEST_F(PrivateProfileTest, WritesCreateSectionsAndAppendKeysInOrder) {
    const std::u16string file = WidePathOf("new.ini");
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"x", u"1", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"B", u"y", u"2", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"a", u"z", u"3", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"X", u"4", file.c_str()));
    EXPECT_EQ("[A]\r\nx=4\r\nz=3\r\n[B]\r\ny=2\r\n", ReadFile("new.ini"));
    EXPECT_EQ(u"4", Value(u"A", u"x", file));
}

TEST_F(PrivateProfileTest, WritesKeepEverythingElseOfTheFile) {
    WriteFile("keep.ini", "; header comment\n"
                          "orphan=1\n"
                          "[Game]\n"
                          "speed = 3   ; not a comment on Windows\n"
                          "odd line\n"
                          "volume=5\n"
                          "\n"
                          "; trailing comment of Game\n"
                          "[Other]\n"
                          "x=1\n");
    const std::u16string file = WidePathOf("keep.ini");
    EXPECT_TRUE(WritePrivateProfileString(u"game", u"Volume", u"9", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"Game", u"added", u"yes", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"New", u"k", u"v", file.c_str()));
    EXPECT_EQ("; header comment\n"
              "orphan=1\n"
              "[Game]\n"
              "speed = 3   ; not a comment on Windows\n"
              "odd line\n"
              "volume=9\n"
              "added=yes\n"
              "\n"
              "; trailing comment of Game\n"
              "[Other]\n"
              "x=1\n"
              "[New]\n"
              "k=v\n",
              ReadFile("keep.ini"));
    EXPECT_EQ(u"3   ; not a comment on Windows", Value(u"Game", u"speed", file));
}

TEST_F(PrivateProfileTest, KeyGoesRightAfterTheHeaderOfASectionWithoutKeys) {
    WriteFile("empty.ini", "[A]\r\n; note\r\n[B]\r\nb=1\r\n");
    const std::u16string file = WidePathOf("empty.ini");
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", u"v", file.c_str()));
    EXPECT_EQ("[A]\r\nk=v\r\n; note\r\n[B]\r\nb=1\r\n", ReadFile("empty.ini"));
}

TEST_F(PrivateProfileTest, NullValueDeletesTheKeyAndNullKeyTheSection) {
    WriteFile("del.ini", "[A]\nk=1\nK=2\nother=3\n; kept\n[B]\nk=4\n[a]\nk=5\nlate=6\n");
    const std::u16string file = WidePathOf("del.ini");
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", nullptr, file.c_str()));
    EXPECT_EQ("[A]\nother=3\n; kept\n[B]\nk=4\n[a]\nlate=6\n", ReadFile("del.ini"));
    EXPECT_EQ(u"<none>", Value(u"A", u"k", file));
    EXPECT_EQ(u"4", Value(u"B", u"k", file));
    EXPECT_TRUE(WritePrivateProfileString(u"a", nullptr, nullptr, file.c_str()));
    EXPECT_EQ("[B]\nk=4\n", ReadFile("del.ini"));
    EXPECT_TRUE(WritePrivateProfileString(u"Missing", nullptr, nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"B", u"missing", nullptr, file.c_str()));
    EXPECT_EQ("[B]\nk=4\n", ReadFile("del.ini"));

    // Deleting from a file that does not exist succeeds and creates nothing.
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", nullptr, WidePathOf("none.ini").c_str()));
    EXPECT_TRUE(WritePrivateProfileString(u"A", nullptr, nullptr, WidePathOf("none.ini").c_str()));
    EXPECT_FALSE(fs::exists(PathOf("none.ini")));
}

TEST_F(PrivateProfileTest, EmptyValuesAndSpacingRoundTrip) {
    const std::u16string file = WidePathOf("rt.ini");
    struct Case {
        const char16_t* key;
        const char16_t* written;
        std::u16string read;
    };
    const Case cases[] = {
        {u"empty", u"", u""},
        {u"spaced", u"  padded  ", u"padded"},
        {u"quoted", u"\"  kept  \"", u"  kept  "},
        {u"equals", u"a=b=c", u"a=b=c"},
        {u"unicode", u"\u30AB\u30FC\u30C9 \U0001F0CF \u00E9", u"\u30AB\u30FC\u30C9 \U0001F0CF \u00E9"},
        {u"\u540D\u524D", u"named", u"named"},
        {u"long", u"0123456789012345678901234567890123456789", u"0123456789012345678901234567890123456789"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePrivateProfileString(u"\u30BB\u30AF\u30B7\u30E7\u30F3", c.key, c.written, file.c_str()));
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.read, Value(u"\u30BB\u30AF\u30B7\u30E7\u30F3", c.key, file)) << Utf16ToUtf8(c.key);
    }
    EXPECT_NE(std::string::npos, ReadFile("rt.ini").find("\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89")); // UTF-8 on disk
}

TEST_F(PrivateProfileTest, RefusesTextsThatWouldBreakTheFileStructure) {
    WriteFile("safe.ini", "[A]\nk=1\n");
    const std::u16string file = WidePathOf("safe.ini");
    struct Case {
        const char* what;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    const Case cases[] = {
        {"line break in a value", u"A", u"k", u"1\n[Evil]\nx=1"},
        {"carriage return in a value", u"A", u"k", u"1\r2"},
        {"line break in a key", u"A", u"k\nx", u"1"},
        {"equals in a key", u"A", u"a=b", u"1"},
        {"key like a section", u"A", u"[B]", u"1"},
        {"key like a comment", u"A", u";k", u"1"},
        {"empty key", u"A", u"  ", u"1"},
        {"bracket in a section", u"A]x", u"k", u"1"},
        {"empty section", u"", u"k", u"1"},
        {"null section", nullptr, u"k", u"1"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file.c_str())) << c.what;
    }
    EXPECT_EQ("[A]\nk=1\n", ReadFile("safe.ini"));
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k", u"1", nullptr));
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k", u"1", u""));
}

TEST_F(PrivateProfileTest, DoesNotCreateFoldersAndAcceptsBackslashes) {
    const std::u16string missing = WidePathOf("no-folder\\x.ini");
    EXPECT_FALSE(WritePrivateProfileString(u"A", u"k", u"1", missing.c_str()));
    EXPECT_FALSE(fs::exists(PathOf("no-folder")));

    fs::create_directory(PathOf("sub"));
    std::u16string backslashed = Utf8ToUtf16(m_folder);
    for (char16_t& c : backslashed) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    backslashed += u"\\sub\\x.ini";
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", u"1", backslashed.c_str()));
    EXPECT_EQ("[A]\r\nk=1\r\n", ReadFile("sub/x.ini"));
    EXPECT_EQ(u"1", Value(u"A", u"k", backslashed));
}

TEST_F(PrivateProfileTest, NameWithoutFolderIsInTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    const bool wrote = WritePrivateProfileString(u"A", u"k", u"here", u"plain.ini");
    const std::u16string read = Value(u"A", u"k", u"plain.ini");
    fs::current_path(previous);
    EXPECT_TRUE(wrote);
    EXPECT_EQ(u"here", read);
    EXPECT_EQ("[A]\r\nk=here\r\n", ReadFile("plain.ini"));
}

TEST_F(PrivateProfileTest, ReplacesTheFileAtomicallyKeepingItsPermissions) {
    WriteFile("perm.ini", "[A]\nk=1\n");
    ASSERT_EQ(0, ::chmod(PathOf("perm.ini").c_str(), 0600));
    const std::u16string file = WidePathOf("perm.ini");
    struct stat before {};
    ASSERT_EQ(0, ::stat(PathOf("perm.ini").c_str(), &before));

    // An unchanged value leaves the file alone.
    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", u"1", file.c_str()));
    struct stat same {};
    ASSERT_EQ(0, ::stat(PathOf("perm.ini").c_str(), &same));
    EXPECT_EQ(before.st_ino, same.st_ino);

    EXPECT_TRUE(WritePrivateProfileString(u"A", u"k", u"2", file.c_str()));
    struct stat after {};
    ASSERT_EQ(0, ::stat(PathOf("perm.ini").c_str(), &after));
    EXPECT_NE(before.st_ino, after.st_ino); // a new file took the name
    EXPECT_EQ(0600u, after.st_mode & 07777);
    EXPECT_EQ(std::vector<std::string>{"perm.ini"}, FolderEntries()); // no temporary file left
    EXPECT_EQ("[A]\nk=2\n", ReadFile("perm.ini"));
}

TEST_F(PrivateProfileTest, ReadsUtf16FilesAndRewritesThemAsUtf8) {
    const std::u16string text = u"[S]\r\nname=\u00E9t\u00E9\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    WriteFile("wide.ini", bytes);
    const std::u16string file = WidePathOf("wide.ini");
    EXPECT_EQ(u"\u00E9t\u00E9", Value(u"S", u"name", file));
    EXPECT_TRUE(WritePrivateProfileString(u"S", u"more", u"1", file.c_str()));
    EXPECT_EQ("[S]\r\nname=\xC3\xA9t\xC3\xA9\r\nmore=1\r\n", ReadFile("wide.ini"));

    WriteFile("bom.ini", "\xEF\xBB\xBF[S]\nk=v\n");
    EXPECT_EQ(u"v", Value(u"S", u"k", WidePathOf("bom.ini")));
    EXPECT_TRUE(WritePrivateProfileString(u"S", u"k", u"w", WidePathOf("bom.ini").c_str()));
    EXPECT_EQ("\xEF\xBB\xBF[S]\nk=w\n", ReadFile("bom.ini"));
}

TEST_F(PrivateProfileTest, ConcurrentWritersLoseNoKey) {
    const std::u16string file = WidePathOf("shared.ini");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t, &file] {
            for (int i = 0; i < 6; ++i) {
                const std::u16string key = Utf8ToUtf16("k" + std::to_string(t) + "_" + std::to_string(i));
                EXPECT_TRUE(WritePrivateProfileString(u"S", key.c_str(), u"v", file.c_str()));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(24u, ReadList(u"S", file).size());
}

} // namespace
} // namespace Platform::Os
