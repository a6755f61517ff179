#include "engine/graphics/DrawOrderCounter.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(DrawOrderCounter, StepsByFourAndSaturatesAt59UntilReset) {
    DrawOrderCounter::Reset();
    EXPECT_EQ(DrawOrderCounter::Advance(), 4);
    for (int i = 0; i < 13; ++i) {
        DrawOrderCounter::Advance();
    }
    EXPECT_EQ(DrawOrderCounter::Get(), 56);
    EXPECT_EQ(DrawOrderCounter::Advance(), 59) << "60 is past the limit";
    EXPECT_EQ(DrawOrderCounter::Advance(), 59);
    DrawOrderCounter::Reset();
    EXPECT_EQ(DrawOrderCounter::Get(), 0);
}

} // namespace
} // namespace Vantor
