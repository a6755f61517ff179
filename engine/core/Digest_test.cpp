#include "engine/core/Digest.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Vantor {
namespace {

std::string DigestHex(const std::vector<DigestPiece>& pieces) {
    uint8_t digest[16];
    EXPECT_EQ(0, Md5OfPieces(pieces.data(), static_cast<int32_t>(pieces.size()), digest));
    std::string hex;
    char byte[3];
    for (uint8_t value : digest) {
        std::snprintf(byte, sizeof(byte), "%02x", value);
        hex += byte;
    }
    return hex;
}

std::vector<uint8_t> PatternBytes(size_t length) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>((i * 7 + 3) & 0xFF);
    }
    return bytes;
}

TEST(DigestTest, OnePieceGivesTheRfc1321Digests) {
    struct Case {
        std::string text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.digest, DigestHex({DigestPiece{c.text.data(), c.text.size()}})) << c.text;
    }
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", DigestHex({}));
}

TEST(DigestTest, SplittingTheMessageIntoPiecesKeepsTheDigest) {
    // Lengths around the padding edges: 55 fits the length behind the 0x80 byte, 56 needs a
    // second block, 64 is one whole block.
    struct Case {
        size_t length;
        const char* digest;
    };
    const Case cases[] = {{55, "52c0e574e1198de5fe3f8f11440dcb1b"},
                          {56, "46c9907fc908ee68b1e7b8e71286a518"},
                          {64, "7160b8fb5e9e4023d549c3971fbaeead"},
                          {300, "3ea74b65673e1390b90da3e462c02f9f"}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = PatternBytes(c.length);
        EXPECT_EQ(c.digest, DigestHex({DigestPiece{bytes.data(), bytes.size()}})) << c.length;
        // Splits with pieces of length 0, of one byte and across block borders.
        const std::vector<std::vector<size_t>> splits = {
            {0, c.length}, {1, c.length - 1}, {c.length / 2, 0, c.length - c.length / 2}, {}};
        for (const std::vector<size_t>& given : splits) {
            std::vector<size_t> lengths = given;
            if (lengths.empty()) {
                lengths.assign(c.length, 1); // one piece per byte
            }
            std::vector<DigestPiece> pieces;
            size_t at = 0;
            for (size_t length : lengths) {
                pieces.push_back(DigestPiece{length != 0 ? bytes.data() + at : nullptr, length});
                at += length;
            }
            ASSERT_EQ(c.length, at);
            EXPECT_EQ(c.digest, DigestHex(pieces)) << c.length << " in " << pieces.size() << " pieces";
        }
    }
}

TEST(DigestTest, WithoutWorkingMemoryNothingIsWritten) {
    const std::string text = "abc";
    const DigestPiece piece{text.data(), text.size()};
    uint8_t digest[16];
    std::fill(std::begin(digest), std::end(digest), 0x5A);
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(-6, Md5OfPieces(&piece, 1, digest));
    for (uint8_t byte : digest) {
        EXPECT_EQ(0x5A, byte);
    }
    const DigestPiece broken{nullptr, 4};
    EXPECT_EQ(-3, Md5OfPieces(&broken, 1, digest));
    EXPECT_EQ(-3, Md5OfPieces(&piece, 1, nullptr));
    EXPECT_EQ(0x5A, digest[0]);
}

TEST(DigestTest, HashKey16RotatesTheFirstHalfBeforeTheXor) {
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) {
        key[i] = static_cast<uint8_t>(i + 1);
    }
    EXPECT_EQ(0x9a546db6601fa107ull, HashKey16(key));
    uint8_t swapped[16];
    std::copy(key + 8, key + 16, swapped);
    std::copy(key, key + 8, swapped + 8);
    EXPECT_NE(HashKey16(key), HashKey16(swapped));
    const uint8_t zeros[16] = {};
    EXPECT_NE(0u, HashKey16(zeros));
}

} // namespace
} // namespace Vantor
