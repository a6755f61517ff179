#include "game/menu/storymap/StoryBoard.h"

#include "engine/core/InstanceSlot.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <string>

namespace Vantor::Velk {

int32_t StoryResumeFlag = 0;

StoryBoardState& StoryBoardState::GetInstance() {
    static StoryBoardState state;
    return state;
}

StoryManager::StoryManager() {
    InstanceSlot<StoryManager>::SetInstance(this);
}

StoryManager::~StoryManager() {
    InstanceSlot<StoryManager>::ClearInstance(this);
}

StoryManager* StoryManager::GetInstance() {
    return InstanceSlot<StoryManager>::GetInstance();
}

int32_t StoryManager::AreScenariosCleared(const std::vector<int32_t>& scenarioIds) {
    if (scenarioIds.empty()) {
        return 1;
    }
    if (StoryManager::GetInstance() == nullptr) {
        return 0;
    }
    const StoryProgress& progress = StoryManager::GetInstance()->progress;
    for (int32_t id : scenarioIds) {
        auto found = progress.scenarioStates.find(id);
        if (found == progress.scenarioStates.end() || found->second != 1) {
            return 0;
        }
    }
    return 1;
}

std::vector<int32_t> ParseIdList(const std::string& text) {
    std::vector<int32_t> ids;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string item = text.substr(start, end - start);
        char* parsedEnd = nullptr;
        errno = 0;
        const long value = std::strtol(item.c_str(), &parsedEnd, 10);
        while (parsedEnd != nullptr && *parsedEnd == ' ') {
            ++parsedEnd;
        }
        if (parsedEnd != item.c_str() && parsedEnd != nullptr && *parsedEnd == '\0' && errno == 0 &&
            value >= INT32_MIN && value <= INT32_MAX) {
            ids.push_back(static_cast<int32_t>(value));
        }
        start = end + 1;
    }
    return ids;
}

StoryProgress* StoryProgress::GetInstance() {
    return StoryManager::GetInstance() != nullptr ? &StoryManager::GetInstance()->progress : nullptr;
}

int32_t StoryProgress::Value(int32_t id) const {
    auto found = m_values.find(id);
    return found != m_values.end() ? found->second : 0;
}

StoryDataTables::StoryDataTables() {
    InstanceSlot<StoryDataTables>::SetInstance(this);
}

StoryDataTables::~StoryDataTables() {
    InstanceSlot<StoryDataTables>::ClearInstance(this);
}

StoryDataTables* StoryDataTables::GetInstance() {
    return InstanceSlot<StoryDataTables>::GetInstance();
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
