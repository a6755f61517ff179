#include "engine/graphics/ControllerMappingDefaults.h"

#include "engine/core/input/PadDeviceBase.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {
namespace {

// A pad device with scripted controller slots that records every mapping it is handed.
class ScriptedPads : public PadDeviceBase {
public:
    struct Slot {
        int32_t state = 0; // 1 connected
        const char* name = nullptr;
    };
    struct Handed {
        int32_t index;
        std::optional<PadMapping> mapping; // empty when null was handed
    };

    int32_t GetMaxCount() const override { return static_cast<int32_t>(slots.size()); }
    int32_t GetEntryState(int32_t index) const override { return slots.at(static_cast<size_t>(index)).state; }
    const char* GetName(int32_t index) const override { return slots.at(static_cast<size_t>(index)).name; }
    void SetMapping(int32_t index, const PadMapping* mapping) override {
        handed.push_back({index, mapping ? std::optional<PadMapping>(*mapping) : std::nullopt});
    }

    std::vector<Slot> slots;
    std::vector<Handed> handed;
};

TEST(ControllerMappingTest, ResetFillsTheDefaults) {
    ControllerMapping mapping;
    for (auto& axis : mapping.axes) {
        axis = PadAxisMapping{9, 9, 9, 9};
    }
    mapping.buttonMap.fill(0x77);
    ResetControllerMapping(&mapping);
    for (int32_t i = 0; i < kPadAxisCount; ++i) {
        const PadAxisMapping& axis = mapping.axes[static_cast<size_t>(i)];
        EXPECT_EQ(axis.target, i);
        EXPECT_EQ(axis.offset, 0);
        EXPECT_EQ(axis.range, 32767);
        EXPECT_EQ(axis.deadZone, 0);
    }
    for (int32_t i = 0; i < kPadButtonBits; ++i) {
        EXPECT_EQ(mapping.buttonMap[static_cast<size_t>(i)], i);
    }
    EXPECT_TRUE(mapping == PadMapping::Identity());
    ResetControllerMapping(nullptr); // ignored
}

TEST(ControllerMappingTest, NewControllerGetsNoMappingFirstAndTheDefaultNext) {
    ScriptedPads pads;
    pads.slots = {{1, "Pad A"}};
    PadMappingRegistry table;

    AssignControllerMappings(pads, table);
    ASSERT_EQ(pads.handed.size(), 1u);
    EXPECT_EQ(pads.handed[0].index, 0);
    EXPECT_FALSE(pads.handed[0].mapping.has_value());
    ASSERT_NE(table.Find("Pad A"), nullptr);
    EXPECT_TRUE(*table.Find("Pad A") == PadMapping::Identity());

    AssignControllerMappings(pads, table);
    ASSERT_EQ(pads.handed.size(), 2u);
    ASSERT_TRUE(pads.handed[1].mapping.has_value());
    EXPECT_TRUE(*pads.handed[1].mapping == PadMapping::Identity());
    EXPECT_EQ(table.Size(), 1u);
}

TEST(ControllerMappingTest, KnownNamesGetTheirStoredMapping) {
    PadMapping custom = PadMapping::Identity();
    custom.buttonMap[0] = 5;
    custom.axes[1].deadZone = 4000;
    PadMappingRegistry table;
    table.Set("Known", custom);

    ScriptedPads pads;
    pads.slots = {{2, "Known"}, {1, "Known"}, {1, nullptr}, {0, "Never polled"}, {1, "Fresh"}};
    AssignControllerMappings(pads, table);

    // Only connected, named controllers are handled, in index order.
    ASSERT_EQ(pads.handed.size(), 2u);
    EXPECT_EQ(pads.handed[0].index, 1);
    ASSERT_TRUE(pads.handed[0].mapping.has_value());
    EXPECT_TRUE(*pads.handed[0].mapping == custom);
    EXPECT_EQ(pads.handed[1].index, 4);
    EXPECT_FALSE(pads.handed[1].mapping.has_value());
    EXPECT_NE(table.Find("Fresh"), nullptr);
    EXPECT_EQ(table.Find("Never polled"), nullptr);
    EXPECT_TRUE(*table.Find("Known") == custom); // an existing entry is never reset
}

} // namespace
} // namespace Vantor
