#include "game/data/SaveStoryData.h"

#include "engine/core/Log.h"
#include "game/menu/storymap/StoryBoard.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

// Offsets inside one story avatar record.
constexpr size_t kStoryAvatarId = 0;
constexpr size_t kStoryAvatarLevel = 1;
constexpr size_t kStoryAvatarExp = 4;
constexpr size_t kStoryAvatarLooks = 8;
constexpr size_t kStoryAvatarSpare = 9;
constexpr size_t kStoryAvatarHp = 10;
constexpr size_t kStoryAvatarPower = 12;
constexpr size_t kStoryAvatarGuard = 14;
constexpr size_t kStoryAvatarDeckIndex = 16;
constexpr size_t kStoryAvatarTechnique = 18;
constexpr size_t kStoryAvatarTechniques = 82;
constexpr size_t kStoryAvatarDecks = 594;
constexpr uint8_t kStoryEmptyAvatar = 255;

constexpr size_t kStoryFlagEntry = 4;
constexpr size_t kStoryGridEntry = 24;
constexpr size_t kStorySymbolEntry = 16;
constexpr size_t kStoryKeyedEntry = 8;
constexpr int32_t kStoryPassingScore1 = 50000;
constexpr int32_t kStoryPassingScore2 = 100000;

// Writes a flag map (16-bit ids, 8-bit values) into its table; slots past the map are written empty.
void StoreStoryFlags(SaveImage& image, size_t table, size_t count, const std::map<int32_t, uint8_t>& states) {
    auto it = states.begin();
    for (size_t i = 0; i < count; ++i) {
        const size_t at = table + i * kStoryFlagEntry;
        if (it != states.end()) {
            image.Set<int16_t>(at, static_cast<int16_t>(it->first));
            image.Set<uint8_t>(at + 2, it->second);
            ++it;
        } else {
            image.Set<int16_t>(at, -1);
            image.Set<uint8_t>(at + 2, 0);
        }
    }
}

void RestoreStoryFlags(const SaveImage& image, size_t table, size_t count, std::map<int32_t, uint8_t>* states) {
    states->clear();
    for (size_t i = 0; i < count; ++i) {
        const size_t at = table + i * kStoryFlagEntry;
        const int16_t key = image.Get<int16_t>(at);
        if (key >= 0) {
            (*states)[key] = image.Get<uint8_t>(at + 2);
        }
    }
}

} // namespace

SaveStoryData::SaveStoryData() {
    Reset();
}

void SaveStoryData::Serialize(uint8_t* destination) {
    std::memcpy(destination, m_image.Data(), kSize);
}

void SaveStoryData::Deserialize(const uint8_t* bytes, uint32_t length) {
    m_image.CopyIn(bytes, length);
    RestoreToStory();
}

void SaveStoryData::ResetAvatar(size_t index) {
    const size_t at = kAvatarTable + index * kAvatarSize;
    m_image.Fill(at, kAvatarSize, 0);
    m_image.Set<uint8_t>(at + kStoryAvatarId, kStoryEmptyAvatar);
}

void SaveStoryData::Reset() {
    m_image.Zero();
    m_image.Set<uint8_t>(0, kFormatVersion);
    for (size_t i = 0; i < kScenarioCount; ++i) {
        m_image.Set<int16_t>(kScenarioTable + i * kStoryFlagEntry, -1);
    }
    for (size_t i = 0; i < kRouteCount; ++i) {
        m_image.Set<int16_t>(kRouteTable + i * kStoryFlagEntry, -1);
    }
    for (size_t i = 0; i < kGridCount; ++i) {
        m_image.Set<int32_t>(kGridTable + i * kStoryGridEntry, -1);
    }
    for (size_t i = 0; i < kAvatarCount; ++i) {
        ResetAvatar(i);
    }
    m_image.Set<uint8_t>(kRoute1, kStoryEmptyAvatar);
    m_image.Set<uint8_t>(kRoute2, kStoryEmptyAvatar);
    for (size_t i = 0; i < kSymbolCount; ++i) {
        m_image.Set<int32_t>(kSymbolTable + i * kStorySymbolEntry, -1);
    }
    for (size_t i = 0; i < kTournamentCount; ++i) {
        m_image.Set<int32_t>(kTournamentTable + i * kStoryKeyedEntry, -1);
    }
    m_image.Set<int32_t>(kTournamentId, -1);
    for (size_t i = 0; i < 32; ++i) {
        m_image.Set<int32_t>(kRoundLists + i * 4, kNoRoundEntry);
    }
    m_image.Set<int32_t>(kPassingScore1, kStoryPassingScore1);
    m_image.Set<int32_t>(kPassingScore2, kStoryPassingScore2);
}

