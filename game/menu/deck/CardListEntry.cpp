#include "game/menu/deck/CardListEntry.h"

#include "game/data/PlayDataFront.h"
#include "game/menu/login/AvatarSlots.h"
#include "game/resource/HeroAvatar.h"

namespace Vantor::Velk::Menu {

void CardListEntry::ConstructForAvatar() {
    cardId = -1;
    const AvatarSlots* avatars = AvatarSlots::GetInstance();
    if (avatars == nullptr) {
        return;
    }
    const AvatarSlot* slot = avatars->GetSlot(PlayDataFront::CurrentSlot());
    if (slot == nullptr) {
        return;
    }
    cardId = GetAvatarCardId(slot->look.Race(), slot->look.Form(), 0);
}

} // namespace Vantor::Velk::Menu
