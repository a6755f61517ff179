#include "game/resource/DecodeUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk {
namespace {

TEST(DecodeUtf8Test, SequencesAndMalformedInput) {
    const struct {
        std::string bytes;
        int32_t codePoint;
        int32_t length; // -1: left unwritten
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE3\x81\x82", 0x3042, 3},
        {"\xEF\x94\x80", 0xF500, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC1\xBF", -1, -1},     // overlong two-byte lead
        {"\x80", -1, -1},         // continuation byte as lead
        {"\xF8\x80\x80\x80", -1, -1},
        {"\xE3\x41\x82", -1, -1}, // missing continuation
        {"\xE3\x81", -1, -1},     // cut at the end of the text
    };
    for (const auto& c : cases) {
        int32_t length = -1;
        EXPECT_EQ(c.codePoint, DecodeUtf8(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &length))
            << c.bytes;
        EXPECT_EQ(c.length, length) << c.bytes;
    }
}

} // namespace
} // namespace Vantor::Velk
