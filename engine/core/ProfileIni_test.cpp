#include "engine/core/ProfileIni.h"

#include "engine/core/Profile.h"
#include "platform/os/OsHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace Vantor {
namespace {

namespace fs = std::filesystem;

class ProfileIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised test names hold "/" and blanks: keep letters and digits only.
        std::string name = info->name();
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        m_folder = fs::path(::testing::TempDir()) / ("profile_ini_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        m_directory = m_folder.string() + "/";
    }

    void TearDown() override {
        Platform::Os::Harness::SetModuleFileName(u"");
        fs::remove_all(m_folder);
    }

    void WriteFile(const std::string& name, const std::string& content) const {
        std::ofstream out(m_folder / name, std::ios::binary);
        out << content;
    }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(m_folder / name, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        // Line ends as the platform writes them ("\r\n") are compared as "\n".
        std::string text = content.str();
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    }

    int32_t Read(const std::string& name = "config.ini") {
        ProfileIni ini(&m_current);
        return ini.Read(m_directory.c_str(), name.c_str());
    }

    int32_t Write(const std::string& name = "config.ini") {
        ProfileIni ini(&m_current);
        return ini.Write(m_directory.c_str(), name.c_str());
    }

    void SetSteering(int64_t allowUnknown, int64_t forceRead) {
        m_profile.Get(ProfileIni::kAllowUnknownKey)->SetInteger(allowUnknown);
        m_profile.Get(ProfileIni::kForceReadPrivateKey)->SetInteger(forceRead);
    }

    fs::path m_folder;
    std::string m_directory;
    Profile m_profile;
    Profile* m_current = &m_profile;
};

// ---- the file path -----------------------------------------------------------------------------

TEST_F(ProfileIniTest, MakeFilePathJoinsDirectoryAndFileNameOrUsesTheProgramName) {
    Platform::Os::Harness::SetModuleFileName(u"C:\\Game\\bin\\app.exe");
    struct Case {
        const char* directory;
        const char* fileName;
        std::string path;
    };
    for (const Case& c : {Case{"C:\\Users\\P\\AppData\\Local\\", "Save\\1\\config.ini",
                               "C:\\Users\\P\\AppData\\Local\\Save\\1\\config.ini"},
                          Case{"", "config.ini", "config.ini"}, Case{nullptr, "config.ini", "config.ini"},
                          Case{"dir", "x.ini", "dirx.ini"}, // no separator is inserted
                          Case{"C:\\Game\\bin\\", "", "C:\\Game\\bin\\app.ini"},
                          Case{"C:\\Game\\bin\\", nullptr, "C:\\Game\\bin\\app.ini"}, Case{"", nullptr, "app.ini"}}) {
        EXPECT_EQ(ProfileIni::MakeFilePath(c.directory, c.fileName), c.path);
    }

    Platform::Os::Harness::SetModuleFileName(u"/opt/velk/my.game.exe");
    EXPECT_EQ(ProfileIni::MakeFilePath("", ""), "my.game.ini");
    Platform::Os::Harness::SetModuleFileName(u"/opt/velk/velk");
    EXPECT_EQ(ProfileIni::MakeFilePath(nullptr, nullptr), "velk.ini");
}

// ---- reading -----------------------------------------------------------------------------------

struct SteeringCase {
    const char* label;
    bool declared;
    bool persistent;
    int64_t allowUnknown;
    int64_t forceRead;
    bool expectContained;
    const char* expectText;
};

void PrintTo(const SteeringCase& c, std::ostream* out) {
    *out << c.label;
}

class ProfileIniSteeringTest : public ProfileIniTest, public ::testing::WithParamInterface<SteeringCase> {};

