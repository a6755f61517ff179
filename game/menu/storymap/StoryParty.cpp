#include "game/menu/storymap/StoryParty.h"

#include "game/menu/storymap/StoryBoard.h"

namespace Vantor::Velk {

void StoryAvatar::Rebuild() {
    const StoryDataTables* tables = StoryDataTables::GetInstance();
    if (tables == nullptr || !tables->HasAvatarLvTable(id)) {
        return;
    }
}

void StoryParty::Reset() {
    avatars.clear();
    slots = {0, -1, -1};
    routeForced = 0;
    forcedSlots = {-1, -1, -1};
}

StoryAvatar* StoryParty::FindAvatar(int32_t id) {
    auto found = avatars.find(id);
    return found != avatars.end() ? &found->second : nullptr;
}

} // namespace Vantor::Velk
