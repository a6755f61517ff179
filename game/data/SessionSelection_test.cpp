#include "game/data/SessionSelection.h"
#include "game/data/SideCardSelector.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(ResetSessionSelection, ClearsTheRecordAndCountsTheSerialOn) {
    SessionSelection& selection = SessionSelection::GetInstance();
    const uint32_t before = selection.serial;
    selection.deckId = 4;
    selection.battles = 3;
    EXPECT_EQ(ResetSessionSelection(), before + 1);
    EXPECT_EQ(selection.deckId, -1);
    EXPECT_EQ(selection.battles, 0);
    EXPECT_EQ(ResetSessionSelection(), before + 2);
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
