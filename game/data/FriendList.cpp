#include "game/data/FriendList.h"

#include "platform/steam/Steam.h"

namespace Vantor::Velk {

void FriendList::Collect(std::vector<FriendEntry>* list, int32_t mode) {
    Platform::Steam::Friends* friends = Platform::Steam::GetFriends();
    if (friends == nullptr || list == nullptr) {
        return;
    }
    const int32_t count = friends->GetFriendCount(Platform::Steam::kFriendFlagImmediate);
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t id = friends->GetFriendByIndex(i, Platform::Steam::kFriendFlagImmediate);
        if (mode == kModeOnlinePlay && friends->GetFriendRichPresence(id, "play_mode") != "online_play") {
            continue;
        }
        list->push_back(FriendEntry{id, friends->GetFriendPersonaName(id)});
    }
}

} // namespace Vantor::Velk
