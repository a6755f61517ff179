#include "engine/core/CipherKey.h"

#include "engine/core/Heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor {
namespace {

// Four distinct 64-character base texts: character i of base b is '0' + (7i + 13b) mod 75.
CipherKeyBaseTable TestBases() {
    CipherKeyBaseTable bases;
    for (size_t b = 0; b < bases.size(); ++b) {
        for (size_t i = 0; i < 64; ++i) {
            bases[b].push_back(static_cast<char>(0x30 + (i * 7 + b * 13) % 75));
        }
    }
    return bases;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> Derive(int32_t seed, const std::vector<uint8_t>& mixing, const CipherKeyBaseTable& bases) {
    std::vector<uint8_t> key;
    EXPECT_TRUE(DeriveCipherKey(&key, seed, mixing.data(), static_cast<int32_t>(mixing.size()), bases));
    return key;
}

struct GoldenCase {
    const char* name;
    int32_t seed;
    std::vector<uint8_t> mixing;
    std::vector<uint8_t> key;
};

std::vector<uint8_t> Sequence(uint8_t first, size_t count) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<uint8_t>(first + i));
    }
    return bytes;
}

TEST(DeriveCipherKey, MatchesWorkedKeys) {
    // Worked by hand from the generator (state 0 steps to 0xF35F3C6E, then 0xD8F57116, ...): seed 0
    // picks base 2 and its first key byte is base 2's character 22.
    const std::vector<GoldenCase> cases = {
        {"32-byte mixing text, seed 0",
         0,
         Bytes("abcdefghijklmnopqrstuvwxyzABCDEF"),
         {0x4e, 0x6a, 0x30, 0x78, 0x34, 0x53, 0x42, 0x27, 0x4a, 0x32, 0x6d, 0x1f, 0x42, 0x61, 0x32, 0x58,
          0x18, 0x71, 0x4c, 0x57, 0x6a, 0x4e, 0x3a, 0x3a, 0x5f, 0x0a, 0x07, 0x12, 0x42, 0x5f, 0x37, 0x39}},
        {"5-byte mixing text, negative seed",
         -123456789,
         Bytes("xyz12"),
         {0x48, 0x18, 0x29, 0x7f, 0x28, 0x0d, 0x44, 0x64, 0x21, 0x22, 0x03, 0x06, 0x4e, 0x44, 0x00, 0x4a,
          0x28, 0x60, 0x34, 0x7a, 0x15, 0x06, 0x0c, 0x22, 0x7f, 0x0b, 0x7f, 0x22, 0x16, 0x0d, 0x4a, 0x42}},
        {"mixing text longer than the base",
         66660571,
         Sequence(1, 100),
         {0x60, 0x74, 0x00, 0x72, 0x74, 0x76, 0x10, 0x23, 0x41, 0x36, 0x23, 0x02, 0x0e, 0x41, 0x25, 0x5d,
          0x09, 0x4e, 0x69, 0x05, 0x05, 0x13, 0x51, 0x04, 0x60, 0x2c, 0x70, 0x28, 0x69, 0x69, 0x1a, 0x79}},
    };
    const CipherKeyBaseTable bases = TestBases();
    for (const GoldenCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Derive(test.seed, test.mixing, bases), test.key);
    }
}

TEST(DeriveCipherKey, FirstHalfOfBaseSurvivesDoubleMixing) {
    // With a 32-byte mixing text the first 32 base characters are mixed twice with the same byte, so a
    // key byte drawn from them is the base character itself; the second half is mixed once.
    const CipherKeyBaseTable bases = TestBases();
    const std::vector<uint8_t> mixing = Bytes("abcdefghijklmnopqrstuvwxyzABCDEF");
    const std::vector<uint8_t> key = Derive(0, mixing, bases);
    ASSERT_EQ(key.size(), kCipherKeyLength);
    // Seed 0 chooses base 2; its first draw is position 22 (first half), unchanged.
    EXPECT_EQ(key[0], static_cast<uint8_t>(bases[2][22]));
    // Changing only the mixing bytes changes the key (through the second half).
    std::vector<uint8_t> other = mixing;
    for (uint8_t& byte : other) {
        byte ^= 0x55;
    }
    EXPECT_NE(Derive(0, other, bases), key);
}

TEST(DeriveCipherKey, ReplacesPreviousContentsWithExactly32Bytes) {
    const CipherKeyBaseTable bases = TestBases();
    const std::vector<uint8_t> mixing = Bytes("0123456789abcdef0123456789abcdef");
    const std::vector<uint8_t> expected = Derive(7, mixing, bases);
    for (size_t before : {size_t{0}, size_t{5}, size_t{32}, size_t{100}}) {
        std::vector<uint8_t> key(before, 0xEE);
        ASSERT_TRUE(DeriveCipherKey(&key, 7, mixing.data(), 32, bases));
        EXPECT_EQ(key, expected) << "with " << before << " bytes before";
    }
}

TEST(DeriveCipherKey, SameInputsGiveSameKeyAndSeedsDiffer) {
    const CipherKeyBaseTable bases = TestBases();
    const std::vector<uint8_t> mixing = Bytes("0123456789abcdef0123456789abcdef");
    EXPECT_EQ(Derive(42, mixing, bases), Derive(42, mixing, bases));
    EXPECT_NE(Derive(42, mixing, bases), Derive(43, mixing, bases));
}

TEST(DeriveCipherKey, RefusesUnusableInputs) {
    const std::vector<uint8_t> mixing = Bytes("0123456789abcdef0123456789abcdef");
    CipherKeyBaseTable emptyBases;
    std::vector<uint8_t> key(32, 1);
    EXPECT_FALSE(DeriveCipherKey(&key, 0, mixing.data(), 32, emptyBases));
    EXPECT_TRUE(key.empty());

    const CipherKeyBaseTable bases = TestBases();
    key.assign(32, 1);
    EXPECT_FALSE(DeriveCipherKey(&key, 0, mixing.data(), 0, bases));
    EXPECT_TRUE(key.empty());
    EXPECT_FALSE(DeriveCipherKey(&key, 0, nullptr, 32, bases));
    EXPECT_FALSE(DeriveCipherKey(nullptr, 0, mixing.data(), 32, bases));
}

TEST(DeriveCipherKey, FailsWhenTheHeapIsExhausted) {
    const CipherKeyBaseTable bases = TestBases();
    const std::vector<uint8_t> mixing = Bytes("0123456789abcdef0123456789abcdef");
    std::vector<uint8_t> key;
    HeapFaults::FailNextAllocations(1);
    EXPECT_FALSE(DeriveCipherKey(&key, 0, mixing.data(), 32, bases));
    EXPECT_TRUE(key.empty());
    EXPECT_TRUE(DeriveCipherKey(&key, 0, mixing.data(), 32, bases));
}

} // namespace
} // namespace Vantor
