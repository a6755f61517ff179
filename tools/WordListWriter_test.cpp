#include "tools/WordListWriter.h"

#include "platform/os/TempFolder.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Velk::Tools {
namespace {

const std::string kWordListKey = "Aa1Bb2Cc3Dd4Ee5Ff6Gg7Hh8Ii9Jj0Kk";
const std::string kWordListIv = "Zz9Yy8Xx7Ww6Vv5Uu4Tt3Ss2Rr1Qq0Pp";

std::string DecipherForTest(const std::vector<uint8_t>& image) {
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cipher;
    cipher.SetKeyWithIV(reinterpret_cast<const CryptoPP::byte*>(kWordListKey.data()), 32,
                        reinterpret_cast<const CryptoPP::byte*>(kWordListIv.data()), 16);
    std::string plain;
    CryptoPP::StringSource source(image.data(), image.size(), true,
                                  new CryptoPP::StreamTransformationFilter(cipher, new CryptoPP::StringSink(plain)));
    return plain;
}

TEST(WordListWriter, LinesOfCommaSeparatedColumns) {
    WordListWriter writer;
    writer.AddLine({"one", "deux", "tre"});
    writer.AddLine({"solo"});
    writer.AddLine({"", "vide"});
    std::string plain;
    std::string error;
    ASSERT_TRUE(writer.BuildPlainText(&plain, &error)) << error;
    EXPECT_EQ(plain, "one,deux,tre\nsolo\n,vide\n");
}

TEST(WordListWriter, WordsFillTheFirstFreeLineOfTheirColumn) {
    WordListWriter writer;
    writer.AddWord(WordListColumn::English, "a");
    writer.AddWord(WordListColumn::French, "b");
    writer.AddWord(WordListColumn::English, "c");
    writer.AddWord(WordListColumn::Italian, "d");
    std::string plain;
    ASSERT_TRUE(writer.BuildPlainText(&plain, nullptr));
    EXPECT_EQ(plain, "a,b,d\nc\n");
}

TEST(WordListWriter, RefusesCharactersTheFormatCannotCarry) {
    const std::string words[] = {"a,b", "a\"b", "a#b", "a/b", "a\nb", "a\rb", std::string("a\0b", 3)};
    for (const std::string& word : words) {
        WordListWriter writer;
        writer.AddLine({word});
        std::string plain;
        std::string error;
        EXPECT_FALSE(writer.BuildPlainText(&plain, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(WordListWriter, ImageIsAes256CbcWithPadding) {
    WordListWriter writer;
    writer.AddLine({"sixteen-letters!", "x"});
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(writer.Build(kWordListKey, kWordListIv, &image, &error)) << error;
    EXPECT_EQ(image.size() % 16, 0u);
    EXPECT_EQ(image.size(), 32u); // 19 bytes of text and 13 bytes of padding
    EXPECT_EQ(DecipherForTest(image), "sixteen-letters!,x\n");

    EXPECT_FALSE(WordListWriter::Encipher("x", "short", kWordListIv, &image, &error));
    EXPECT_FALSE(WordListWriter::Encipher("x", kWordListKey, "short", &image, &error));
}

TEST(WordListWriter, WritesTheFileWithItsFolders) {
    const Platform::Os::TestSupport::TempFolder temp("velk-wordlist-writer");
    const std::filesystem::path folder = temp.Path();
    WordListWriter writer;
    writer.AddLine({"abc"});
    std::string error;
    const std::filesystem::path file = folder / "mox7" / "steam" / "_.data";
    ASSERT_TRUE(writer.WriteFile(file, kWordListKey, kWordListIv, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(DecipherForTest(image), "abc\n");
}

} // namespace
} // namespace Velk::Tools
