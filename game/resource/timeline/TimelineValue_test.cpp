#include "game/resource/timeline/TimelineValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace Vantor::Velk {
namespace {

TEST(TimelineValueTest, IntegerScanPrefixRulesAndSaturation) {
    struct Case {
        const char* text;
        int32_t value;
    };
    const Case cases[] = {
        {"12ab", 12},
        {"1.5", 1},
        {"a7", -1},
        {"", -1},
        {"  \t\n42", 42},
        {"+8", 8},
        {"-8", -8},
        {"-", -1},
        {"+", -1},
        {"- 3", -1},
        {"007", 7},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-2147483649", std::numeric_limits<int32_t>::min()},
        {"0x10", 0},
        {"1e3", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, ScanTimelineInt(c.text, -1)) << '"' << c.text << '"';
    }
    EXPECT_EQ(5, ScanTimelineInt("none", 5)); // the preset stays
}

TEST(TimelineValueTest, RealScanWithPointExponentAndSaturation) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"0.5", 0.5f},       {"  -2.25", -2.25f}, {"+3", 3.0f},      {".5", 0.5f},        {"5.", 5.0f},
        {"1e2", 100.0f},     {"1.5E-1x", 0.15f},  {"2e", 2.0f},      {"2e+", 2.0f},       {"7,5", 7.0f},
        {"abc", -1.0f},      {"", -1.0f},         {".", -1.0f},      {"-", -1.0f},        {"inf", -1.0f},
        {"nan", -1.0f},      {"0x1p3", 0.0f},     {"1e39", FLT_MAX}, {"-1e39", -FLT_MAX}, {"1e999999999999", FLT_MAX},
        {"1e-999999", 0.0f}, {"0.000", 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.value, ScanTimelineFloat(c.text, -1.0f)) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace Vantor::Velk
