#include "game/resource/DecryptArchiveEntry.h"

#include "game/resource/FileLoaderTestSupport.h"
#include "game/resource/KeySettings.h"

#include "platform/os/Text.h"
#include "tools/ArchivePacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

class DecryptArchiveEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path path = m_folder.Path() / "keys.ini";
        TestSupport::WriteTextFile(path, TestSupport::kTestKeysIni);
        std::string error;
        ASSERT_TRUE(m_keys.Load(Platform::Os::Utf8ToUtf16(path.string()), &error)) << error;
    }

    std::vector<uint8_t> Encipher(const std::string& text) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        std::string error;
        EXPECT_TRUE(::Velk::Tools::ArchivePacker::ApplyCipher(TestSupport::PackerKey(m_keys), bytes.data(),
                                                              bytes.size(), &error));
        return bytes;
    }

    Platform::Archive::TestSupport::TempFolder m_folder;
    KeySettings m_keys;
};

TEST_F(DecryptArchiveEntryTest, DeciphersInPlaceWithTheArchiveKeyAndIv) {
    for (const std::string& text : {std::string("x"), std::string("sixteen bytes!!!"),
                                    std::string(1000, 'q') + "tail that spans several counter blocks"}) {
        std::vector<uint8_t> bytes = Encipher(text);
        ASSERT_NE(std::string(bytes.begin(), bytes.end()), text);
        EXPECT_EQ(DecryptArchiveEntry(&m_keys, bytes.data(), bytes.size()), 0);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    }
}

TEST_F(DecryptArchiveEntryTest, LeavesDataBeginningWithTheMarkerAsItIs) {
    std::string text = "CRIL already plain";
    EXPECT_EQ(DecryptArchiveEntry(&m_keys, text.data(), text.size()), 0);
    EXPECT_EQ(text, "CRIL already plain");
    // Without settings the marker still wins.
    EXPECT_EQ(DecryptArchiveEntry(nullptr, text.data(), text.size()), 0);
    EXPECT_EQ(text, "CRIL already plain");
}

TEST_F(DecryptArchiveEntryTest, ShortDataIsDecipheredEvenIfItStartsLikeTheMarker) {
    // Fewer than four bytes never count as marked.
    std::vector<uint8_t> bytes = {'C', 'R', 'I'};
    const std::vector<uint8_t> original = bytes;
    EXPECT_EQ(DecryptArchiveEntry(&m_keys, bytes.data(), bytes.size()), 0);
    EXPECT_NE(bytes, original);
    // Enciphering is the same operation: applying it again gives the bytes back.
    EXPECT_EQ(DecryptArchiveEntry(&m_keys, bytes.data(), bytes.size()), 0);
    EXPECT_EQ(bytes, original);
}

TEST_F(DecryptArchiveEntryTest, FailsWithoutUsableSettings) {
    std::vector<uint8_t> bytes = Encipher("some enciphered text");
    const std::vector<uint8_t> original = bytes;
    EXPECT_EQ(DecryptArchiveEntry(nullptr, bytes.data(), bytes.size()), -1);
    KeySettings empty;
    EXPECT_EQ(DecryptArchiveEntry(&empty, bytes.data(), bytes.size()), -1);
    EXPECT_EQ(bytes, original);
}

} // namespace
} // namespace Vantor::Velk
