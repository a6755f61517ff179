#include "game/resource/KeySettings.h"

#include "game/resource/FileLoaderTestSupport.h"

#include "platform/os/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

std::string AsText(const std::array<uint8_t, 16>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(KeySettings, InstalledFileHoldsThisBuildsValues) {
    // The settings file is copied beside the programs, this test among them.
    const KeySettings* keys = KeySettings::Installed();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys, KeySettings::Installed());
    EXPECT_TRUE(keys->IsLoaded());
    EXPECT_EQ(AsText(keys->ArchiveIv()), "Hq7sNb3wYk9fTu2M");
    EXPECT_EQ(keys->WordListKey(), "Pz8rTq2nWx5vLk9bGh3mYc7dRs4jNf6a");
    EXPECT_EQ(keys->WordListIv(), "Kc5vHn8wQe2rTy6uMb9zXa3sLd7gPf4h");
    EXPECT_EQ(keys->ArchiveKeyText().size(), 32u);
    for (const std::string& base : keys->CipherKeyBases()) {
        EXPECT_EQ(base.size(), 64u);
    }
    std::vector<uint8_t> key;
    EXPECT_TRUE(keys->DeriveArchiveKey(&key));
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(AsText(keys->SaveIv()), "Wd4pLm8qRz2vKt6B");
    EXPECT_EQ(keys->SaveTrailer().size(), 12u);
    std::vector<uint8_t> saveKey;
    EXPECT_TRUE(keys->DeriveSaveKey(&saveKey));
    EXPECT_EQ(saveKey.size(), 32u);
    EXPECT_NE(saveKey, key);
    EXPECT_EQ(keys->ServerTestKey(), "Rt6yUo2PaqSdFg8HjKlZxg==;");
    EXPECT_EQ(keys->ServerTestIv(), "Bn4mVc7XzLkJh5GfDsAq1A==;");
    EXPECT_EQ(keys->ServerTestData().size(), 428u);
}

class KeySettingsFileTest : public ::testing::Test {
protected:
    std::u16string Write(const std::string& text) {
        const std::filesystem::path path = m_folder.Path() / "keys.ini";
        TestSupport::WriteTextFile(path, text);
        return Platform::Os::Utf8ToUtf16(path.string());
    }
    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    }
    Platform::Archive::TestSupport::TempFolder m_folder;
};

TEST_F(KeySettingsFileTest, ReadsEverySetting) {
    KeySettings keys;
    std::string error;
    ASSERT_TRUE(keys.Load(Write(TestSupport::kTestKeysIni), &error)) << error;
    EXPECT_EQ(keys.ArchiveKeySeed(), -20240517);
    EXPECT_EQ(keys.ArchiveKeyText(), "tEsTkEy0123456789abcdefGHIJKLMNO");
    EXPECT_EQ(keys.CipherKeyBases()[2], "Zx1Cv2Bn3Mm4Ll5Kk6Jj7Hh8Gg9Ff0Dd1Ss2Aa3Qq4Ww5Ee6Rr7Tt8Yy9Uu0Ii1O");
    EXPECT_EQ(AsText(keys.ArchiveIv()), "Hq7sNb3wYk9fTu2M");

    // The archive key is the derivation over the archive settings.
    std::vector<uint8_t> expected;
    const std::string& text = keys.ArchiveKeyText();
    ASSERT_TRUE(DeriveCipherKey(&expected, -20240517, reinterpret_cast<const uint8_t*>(text.data()), 32,
                                keys.CipherKeyBases()));
    std::vector<uint8_t> key;
    ASSERT_TRUE(keys.DeriveArchiveKey(&key));
    EXPECT_EQ(key, expected);

    // The save-file key is the derivation over the save-file settings.
    EXPECT_EQ(AsText(keys.SaveIv()), "Wd4pLm8qRz2vKt6B");
    EXPECT_EQ(keys.SaveTrailer(), "TestTrailer1");
    const std::string saveText = "sAvEkEy0123456789abcdefGHIJKLMNO";
    ASSERT_TRUE(DeriveCipherKey(&expected, 7340021, reinterpret_cast<const uint8_t*>(saveText.data()), 32,
                                keys.CipherKeyBases()));
    ASSERT_TRUE(keys.DeriveSaveKey(&key));
    EXPECT_EQ(key, expected);

    // The server test values keep their "=" and ";".
    EXPECT_EQ(keys.ServerTestKey(), "dGVzdGtleXRlc3RrZXkxMg==;");
    EXPECT_EQ(keys.ServerTestIv(), "dGVzdGl2dGVzdGl2MTIzNA==;");
    EXPECT_EQ(keys.ServerTestData(), "VGVzdERhdGE=");
}

TEST_F(KeySettingsFileTest, RefusesMissingOrMalformedValuesWithoutShowingThem) {
    const std::string good = TestSupport::kTestKeysIni;
    struct Case {
        const char* name;
        std::string text;
        const char* namedKey;
        const char* hiddenValue;
    };
    const Case cases[] = {
        {"short archive IV", Replace(good, "IV=Hq7sNb3wYk9fTu2M", "IV=Hq7sNb3wYk9fTu2"), "IV", "Hq7sNb3wYk9fTu2"},
        {"long key text", Replace(good, "KeyText=tEsT", "KeyText=XtEsT"), "KeyText", "XtEsTkEy"},
        {"seed not a number", Replace(good, "KeySeed=-20240517", "KeySeed=12ab"), "KeySeed", "12ab"},
        {"seed out of range", Replace(good, "KeySeed=-20240517", "KeySeed=99999999999"), "KeySeed", "99999999999"},
        {"missing base", Replace(good, "Base1=", "Other="), "Base1", "mV7cX2zB9n"},
        {"non-ASCII key", Replace(good, "Key=Pz8r", "Key=\xc3\xa9z8"), "Key", "z8rTq2nWx5"},
        {"no file contents", "", "Base0", "Tq3ZkP9v"},
        {"short save trailer", Replace(good, "Trailer=TestTrailer1", "Trailer=TestTrailer"), "Trailer", "TestTrail"},
        {"no save IV", Replace(good, "IV=Wd4pLm8qRz2vKt6B", "XV=Wd4pLm8qRz2vKt6B"), "IV", "Wd4pLm8q"},
        {"save seed not a number", Replace(good, "KeySeed=7340021", "KeySeed=7x"), "KeySeed", "7x"},
        {"no server test key", Replace(good, "TestKey=", "OtherKey="), "TestKey", "dGVzdGtleXRl"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KeySettings keys;
        std::string error;
        EXPECT_FALSE(keys.Load(Write(test.text), &error));
        EXPECT_FALSE(keys.IsLoaded());
        EXPECT_NE(error.find(test.namedKey), std::string::npos) << error;
        EXPECT_EQ(error.find(test.hiddenValue), std::string::npos) << error;
        std::vector<uint8_t> key;
        EXPECT_FALSE(keys.DeriveArchiveKey(&key));
    }
}

TEST_F(KeySettingsFileTest, FailedLoadKeepsThePreviousSettings) {
    KeySettings keys;
    std::string error;
    ASSERT_TRUE(keys.Load(Write(TestSupport::kTestKeysIni), &error));
    EXPECT_FALSE(keys.Load(Platform::Os::Utf8ToUtf16((m_folder.Path() / "absent.ini").string()), &error));
    EXPECT_TRUE(keys.IsLoaded());
    EXPECT_EQ(keys.ArchiveKeySeed(), -20240517);
}

} // namespace
} // namespace Vantor::Velk
