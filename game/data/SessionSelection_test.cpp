#include "game/data/SessionSelection.h"
#include "game/data/SideCardSelector.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(PlayRecord, ResetOverwritesTheRecordAndRaisesThePlayNumber) {
    SessionSelection& record = SessionSelection::GetInstance();
    const uint32_t before = record.playNumber;
    record.deckCards[3] = 4;
    record.values[6] = 9;
    record.total = 3;
    record.entries[7] = {77, 5};
    record.extra = 2;
    record.tail[0] = 8;
    EXPECT_EQ(PlayRecord::Reset(), before + 1);
    EXPECT_EQ(record.playNumber, before + 1);
    for (int32_t card : record.deckCards) {
        EXPECT_EQ(card, -1);
    }
    for (int32_t value : record.values) {
        EXPECT_EQ(value, -1);
    }
    EXPECT_EQ(record.total, 0);
    EXPECT_EQ(record.entries[7].value, 0);
    EXPECT_EQ(record.entries[7].count, 0);
    EXPECT_EQ(record.extra, 0);
    for (int32_t value : record.tail) {
        EXPECT_EQ(value, -1);
    }
    EXPECT_EQ(PlayRecord::Reset(), before + 2);
}

TEST(SideCardSelector, ReadsTheCardIdOfTheSideInUse) {
    SideCardSelector& selector = SideCardSelector::GetInstance();
    selector.Reset();
    selector.Set(0, 11);
    selector.Set(1, 22);
    selector.Set(2, 33); // no such side
    EXPECT_EQ(ReadSideCardSelector(), 11);
    selector.Use(1);
    EXPECT_EQ(ReadSideCardSelector(), 22);
    selector.Use(-1);
    EXPECT_EQ(selector.Side(), 1);
    selector.Reset();
    EXPECT_EQ(ReadSideCardSelector(), 0);
}

} // namespace
} // namespace Vantor::Velk