void SaveStoryData::StoreFromStory() {
    StoryManager* story = StoryManager::GetInstance();
    if (story == nullptr) {
        LogPrint("SaveData", "no story manager: the story block keeps its image");
        return;
    }
    StoryManager& manager = *story;
    const StoryProgress& progress = manager.progress;
    m_image.Set<uint8_t>(0, kFormatVersion);
    StoreStoryFlags(m_image, kScenarioTable, kScenarioCount, progress.scenarioStates);
    StoreStoryFlags(m_image, kRouteTable, kRouteCount, progress.routeStates);

    auto grid = progress.gridStates.begin();
    for (size_t i = 0; i < kGridCount; ++i) {
        const size_t at = kGridTable + i * kStoryGridEntry;
        m_image.Fill(at, kStoryGridEntry, 0);
        if (grid != progress.gridStates.end()) {
            m_image.Set<int32_t>(at, grid->first);
            m_image.Set<uint32_t>(at + 4, grid->second.flags);
            m_image.Set<uint32_t>(at + 8, grid->second.reserved);
            m_image.Set<int64_t>(at + 16, grid->second.turns);
            ++grid;
        } else {
            m_image.Set<int32_t>(at, -1);
        }
    }

    auto avatar = manager.party.avatars.begin();
    for (size_t i = 0; i < kAvatarCount; ++i) {
        ResetAvatar(i);
        if (avatar == manager.party.avatars.end()) {
            continue;
        }
        const StoryAvatar& live = avatar->second;
        const size_t at = kAvatarTable + i * kAvatarSize;
        m_image.Set<int8_t>(at + kStoryAvatarId, static_cast<int8_t>(avatar->first));
        m_image.Set<int8_t>(at + kStoryAvatarLevel, live.level);
        m_image.Set<int32_t>(at + kStoryAvatarExp, live.exp);
        m_image.Set<int8_t>(at + kStoryAvatarLooks, live.looks);
        m_image.Set<int8_t>(at + kStoryAvatarSpare, live.spare);
        m_image.Set<int16_t>(at + kStoryAvatarHp, live.hp);
        m_image.Set<int16_t>(at + kStoryAvatarPower, live.power);
        m_image.Set<int16_t>(at + kStoryAvatarGuard, live.guard);
        m_image.Set<int16_t>(at + kStoryAvatarDeckIndex, static_cast<int16_t>(live.deckIndex));
        m_image.SetText(at + kStoryAvatarTechnique, kAvatarTextSize, live.technique);
        for (size_t t = 0; t < kAvatarListLength && t < live.techniques.size(); ++t) {
            m_image.SetText(at + kStoryAvatarTechniques + t * kAvatarTextSize, kAvatarTextSize, live.techniques[t]);
        }
        for (size_t t = 0; t < kAvatarListLength && t < live.decks.size(); ++t) {
            m_image.SetText(at + kStoryAvatarDecks + t * kAvatarTextSize, kAvatarTextSize, live.decks[t]);
        }
        ++avatar;
    }
    m_image.Set<int8_t>(kRoute1, static_cast<int8_t>(manager.party.slots[1]));
    m_image.Set<int8_t>(kRoute2, static_cast<int8_t>(manager.party.slots[2]));

    auto symbol = progress.symbolStates.begin();
    for (size_t i = 0; i < kSymbolCount; ++i) {
        const size_t at = kSymbolTable + i * kStorySymbolEntry;
        m_image.Fill(at, kStorySymbolEntry, 0);
        if (symbol != progress.symbolStates.end()) {
            m_image.Set<int32_t>(at, symbol->first);
            m_image.Set<uint32_t>(at + 4, symbol->second.flags);
            m_image.Set<int64_t>(at + 8, symbol->second.turns);
            ++symbol;
        } else {
            m_image.Set<int32_t>(at, -1);
        }
    }

    auto result = progress.tournamentResults.begin();
    for (size_t i = 0; i < kTournamentCount; ++i) {
        const size_t at = kTournamentTable + i * kStoryKeyedEntry;
        if (result != progress.tournamentResults.end()) {
            m_image.Set<int32_t>(at, result->first);
            m_image.Set<int32_t>(at + 4, result->second);
            ++result;
        } else {
            m_image.Set<int32_t>(at, -1);
            m_image.Set<int32_t>(at + 4, 0);
        }
    }

    const StoryTournamentState& tournament = manager.tournament;
    m_image.Set<uint8_t>(kRunning, static_cast<uint8_t>(tournament.running));
    m_image.Set<int32_t>(kTournamentId, tournament.tournamentId);
    m_image.Set<uint8_t>(kMainPhase, static_cast<uint8_t>(tournament.mainPhase));
    m_image.Set<uint8_t>(kRound, static_cast<uint8_t>(tournament.round));
    m_image.Set<uint8_t>(kStage, static_cast<uint8_t>(tournament.stage));
    for (size_t i = 0; i < 4; ++i) {
        m_image.Set<int32_t>(kEntrantsA + i * 4, tournament.entrants[i]);
        m_image.Set<int32_t>(kEntrantsB + i * 4, tournament.entrants[i + 4]);
    }
    for (size_t i = 0; i < 8; ++i) {
        m_image.Set<uint8_t>(kEntrantKinds + i, tournament.entrantKinds[i]);
    }
    for (size_t list = 0; list < 4; ++list) {
        for (size_t i = 0; i < 8; ++i) {
            const std::vector<int32_t>& ids = tournament.rounds[list];
            m_image.Set<int32_t>(kRoundLists + (list * 8 + i) * 4, i < ids.size() ? ids[i] : kNoRoundEntry);
        }
    }
    m_image.Set<int32_t>(kPassingScore1, tournament.passingScore1);
    m_image.Set<int32_t>(kPassingScore2, tournament.passingScore2);
}

