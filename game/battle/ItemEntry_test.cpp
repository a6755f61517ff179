#include "game/battle/ItemEntry.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(ItemEntryTest, BuildClearsAndSetsKindAndId) {
    ItemEntry entry;
    entry.flags = 0xFFFFFFFF;
    entry.values.fill(0xAB);
    entry.Build(ItemKind::Badge, 77);
    EXPECT_EQ(entry.flags, 1u);
    EXPECT_EQ(entry.Kind(), ItemKind::Badge);
    EXPECT_EQ(entry.itemId, 77);
    for (uint8_t value : entry.values) {
        EXPECT_EQ(value, 0);
    }
}

TEST(ItemEntryTest, DefaultAppEntryIsAClearedAppOfTheId) {
    ItemEntry entry;
    entry.flags = 0x12345679;
    entry.values.fill(0xCD);
    MakeDefaultAppEntry(&entry, 41);
    EXPECT_EQ(entry.flags, 2u);
    EXPECT_EQ(entry.Kind(), ItemKind::App);
    EXPECT_EQ(entry.itemId, 41);
    for (uint8_t value : entry.values) {
        EXPECT_EQ(value, 0);
    }
    MakeDefaultAppEntry(nullptr, 41); // ignored
}

} // namespace
} // namespace Vantor::Velk
