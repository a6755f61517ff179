#include "engine/core/input/PadMapping.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

TEST(PadMappingTest, IdentityMapsEveryAxisAndButtonToItself) {
    const PadMapping identity = PadMapping::Identity();
    for (int32_t j = 0; j < kPadAxisCount; ++j) {
        const PadAxisMapping& axis = identity.axes[static_cast<size_t>(j)];
        EXPECT_EQ(axis.target, j);
        EXPECT_EQ(axis.offset, 0);
        EXPECT_EQ(axis.range, 32767);
        EXPECT_EQ(axis.deadZone, 0);
    }
    for (int32_t b = 0; b < kPadButtonBits; ++b) {
        EXPECT_EQ(identity.buttonMap[static_cast<size_t>(b)], b);
    }
}

TEST(PadMappingTest, RegistrySetReplacesFindAnswersNullWhenAbsentAndClearEmpties) {
    PadMappingRegistry registry;
    EXPECT_EQ(registry.Find("XInput Device"), nullptr);

    PadMapping first = PadMapping::Identity();
    first.axes[1].range = -32767;
    registry.Set("XInput Device", first);
    ASSERT_NE(registry.Find("XInput Device"), nullptr);
    EXPECT_EQ(registry.Find("XInput Device")->axes[1].range, -32767);

    PadMapping second = PadMapping::Identity();
    second.buttonMap[16] = 19;
    registry.Set("XInput Device", second);
    EXPECT_EQ(registry.Size(), 1u);
    EXPECT_TRUE(*registry.Find("XInput Device") == second);

    registry.Set("028E045E-0000-0000-0000-504944564944", first);
    EXPECT_EQ(registry.Size(), 2u);
    EXPECT_EQ(registry.Entries().begin()->first, "028E045E-0000-0000-0000-504944564944"); // byte-wise order

    registry.Clear();
    EXPECT_EQ(registry.Size(), 0u);
    EXPECT_EQ(registry.Find("XInput Device"), nullptr);
}

} // namespace
} // namespace Vantor