void SaveStoryData::RestoreToStory() {
    StoryManager* story = StoryManager::GetInstance();
    if (story == nullptr) {
        LogPrint("SaveData", "no story manager: the story block is not restored");
        return;
    }
    StoryManager& manager = *story;
    StoryProgress& progress = manager.progress;
    StoryDataTables* tables = StoryDataTables::GetInstance();

    RestoreStoryFlags(m_image, kScenarioTable, kScenarioCount, &progress.scenarioStates);
    RestoreStoryFlags(m_image, kRouteTable, kRouteCount, &progress.routeStates);
    progress.gridStates.clear();
    for (size_t i = 0; i < kGridCount; ++i) {
        const size_t at = kGridTable + i * kStoryGridEntry;
        const int32_t key = m_image.Get<int32_t>(at);
        if (key >= 0) {
            progress.gridStates[key] =
                GridState{m_image.Get<uint32_t>(at + 4), m_image.Get<uint32_t>(at + 8), m_image.Get<int64_t>(at + 16)};
        }
    }

    if (tables != nullptr) {
        tables->Load(128 | 256 | 512 | 0x10000);
    }
    manager.party.avatars.clear();
    for (size_t i = 0; i < kAvatarCount; ++i) {
        const size_t at = kAvatarTable + i * kAvatarSize;
        const int8_t id = m_image.Get<int8_t>(at + kStoryAvatarId);
        if (id < 0) {
            continue;
        }
        StoryAvatar& avatar = manager.party.avatars[id];
        avatar.id = id;
        avatar.level = m_image.Get<int8_t>(at + kStoryAvatarLevel);
        avatar.exp = m_image.Get<int32_t>(at + kStoryAvatarExp);
        avatar.looks = m_image.Get<int8_t>(at + kStoryAvatarLooks);
        avatar.spare = m_image.Get<int8_t>(at + kStoryAvatarSpare);
        avatar.hp = m_image.Get<int16_t>(at + kStoryAvatarHp);
        avatar.power = m_image.Get<int16_t>(at + kStoryAvatarPower);
        avatar.guard = m_image.Get<int16_t>(at + kStoryAvatarGuard);
        for (size_t t = 0; t < kAvatarListLength; ++t) {
            std::string technique = m_image.GetText(at + kStoryAvatarTechniques + t * kAvatarTextSize, kAvatarTextSize);
            if (!technique.empty()) {
                avatar.techniques.push_back(std::move(technique));
            }
            std::string deck = m_image.GetText(at + kStoryAvatarDecks + t * kAvatarTextSize, kAvatarTextSize);
            if (!deck.empty()) {
                avatar.decks.push_back(std::move(deck));
            }
        }
        if (tables != nullptr) {
            tables->LoadAvatarLvTable(id);
        }
        avatar.Rebuild();
        avatar.technique = m_image.GetText(at + kStoryAvatarTechnique, kAvatarTextSize);
        avatar.deckIndex = m_image.Get<int16_t>(at + kStoryAvatarDeckIndex);
        avatar.Rebuild();
    }
    manager.party.slots[1] = m_image.Get<int8_t>(kRoute1);
    manager.party.slots[2] = m_image.Get<int8_t>(kRoute2);

    progress.symbolStates.clear();
    for (size_t i = 0; i < kSymbolCount; ++i) {
        const size_t at = kSymbolTable + i * kStorySymbolEntry;
        const int32_t key = m_image.Get<int32_t>(at);
        if (key >= 0) {
            progress.symbolStates[key] =
                SymbolState{m_image.Get<uint32_t>(at + 4), static_cast<int32_t>(m_image.Get<int64_t>(at + 8))};
        }
    }
    progress.tournamentResults.clear();
    for (size_t i = 0; i < kTournamentCount; ++i) {
        const size_t at = kTournamentTable + i * kStoryKeyedEntry;
        const int32_t key = m_image.Get<int32_t>(at);
        if (key >= 0) {
            progress.tournamentResults[key] = static_cast<uint8_t>(m_image.Get<int32_t>(at + 4));
        }
    }

    StoryTournamentState& tournament = manager.tournament;
    tournament.running = m_image.Get<uint8_t>(kRunning);
    tournament.tournamentId = m_image.Get<int32_t>(kTournamentId);
    tournament.mainPhase = m_image.Get<uint8_t>(kMainPhase);
    tournament.round = m_image.Get<uint8_t>(kRound);
    tournament.stage = m_image.Get<uint8_t>(kStage);
    for (size_t i = 0; i < 4; ++i) {
        tournament.entrants[i] = m_image.Get<int32_t>(kEntrantsA + i * 4);
        tournament.entrants[i + 4] = m_image.Get<int32_t>(kEntrantsB + i * 4);
    }
    for (size_t i = 0; i < 8; ++i) {
        tournament.entrantKinds[i] = m_image.Get<uint8_t>(kEntrantKinds + i);
    }
    for (size_t list = 0; list < 4; ++list) {
        tournament.rounds[list].clear();
        for (size_t i = 0; i < 8; ++i) {
            const int32_t id = m_image.Get<int32_t>(kRoundLists + (list * 8 + i) * 4);
            if (id != kNoRoundEntry) {
                tournament.rounds[list].push_back(id);
            }
        }
    }
    tournament.passingScore1 = m_image.Get<int32_t>(kPassingScore1);
    tournament.passingScore2 = m_image.Get<int32_t>(kPassingScore2);
    if (tables != nullptr) {
        tables->Unload();
    }
}

} // namespace Vantor::Velk