TEST_P(ProfileIniSteeringTest, LoadsOnlyWhatTheSteeringKeysAllow) {
    const SteeringCase c = GetParam();
    WriteFile("config.ini", "[System]\nProfile/RootDir=Boot\n");
    SetSteering(c.allowUnknown, c.forceRead);
    if (c.declared) {
        ProfileString* value = m_profile.CreateEnumeration("System/Profile/RootDir");
        value->SetString("AppLocal");
        if (c.persistent) {
            value->SetPersistent();
        }
    }
    EXPECT_EQ(Read(), 0);
    ASSERT_EQ(m_profile.Contains("System/Profile/RootDir"), c.expectContained) << c.label;
    if (c.expectContained) {
        ProfileString* value = m_profile.Get("System/Profile/RootDir");
        EXPECT_STREQ(value->GetText(), c.expectText) << c.label;
        if (!c.declared) {
            EXPECT_EQ(value->GetKind(), ProfileKind::String);
            EXPECT_FALSE(value->IsPersistent());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProfileIniSteeringTest,
    ::testing::Values(SteeringCase{"declared persistent", true, true, 0, 0, true, "Boot"},
                      SteeringCase{"declared not persistent", true, false, 0, 0, true, "AppLocal"},
                      SteeringCase{"declared not persistent, forced", true, false, 0, 1, true, "Boot"},
                      SteeringCase{"undeclared", false, false, 0, 0, false, ""},
                      SteeringCase{"undeclared, forced only", false, false, 0, 1, false, ""},
                      SteeringCase{"undeclared, allowed", false, false, 1, 0, true, ""},
                      SteeringCase{"undeclared, allowed and forced", false, false, 1, 1, true, "Boot"}));

TEST_F(ProfileIniTest, IntegerTextsAreParsedAndClamped) {
    WriteFile("config.ini", "[Sound]\nVolume=250\nBalance=-7\nRate=5\n");
    for (const char* path : {"Sound/Volume", "Sound/Balance"}) {
        ProfileString* value = m_profile.CreateInteger(path, 0, 100);
        value->SetInteger(50);
        value->SetPersistent();
    }
    ProfileString* rate = m_profile.CreateReal("Sound/Rate", 0.800000011920929, 1.2000000476837158);
    rate->SetPersistent();
    Read();
    EXPECT_STREQ(m_profile.Get("Sound/Volume")->GetText(), "100");
    EXPECT_STREQ(m_profile.Get("Sound/Balance")->GetText(), "0");
    EXPECT_STREQ(rate->GetText(), "1.200000");
}

TEST_F(ProfileIniTest, PathsRebuiltFromTheFileAreCaseSensitive) {
    WriteFile("config.ini", "[system]\nprofile/rootdir=Boot\n");
    ProfileString* declared = m_profile.CreateString("System/Profile/RootDir");
    declared->SetString("AppLocal");
    declared->SetPersistent();
    Read();
    EXPECT_STREQ(declared->GetText(), "AppLocal");
    EXPECT_FALSE(m_profile.Contains("system/profile/rootdir"));

    SetSteering(1, 1);
    Read();
    EXPECT_STREQ(declared->GetText(), "AppLocal");
    ASSERT_TRUE(m_profile.Contains("system/profile/rootdir"));
    EXPECT_STREQ(m_profile.Get("system/profile/rootdir")->GetText(), "Boot");
}

TEST_F(ProfileIniTest, SteeringKeysAreReadOnceBeforeAnyValue) {
    // The file tries to switch both steering keys on; the read still runs with the profile's values.
    WriteFile("config.ini",
              "[System]\nProfile/AllowUnknownKey=1\nProfile/ForceReadPrivateKey=1\n[Other]\nUnknown=x\nPlain=y\n");
    ProfileString* plain = m_profile.CreateString("Other/Plain");
    plain->SetString("default");
    Read();
    EXPECT_FALSE(m_profile.Contains("Other/Unknown"));
    EXPECT_STREQ(plain->GetText(), "default");
    EXPECT_EQ(m_profile.Get(ProfileIni::kAllowUnknownKey)->GetInteger(), 0);
    EXPECT_EQ(m_profile.Get(ProfileIni::kForceReadPrivateKey)->GetInteger(), 0);
}

TEST_F(ProfileIniTest, WithForcedReadingTheSteeringKeysAreLoadedButTheReadKeepsItsValues) {
    // With both keys on, every matching value of the file is loaded, the steering keys among them;
    // the read itself goes on with the values it took before the first value.
    WriteFile("config.ini", "[System]\nProfile/AllowUnknownKey=0\nProfile/ForceReadPrivateKey=0\n[Zeta]\nUnknown=x\n");
    SetSteering(1, 1);
    Read();
    ASSERT_TRUE(m_profile.Contains("Zeta/Unknown"));
    EXPECT_STREQ(m_profile.Get("Zeta/Unknown")->GetText(), "x");
    EXPECT_STREQ(m_profile.Get(ProfileIni::kAllowUnknownKey)->GetText(), "0");
    EXPECT_STREQ(m_profile.Get(ProfileIni::kForceReadPrivateKey)->GetText(), "0");
}

TEST_F(ProfileIniTest, MissingFileLoadsNothing) {
    ProfileString* value = m_profile.CreateInteger("Graphics/Display/Width", 0, 10000);
    value->SetInteger(1280);
    value->SetPersistent();
    EXPECT_EQ(Read("absent.ini"), 0);
    EXPECT_STREQ(value->GetText(), "1280");
    EXPECT_FALSE(fs::exists(m_folder / "absent.ini"));
}

TEST_F(ProfileIniTest, ListsLongerThanTheFirstBufferAreReadCompletely) {
    // 100 sections of 12 units each (1,200 units) and one section with 250 keys of 18 units each
    // (4,500 units): the section list needs one doubling, the key list three.
    std::string content;
    for (int i = 0; i < 100; ++i) {
        content += "[Section" + std::to_string(1000 + i) + "]\nKey=" + std::to_string(i) + "\n";
    }
    content += "[Many]\n";
    for (int i = 0; i < 250; ++i) {
        content += "LongerKeyName" + std::to_string(1000 + i) + "=" + std::to_string(i) + "\n";
    }
    WriteFile("config.ini", content);
    SetSteering(1, 1);
    Read();
    for (int i = 0; i < 100; ++i) {
        const std::string path = "Section" + std::to_string(1000 + i) + "/Key";
        ASSERT_TRUE(m_profile.Contains(path.c_str())) << path;
        EXPECT_EQ(m_profile.Get(path.c_str())->GetInteger(), i);
    }
    for (int i = 0; i < 250; ++i) {
        const std::string path = "Many/LongerKeyName" + std::to_string(1000 + i);
        ASSERT_TRUE(m_profile.Contains(path.c_str())) << path;
        EXPECT_EQ(m_profile.Get(path.c_str())->GetInteger(), i);
    }
}

TEST_F(ProfileIniTest, LongPathsAndValuesAreCutTo1023Bytes) {
    const std::string longKey(1500, 'k');
    std::string twoByteValue;
    for (int i = 0; i < 700; ++i) {
        twoByteValue += "\xC3\xA9"; // 700 units, 1,400 bytes
    }
    WriteFile("config.ini",
              "[S]\n" + longKey + "=v\nAscii=" + std::string(3000, 'a') + "\nWide=" + twoByteValue + "\n");
    SetSteering(1, 1);
    Read();
    const std::string cutPath = ("S/" + longKey).substr(0, 1023);
    ASSERT_TRUE(m_profile.Contains(cutPath.c_str()));
    EXPECT_STREQ(m_profile.Get(cutPath.c_str())->GetText(), "v");
    EXPECT_EQ(std::string(m_profile.Get("S/Ascii")->GetText()), std::string(1023, 'a'));
    // Cut at a character boundary: 511 whole characters.
    EXPECT_EQ(std::string(m_profile.Get("S/Wide")->GetText()), twoByteValue.substr(0, 1022));
    for (const auto& entry : m_profile.Entries()) {
        EXPECT_LE(entry.first.size(), 1023u);
    }
}

// ---- writing -----------------------------------------------------------------------------------

TEST_F(ProfileIniTest, WritesPersistentValuesByFirstSlash) {
    ProfileString* rootDir = m_profile.CreateEnumeration("System/Profile/RootDir");
    rootDir->AddEnumName("Boot", "C:\\Game\\");
    rootDir->SetString("Boot");
    rootDir->SetPersistent();
    ProfileString* width = m_profile.CreateInteger("Graphics/Display/Width", 0, 10000);
    width->SetInteger(1280);
    width->SetPersistent();
    ProfileString* scale = m_profile.CreateReal("Graphics/Scale", 0.0, 2.0);
    scale->SetReal(1.0);
    scale->SetPersistent();
    m_profile.Get("Graphics/Private")->SetString("secret"); // not persistent

    EXPECT_EQ(Write(), 0);
    EXPECT_EQ(ReadFile("config.ini"),
              "[Graphics]\nDisplay/Width=1280\nScale=1.000000\n[System]\nProfile/RootDir=Boot\n");
}

TEST_F(ProfileIniTest, PathWithoutSlashIsWrittenAsSectionAndKeyAndReadBackDoubled) {
    ProfileString* value = m_profile.CreateString("X");
    value->SetString("solo");
    value->SetPersistent();
    Write();
    EXPECT_EQ(ReadFile("config.ini"), "[X]\nX=solo\n");

    Profile other;
    Profile* otherPointer = &other;
    other.Get(ProfileIni::kAllowUnknownKey)->SetInteger(1);
    other.Get(ProfileIni::kForceReadPrivateKey)->SetInteger(1);
    ProfileIni(&otherPointer).Read(m_directory.c_str(), "config.ini");
    EXPECT_FALSE(other.Contains("X"));
    ASSERT_TRUE(other.Contains("X/X"));
    EXPECT_STREQ(other.Get("X/X")->GetText(), "solo");
}

TEST_F(ProfileIniTest, NonPersistentKeysInTheFileKeepTheirLines) {
    WriteFile("config.ini", "; comment\n[Game]\nKept=old\nChanged=old\n");
    ProfileString* kept = m_profile.CreateString("Game/Kept");
    kept->SetString("new");
    ProfileString* changed = m_profile.CreateString("Game/Changed");
    changed->SetString("new");
    changed->SetPersistent();
    Write();
    EXPECT_EQ(ReadFile("config.ini"), "; comment\n[Game]\nKept=old\nChanged=new\n");
}

TEST_F(ProfileIniTest, WriteWithoutPersistentValuesOnlyCreatesTheFolders) {
    m_profile.Get("Game/Anything")->SetString("x");
    ProfileIni ini(&m_current);
    // Windows-shaped separators below the test folder.
    EXPECT_EQ(ini.Write(m_directory.c_str(), "Save\\12345\\config.ini"), 0);
    EXPECT_TRUE(fs::is_directory(m_folder / "Save" / "12345"));
    EXPECT_FALSE(fs::exists(m_folder / "Save" / "12345" / "config.ini"));

    EXPECT_EQ(ini.Write(m_directory.c_str(), "deep/er/config.ini"), 0);
    EXPECT_TRUE(fs::is_directory(m_folder / "deep" / "er"));
}

TEST_F(ProfileIniTest, CreatesTheFoldersThenWritesTheFile) {
    ProfileString* value = m_profile.CreateInteger("Game/Level", 0, 9);
    value->SetInteger(3);
    value->SetPersistent();
    ProfileIni ini(&m_current);
    ini.Write(m_directory.c_str(), "a\\b\\c\\config.ini");
    EXPECT_EQ(ReadFile("a/b/c/config.ini"), "[Game]\nLevel=3\n");
}

TEST_F(ProfileIniTest, WriteThenReadRestoresEveryKind) {
    {
        ProfileString* text = m_profile.CreateString("Player/Name");
        text->SetString("J\xC3\xBCrgen \xE6\x97\xA5");
        text->SetPersistent();
        ProfileString* number = m_profile.CreateInteger("Player/Credits", -1000, 1000);
        number->SetInteger(-12);
        number->SetPersistent();
        ProfileString* real = m_profile.CreateReal("Player/Speed", 0.0, 10.0);
        real->SetReal(2.5);
        real->SetPersistent();
        ProfileString* choice = m_profile.CreateEnumeration("Player/Mode");
        choice->AddEnumName("Easy", int64_t{0});
        choice->AddEnumName("Hard", int64_t{1});
        choice->SetString("Hard");
        choice->SetPersistent();
        Write();
    }

    Profile loaded;
    Profile* loadedPointer = &loaded;
    ProfileString* text = loaded.CreateString("Player/Name");
    ProfileString* number = loaded.CreateInteger("Player/Credits", -1000, 1000);
    ProfileString* real = loaded.CreateReal("Player/Speed", 0.0, 10.0);
    ProfileString* choice = loaded.CreateEnumeration("Player/Mode");
    choice->AddEnumName("Easy", int64_t{0});
    choice->AddEnumName("Hard", int64_t{1});
    for (ProfileString* value : {text, number, real, choice}) {
        value->SetPersistent();
    }
    ProfileIni(&loadedPointer).Read(m_directory.c_str(), "config.ini");
    EXPECT_STREQ(text->GetText(), "J\xC3\xBCrgen \xE6\x97\xA5");
    EXPECT_EQ(number->GetInteger(), -12);
    EXPECT_STREQ(real->GetText(), "2.500000");
    EXPECT_STREQ(choice->GetText(), "Hard");
    EXPECT_EQ(choice->GetInteger(), 1);
}

TEST_F(ProfileIniTest, WorksOnTheCurrentProfileOfTheApplication) {
    WriteFile("config.ini", "[A]\nB=1\n");
    Profile* current = nullptr;
    ProfileIni ini(&current);
    EXPECT_EQ(ini.Read(m_directory.c_str(), "config.ini"), 0); // no profile yet: nothing happens

    Profile later;
    ProfileString* value = later.CreateString("A/B");
    value->SetPersistent();
    current = &later;
    ini.Read(m_directory.c_str(), "config.ini");
    EXPECT_STREQ(value->GetText(), "1");
}

} // namespace
} // namespace Vantor
