#pragma once
// Shared by the tests of the file access: a working folder of its own with a key settings file,
// archives written by the packer, and the binder manager brought up over them.

#include "game/resource/CpkBinderManager.h"
#include "game/resource/KeySettings.h"

#include "platform/archive/ArchiveHarness.h"
#include "platform/archive/ArchiveTestSupport.h"
#include "platform/os/Text.h"
#include "tools/ArchivePacker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Vantor::Velk::TestSupport {

// Key settings of the tests: their own base texts, seed and key text; the IVs as this build ships them.
inline const char* const kTestKeysIni = R"([CipherKey]
Base0=Tq3ZkP9vXw2LmN8bRc5YhJ4dGf7sAe1uQo6iWy0tEr3nBv9xCz2MlK8jHg5FdS4a
Base1=mV7cX2zB9nL4kJ8hG3fD6sA1qW5eR0tY7uI2oP9aS4dF6gH1jK3lZ8xC5vB0nM7q
Base2=Zx1Cv2Bn3Mm4Ll5Kk6Jj7Hh8Gg9Ff0Dd1Ss2Aa3Qq4Ww5Ee6Rr7Tt8Yy9Uu0Ii1O
Base3=pL0oK9iJ8uH7yG6tF5rD4eS3wA2qZ1xC0vB9nM8mN7bV6cX5zL4kJ3hG2fD1sA0q
[Archive]
KeySeed=-20240517
KeyText=tEsTkEy0123456789abcdefGHIJKLMNO
IV=Hq7sNb3wYk9fTu2M
[WordList]
Key=Pz8rTq2nWx5vLk9bGh3mYc7dRs4jNf6a
IV=Kc5vHn8wQe2rTy6uMb9zXa3sLd7gPf4h
[SaveFile]
KeySeed=7340021
KeyText=sAvEkEy0123456789abcdefGHIJKLMNO
IV=Wd4pLm8qRz2vKt6B
Trailer=TestTrailer1
[ServerApi]
TestKey=dGVzdGtleXRlc3RrZXkxMg==;
TestIv=dGVzdGl2dGVzdGl2MTIzNA==;
TestData=VGVzdERhdGE=
)";

inline void WriteTextFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The packer's cipher settings for the given key settings.
inline ::Velk::Tools::ArchiveKey PackerKey(const KeySettings& keys) {
    ::Velk::Tools::ArchiveKey key;
    std::vector<uint8_t> derived;
    EXPECT_TRUE(keys.DeriveArchiveKey(&derived));
    EXPECT_EQ(derived.size(), key.key.size());
    std::copy(derived.begin(), derived.end(), key.key.begin());
    key.iv = keys.ArchiveIv();
    return key;
}

// Each test runs in a working folder "work" of its own temporary folder (so the archives' relative
// names resolve there), with the archive library's harness reset and the test key settings loaded.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Platform::Archive::Harness::Reset());
        m_previousFolder = std::filesystem::current_path();
        std::filesystem::create_directories(WorkFolder());
        std::filesystem::current_path(WorkFolder());
        const std::filesystem::path keysFile = m_folder.Path() / "keys.ini";
        WriteTextFile(keysFile, kTestKeysIni);
        std::string error;
        ASSERT_TRUE(m_keys.Load(Platform::Os::Utf8ToUtf16(keysFile.string()), &error)) << error;
    }

    void TearDown() override {
        m_manager.reset();
        Platform::Archive::Harness::Reset();
        std::filesystem::current_path(m_previousFolder);
    }

    std::filesystem::path WorkFolder() const { return m_folder.Path() / "work"; }

    // Writes the archive of table row `index` into the working folder.
    void WriteArchive(int32_t index, const std::vector<::Velk::Tools::PackEntry>& entries) {
        ::Velk::Tools::ArchivePacker packer;
        packer.SetKey(PackerKey(m_keys));
        for (const ::Velk::Tools::PackEntry& entry : entries) {
            packer.Add(entry);
        }
        std::string error;
        ASSERT_TRUE(packer.WriteFile(WorkFolder() / ArchiveTable[index].archiveFile, &error)) << error;
    }

    // Writes every archive of the table with one entry "probe.txt" holding the archive's index.
    void WriteEveryArchive() {
        for (int32_t index = 0; index < kArchiveCount; ++index) {
            WriteArchive(index, {{"probe.txt", Bytes("archive " + std::to_string(index)), false, ""}});
        }
    }

    // Makes the binder manager (using the test key settings) and initialises it.
    int32_t StartManager() {
        m_manager.reset(new CpkBinderManager());
        m_manager->SetKeySettings(&m_keys);
        return m_manager->Initialize();
    }

    void StopManager() { m_manager.reset(); }

    Platform::Archive::TestSupport::TempFolder m_folder;
    std::filesystem::path m_previousFolder;
    KeySettings m_keys;
    std::unique_ptr<CpkBinderManager> m_manager;
};

} // namespace Vantor::Velk::TestSupport
