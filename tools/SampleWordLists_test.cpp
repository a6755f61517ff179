#include "tools/SampleWordLists.h"

#include "platform/os/OsHarness.h"
#include "platform/os/TempFolder.h"
#include "platform/os/Text.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Velk::Tools {
namespace {

const std::string kKey = "Mm3Nn4Oo5Pp6Qq7Rr8Ss9Tt0Uu1Vv2Ww";
const std::string kIv = "Hh1Ii2Jj3Kk4Ll5Mm6Nn7Oo8Pp9Qq0Rr";

class SampleWordListsTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::Os::Harness::SetModuleFileName(u""); }

    std::string ReadPlain() const {
        std::ifstream in(m_folder / "resource" / kSampleWordListPath, std::ios::binary);
        std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cipher;
        cipher.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(kKey.data()), 32,
                            reinterpret_cast<const CryptoPP::byte*>(kIv.data()), 16);
        std::string plain;
        CryptoPP::StringSource source(
            image, true, new CryptoPP::StreamTransformationFilter(cipher, new CryptoPP::StringSink(plain)));
        return plain;
    }

    Platform::Os::TestSupport::TempFolder m_temp{"velk-sample-wordlists"};
    const std::filesystem::path m_folder = m_temp.Path();
};

TEST_F(SampleWordListsTest, WritesInventedWordsForEveryColumn) {
    std::string error;
    ASSERT_TRUE(WriteSampleWordLists(m_folder / "resource", kKey, kIv, &error)) << error;
    const std::string plain = ReadPlain();
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.back(), '\n');
    const std::string firstLine = plain.substr(0, plain.find('\n'));
    EXPECT_EQ(std::count(firstLine.begin(), firstLine.end(), ','), 7);
}

TEST_F(SampleWordListsTest, ReadsTheKeySettingsBesideTheProgram) {
    {
        std::ofstream keys(m_folder / "keys.ini");
        keys << "[WordList]\nKey=" << kKey << "\nIV=" << kIv << "\n";
    }
    Platform::Os::Harness::SetModuleFileName(Platform::Os::Utf8ToUtf16((m_folder / "velk-sample-data").string()));
    std::string error;
    ASSERT_TRUE(WriteSampleWordLists(m_folder / "resource", &error)) << error;
    EXPECT_NE(ReadPlain().find("zorblax"), std::string::npos);

    std::filesystem::remove(m_folder / "keys.ini");
    EXPECT_FALSE(WriteSampleWordLists(m_folder / "resource", &error));
    EXPECT_NE(error.find("keys.ini"), std::string::npos);
}

} // namespace
} // namespace Velk::Tools
