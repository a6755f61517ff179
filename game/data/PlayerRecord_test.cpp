#include "game/data/PlayerRecord.h"

#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// The first byte of an avatar slot's progress block in the arcade image.
constexpr size_t kPlayerRecordTestSlotBlock = 338 + 3172;

TEST(PlayerRecordTest, CollectibleFlagsAreTheCurrentSlotsFirstField) {
    EXPECT_FALSE(PlayerRecord::TestSlotFlag(0)) << "no arcade block";
    PlayerRecord::SetSlotFlag(0, true); // nothing to write

    SaveArcadeData arcade;
    SavePlayData play;
    play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 3);
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 2);
    const size_t block = kPlayerRecordTestSlotBlock + 2 * 460;
    arcade.Image().Set<uint8_t>(block, 0xC1); // bit 7 belongs to the next field

    const struct {
        int32_t k;
        bool owned;
    } cases[] = {{0, true}, {1, false}, {5, false}, {6, true}, {7, false}, {-1, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerRecord::TestSlotFlag(c.k), c.owned) << c.k;
    }
    PlayerRecord::SetSlotFlag(3, true);
    PlayerRecord::SetSlotFlag(0, false);
    PlayerRecord::SetSlotFlag(7, true);
    EXPECT_EQ(arcade.Image().Get<uint8_t>(block), 0x89);
    EXPECT_EQ(arcade.Image().Get<uint8_t>(kPlayerRecordTestSlotBlock), 0) << "other slots untouched";

    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 3); // not below the slot count: slot 0
    EXPECT_FALSE(PlayerRecord::TestSlotFlag(3));
    PlayerRecord::SetSlotFlag(6, true);
    EXPECT_EQ(arcade.Image().Get<uint8_t>(kPlayerRecordTestSlotBlock), 0x01);
}

} // namespace
} // namespace Vantor::Velk
