#include "game/menu/storymap/StoryBoard.h"

#include <string>

namespace Vantor::Velk {

int32_t StoryResumeFlag = 0;

StoryBoardState& StoryBoardState::GetInstance() {
    static StoryBoardState state;
    return state;
}

StoryManager& StoryManager::GetInstance() {
    static StoryManager manager;
    return manager;
}

StoryProgress& StoryProgress::GetInstance() {
    static StoryProgress progress;
    return progress;
}

int32_t StoryProgress::Value(int32_t id) const {
    auto found = m_values.find(id);
    return found != m_values.end() ? found->second : 0;
}

StoryDataTables& StoryDataTables::GetInstance() {
    static StoryDataTables tables;
    return tables;
}

void StoryDataTables::Load(int32_t groups) {
    ++m_loads;
    m_loaded = true;
    m_groups = groups;
}

void StoryDataTables::Release() {
    m_loaded = false;
}

void StoryDataTables::Unload() {
    m_loaded = false;
    m_groups = 0;
}

void StoryDataTables::LoadAvatarLvTable(int32_t avatarId) {
    m_requestedLvTables.push_back("StoryAvaterLvTable_" + std::to_string(avatarId) + ".xml");
}

bool StoryDataTables::HasAvatarLvTable(int32_t avatarId) const {
    (void)avatarId;
    return false; // no level-table reader in this build: Load above holds no table rows
}

StoryBattleRecord& StoryBattleRecord::GetInstance() {
    static StoryBattleRecord record;
    return record;
}

TownDestination TownDestinationToMenuIndex(int32_t destination) {
    TownDestination out;
    switch (destination) {
    case 1:
        out.menuIndex = 8;
        out.resetDeck = true;
        break;
    case 2:
        out.menuIndex = 46;
        break;
    case 3:
        out.menuIndex = 33;
        break;
    case 4:
        out.menuIndex = 60;
        out.townEntry = 2;
        break;
    case 5:
        out.menuIndex = 60;
        out.townEntry = 3;
        break;
    case 6:
        out.menuIndex = 74;
        break;
    case 7:
        out.menuIndex = 32;
        out.toTitle = true;
        break;
    case 8:
        out.menuIndex = 67;
        break;
    case 9:
        out.menuIndex = 62;
        break;
    default:
        out.menuIndex = 61;
        break;
    }
    return out;
}

} // namespace Vantor::Velk
