#include "game/menu/deck/CardListEntry.h"

#include "game/data/SavePlayData.h"
#include "game/menu/login/AvatarSlots.h"
#include "game/resource/HeroAvatar.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(CardListEntry, TheAvatarEntryTakesTheCurrentAvatarsCard) {
    CardListEntry none;
    none.ConstructForAvatar();
    EXPECT_EQ(none.cardId, -1) << "no avatar data";

    AvatarSlots avatars;
    avatars.slots.resize(2);
    avatars.slots[1].look.race = 3;
    avatars.slots[1].look.form = 2;
    SavePlayData play;
    play.Image().Set<uint8_t>(SavePlayData::kSlotCount, 2);
    play.Image().Set<uint8_t>(SavePlayData::kCurrentSlot, 1);
    CardListEntry entry;
    entry.ConstructForAvatar();
    EXPECT_EQ(entry.cardId, GetAvatarCardId(3, 2, 0));
    EXPECT_EQ(entry.cardId, 111);
}

} // namespace
} // namespace Vantor::Velk::Menu
