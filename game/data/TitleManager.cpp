#include "game/data/TitleManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "game/data/CardDatabase.h"
#include "game/data/CharacterProgress.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/GameDataManager.h"
#include "game/data/PlayDataFront.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveOnlineData.h"
#include "game/data/SaveTitreData.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/menu/widgets/SpriteSheetCache.h"
#include "game/network/api/OnlineBattleFlow.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/LayoutAnim.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <vector>

namespace Vantor::Velk {

namespace {

// Whether the story progress shows the chapter cleared (false without a story manager).
bool ChapterCleared(int32_t chapter) {
    const StoryProgress* progress = StoryProgress::GetInstance();
    return progress != nullptr && progress->IsChapterCleared(chapter);
}

constexpr int32_t kTitleRacesOfGroup16[8] = {0, 2, 4, 3, 1, 5, 6, 7};
constexpr int32_t kTitleRaceTitleOffsets[8] = {0, 4, 1, 3, 2, 5, 6, 7};
constexpr int32_t kTitleRaceCount = 8;
constexpr int32_t kTitleNoRank = 255;
constexpr int32_t kTitleGrowthComplete = 2;
// The growth entries of titles 108-135; title 124 (entry 102) also needs entry 232.
constexpr int32_t kTitleGrowthEntries[28] = {146, 165, 0,  9,   27,  17,  25, 23,  35,  288, 270, 287, 197, 235,
                                            31,  46,  102, 57, 296, 77,  76, 36, 96, 308, 116, 30,  214, 68};
constexpr int32_t kTitleWithSecondEntry = 124;
constexpr int32_t kTitleSecondEntry = 232;
constexpr int32_t kTitleNoticePriority = 65539;
constexpr int32_t kTitlePictureScene = 4;
constexpr int32_t kTitleBannerSheet = 7;
constexpr int32_t kTitleBannerLayout = 6;
constexpr int32_t kTitleNoticeSoundSheet = 11;

// The inclusive ranges of the title groups.
struct TitleRange {
    int32_t first;
    int32_t last;
};
constexpr TitleRange kTitleRanges[] = {{0, 0},     {1, 3},     {4, 5},     {6, 9},     {10, 12},   {13, 15},  {16, 23},
                                       {24, 31},   {32, 35},   {36, 39},   {40, 44},   {45, 48},   {49, 52},  {53, 56},
                                       {57, 68},   {69, 72},   {73, 76},   {77, 79},   {80, 82},   {83, 87},  {88, 88},
                                       {89, 91},   {92, 93},   {94, 95},   {96, 107},  {108, 135}, {136, 138}};

const TitleRange* FindTitleRange(int32_t titleId) {
    for (const TitleRange& range : kTitleRanges) {
        if (titleId >= range.first && titleId <= range.last) {
            return &range;
        }
    }
    return nullptr;
}

// The groups whose titles have a progress text.
bool TitleGroupHasText(int32_t first) {
    switch (first) {
    case 1:
    case 6:
    case 13:
    case 16:
    case 32:
    case 36:
    case 45:
    case 49:
    case 53:
    case 69:
    case 73:
    case 80:
    case 89:
    case 94:
    case 10:
        return true;
    default:
        return false;
    }
}

uint8_t TitleByte(const SaveTitreData& block, size_t at) {
    return block.Image().Get<uint8_t>(at);
}

uint16_t TitleWord(const SaveTitreData& block, size_t at) {
    return block.Image().Get<uint16_t>(at);
}

bool TitleBit(const SaveTitreData& block, size_t at, int32_t bit) {
    return bit >= 0 && bit < 32 && (block.Image().Get<uint32_t>(at) >> bit & 1) != 0;
}

void RaiseTitleByte(SaveTitreData& block, size_t at) {
    const uint8_t value = TitleByte(block, at);
    if (value < 255) {
        block.Image().Set<uint8_t>(at, static_cast<uint8_t>(value + 1));
        block.changed = true;
    }
}

void RaiseTitleWord(SaveTitreData& block, size_t at) {
    const uint16_t value = TitleWord(block, at);
    if (value < 0xFFFF) {
        block.Image().Set<uint16_t>(at, static_cast<uint16_t>(value + 1));
        block.changed = true;
    }
}

int32_t TitleOnlineCount(int32_t index) {
    const SaveOnlineData* online = SaveOnlineData::GetInstance();
    return online != nullptr ? online->GetTitleCount(index) : 0;
}

int32_t TitleCurrentRace() {
    return PlayerRecord::GetSlotRace(PlayDataFront::CurrentSlot());
}

// The value and goal of a title that has a goal test; false for titles without one here (the
// chapter, growth-entry and add-on titles are awarded by their own code). atMost: the value must not
// exceed the goal (best rank).
struct TitleGoal {
    int64_t value = 0;
    int32_t goal = 0;
    bool atMost = false;
};

bool FindTitleGoal(const SaveTitreData& block, int32_t title, bool forWonBattle, int32_t battleCount,
                   TitleGoal* out) {
    auto pick = [&](int32_t first, std::initializer_list<int32_t> goals, int64_t value) {
        out->value = value;
        out->goal = *(goals.begin() + (title - first));
        return true;
    };
    if (title >= 1 && title <= 3) {
        return pick(1, {1, 10, 50}, TitleByte(block, SaveTitreData::kWishes));
    }
    if (title >= 4 && title <= 5) {
        return pick(4, {5, 10}, battleCount);
    }
    if (title >= 6 && title <= 9) {
        return pick(6, {10, 50, 100, 500}, TitleWord(block, SaveTitreData::kScoreBonusA));
    }
    if (title >= 10 && title <= 12) {
        const CardDatabase* database = CardDatabase::GetInstance();
        const int32_t entries = database != nullptr ? database->GetGrowthCount() : 0;
        int64_t complete = 0;
        for (int32_t entry = 0; entry < entries; ++entry) {
            complete += CharacterProgress::GetLevelState(entry) == kTitleGrowthComplete ? 1 : 0;
        }
        return pick(10, {10, 50, 100}, complete);
    }
    if (title >= 40 && title <= 44) {
        return pick(40, {1, 1, 1, 1, 1}, ChapterCleared(title - 39));
    }
    if (title >= 108 && title <= 135) {
        const int32_t entry = kTitleGrowthEntries[title - 108];
        int64_t value = CharacterProgress::GetLevelState(entry) == kTitleGrowthComplete ? 1 : 0;
        if (title == kTitleWithSecondEntry) {
            value += CharacterProgress::GetLevelState(kTitleSecondEntry) == kTitleGrowthComplete ? 1 : 0;
            out->value = value;
            out->goal = 2;
            return true;
        }
        out->value = value;
        out->goal = 1;
        return true;
    }
    if (title >= 13 && title <= 15) {
        PlayDataFront* front = PlayDataFront::GetInstance();
        const int64_t registered = front != nullptr ? static_cast<int64_t>(front->GetRegisteredCardIds().size()) : 0;
        return pick(13, {100, 500, 1000}, registered);
    }
    if (title >= 16 && title <= 23) {
        const int32_t race = kTitleRacesOfGroup16[title - 16];
        out->value = TitleByte(block, SaveTitreData::kRaceBattles + static_cast<size_t>(race));
        out->goal = 100;
        return true;
    }
    if (title >= 32 && title <= 35) {
        const uint32_t bits = block.Image().Get<uint32_t>(SaveTitreData::kCompletionBits) & 0x7FFFFFFu;
        return pick(32, {1, 5, 10, 20}, static_cast<int64_t>(std::bitset<32>(bits).count()));
    }
    if (title >= 36 && title <= 39) {
        return pick(36, {10, 50, 100, 500}, TitleWord(block, SaveTitreData::kScoreBonusB));
    }
    if (title >= 45 && title <= 48) {
        return pick(45, {10, 50, 100, 300}, TitleWord(block, SaveTitreData::kScoreBonusC));
    }
    if (title >= 49 && title <= 52) {
        return pick(49, {1, 30, 50, 100}, TitleByte(block, SaveTitreData::kMissionPlays));
    }
    if (title >= 53 && title <= 56) {
        return pick(53, {1, 30, 50, 100}, TitleByte(block, SaveTitreData::kMissionBattles));
    }
    if (title >= 57 && title <= 68) {
        return pick(57, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                    TitleBit(block, SaveTitreData::kMissionClearBits, title - 57) ? 1 : 0);
    }
    if (title >= 69 && title <= 72) {
        return pick(69, {1, 30, 50, 100}, TitleByte(block, SaveTitreData::kSavedCards));
    }
    if (title >= 73 && title <= 76) {
        return pick(73, {1, 50, 200, 500}, TitleWord(block, SaveTitreData::kOnlineBattles));
    }
    if (title >= 77 && title <= 79) {
        return pick(77, {5, 10, 15}, TitleOnlineCount(0));
    }
    if (title >= 80 && title <= 82) {
        return pick(80, {10, 50, 100}, TitleByte(block, SaveTitreData::kOnlineResults));
    }
    if (title >= 83 && title <= 87) {
        return pick(83, {3, 6, 9, 12, 14}, TitleOnlineCount(1));
    }
    if (title >= 89 && title <= 91) {
        return pick(89, {1, 50, 100}, TitleByte(block, SaveTitreData::kTeamBonusBattles));
    }
    if (title >= 92 && title <= 93) {
        const int32_t rank = TitleByte(block, SaveTitreData::kBestRank);
        out->atMost = true;
        return pick(92, {100, 1}, rank == kTitleNoRank ? INT32_MAX : rank);
    }
    if (title >= 94 && title <= 95) {
        return forWonBattle ? pick(94, {4, 9}, TitleOnlineCount(2)) : pick(94, {5, 10}, TitleOnlineCount(2));
    }
    if (title >= 96 && title <= 107) {
        return pick(96, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                    TitleBit(block, SaveTitreData::kOnlineAchievementBits, title - 96) ? 1 : 0);
    }
    return false;
}

bool TitleGoalMet(const TitleGoal& goal) {
    return goal.atMost ? goal.value <= goal.goal : goal.value >= goal.goal;
}

} // namespace

TitleManager::TitleManager() {
    InstanceSlot<TitleManager>::SetInstance(this);
}

TitleManager::~TitleManager() {
    m_banner.Release();
    m_pictureSlot.Release();
    m_picture.Release();
    m_queue.clear();
    InstanceSlot<TitleManager>::ClearInstance(this);
}

TitleManager* TitleManager::GetInstance() {
    return InstanceSlot<TitleManager>::GetInstance();
}

bool TitleManager::IsOwned(int32_t titleId) const {
    const SaveTitreData* block = SaveTitreData::GetInstance();
    if (block == nullptr || titleId < 0 || titleId >= kTitleCount) {
        return false;
    }
    return TitleBit(*block, SaveTitreData::kOwnedTitles + static_cast<size_t>(titleId / 32) * 4, titleId % 32);
}

bool TitleManager::IsNew(int32_t titleId) const {
    const SaveTitreData* block = SaveTitreData::GetInstance();
    if (block == nullptr || titleId < 0 || titleId >= kTitleCount) {
        return false;
    }
    return TitleBit(*block, SaveTitreData::kNewTitles + static_cast<size_t>(titleId / 32) * 4, titleId % 32);
}

bool TitleManager::Award(int32_t titleId) {
    SaveTitreData* block = SaveTitreData::GetInstance();
    if (titleId < 0 || titleId >= kTitleCount) {
        LogPrint("GameData", "title %d does not exist; not awarded", titleId);
        return false;
    }
    if (block == nullptr || IsOwned(titleId)) {
        return false;
    }
    const uint32_t bit = 1u << (titleId % 32);
    for (size_t words : {SaveTitreData::kOwnedTitles, SaveTitreData::kNewTitles}) {
        const size_t at = words + static_cast<size_t>(titleId / 32) * 4;
        block->Image().Set<uint32_t>(at, block->Image().Get<uint32_t>(at) | bit);
    }
    block->changed = true;
    m_queue.push_back(titleId);
    return true;
}

bool TitleManager::TestGroupRange(int32_t first, int32_t last, bool forWonBattle) {
    const SaveTitreData* block = SaveTitreData::GetInstance();
    if (block == nullptr) {
        return false;
    }
    bool awarded = false;
    for (int32_t title = first; title <= last; ++title) {
        TitleGoal goal;
        if (IsOwned(title) || !FindTitleGoal(*block, title, forWonBattle, m_battleCount, &goal)) {
            continue;
        }
        if (TitleGoalMet(goal)) {
            awarded = Award(title) || awarded;
        }
    }
    return awarded;
}

bool TitleManager::TestGroup(int32_t titleId) {
    const TitleRange* range = FindTitleRange(titleId);
    return range != nullptr && TestGroupRange(range->first, range->last, false);
}

std::string TitleManager::GetProgressText(int32_t titleId) {
    const TitleRange* range = FindTitleRange(titleId);
    const SaveTitreData* block = SaveTitreData::GetInstance();
    if (range == nullptr || block == nullptr ||
        (!TitleGroupHasText(range->first) && !(range->first == 108 && titleId == kTitleWithSecondEntry))) {
        return std::string();
    }
    if (range->first == 16) {
        if (IsOwned(titleId)) {
            return std::string();
        }
        TestGroupRange(16, titleId - 1, false);
    }
    TitleGoal goal;
    if (!FindTitleGoal(*block, titleId, false, m_battleCount, &goal)) {
        return std::string();
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%3d/%d", static_cast<int32_t>(std::min<int64_t>(goal.value, goal.goal)),
                  goal.goal);
    return text;
}

void TitleManager::SaveTitles() {
    if (SaveDataManager* saves = SaveDataManager::GetInstance()) {
        saves->RequestSave(kSaveBit);
    }
}

void TitleManager::StartBattleCount() {
    m_counting = true;
    m_battleCount = 0;
}

void TitleManager::CountBattleBonus() {
    if (m_counting) {
        ++m_battleCount;
        TestGroupRange(4, 5, false);
    }
}

void TitleManager::OnBattleEnd(bool won) {
    SaveTitreData* block = SaveTitreData::GetInstance();
    if (!m_counting || block == nullptr) {
        return;
    }
    const int32_t race = TitleCurrentRace();
    if (race >= 0 && race < kTitleRaceCount) {
        RaiseTitleByte(*block, SaveTitreData::kRaceBattles + static_cast<size_t>(race));
        TestGroupRange(16, 23, false);
    } else {
        LogPrint("GameData", "titles: avatar race %d has no battle counter; not counted", race);
    }
    const GameDataManager* manager = GameDataManager::GetInstance();
    const int32_t mode = manager != nullptr ? manager->GetPlayMode() : 0;
    const int32_t subMode = manager != nullptr ? manager->GetSubMode() : 0;
    if (mode == static_cast<int32_t>(PlayMode::Creation) &&
        (manager->GetCreationBattleKind() == 2 || manager->GetCreationBattleKind() == 3)) {
        RaiseTitleByte(*block, SaveTitreData::kMissionBattles);
        TestGroupRange(53, 56, false);
    }
    const CreationMissionWorkspace* workspace = CreationMissionWorkspace::GetInstance();
    if (won && workspace != nullptr && workspace->missionClearKind != 0) {
        const int32_t number = workspace->missionClearNumber;
        if (number >= 0 && number < 32) {
            const uint32_t bits = block->Image().Get<uint32_t>(SaveTitreData::kMissionClearBits);
            block->Image().Set<uint32_t>(SaveTitreData::kMissionClearBits, bits | (1u << number));
            block->changed = true;
            TestGroupRange(57, 68, false);
        }
    }
    if (mode == static_cast<int32_t>(PlayMode::OnlineStadium)) {
        RaiseTitleWord(*block, SaveTitreData::kOnlineBattles);
        TestGroupRange(73, 76, false);
        if (subMode == static_cast<int32_t>(OnlineSubMode::DeckRandom)) {
            TestGroupRange(94, 95, won);
        }
    }
    TestGroupRange(80, 82, false);
    const OnlineBattleFlow* flow = OnlineBattleFlow::GetInstance();
    if (mode == static_cast<int32_t>(PlayMode::OnlineStadium) && subMode == static_cast<int32_t>(OnlineSubMode::Team) &&
        flow != nullptr && flow->bonusFlag) {
        RaiseTitleByte(*block, SaveTitreData::kTeamBonusBattles);
        TestGroupRange(89, 91, false);
    }
}

void TitleManager::CountWish() {
    if (SaveTitreData* block = SaveTitreData::GetInstance()) {
        RaiseTitleByte(*block, SaveTitreData::kWishes);
        TestGroupRange(1, 3, false);
        SaveTitles();
    }
}

void TitleManager::CountScoreBonusA() {
    SaveTitreData* block = SaveTitreData::GetInstance();
    if (m_counting && block != nullptr) {
        RaiseTitleWord(*block, SaveTitreData::kScoreBonusA);
        TestGroupRange(6, 9, false);
    }
}

void TitleManager::CountScoreBonusB() {
    SaveTitreData* block = SaveTitreData::GetInstance();
    const GameDataManager* manager = GameDataManager::GetInstance();
    if (m_counting && block != nullptr && manager != nullptr &&
        manager->GetPlayMode() == static_cast<int32_t>(PlayMode::MissionSelect)) {
        RaiseTitleWord(*block, SaveTitreData::kScoreBonusB);
        TestGroupRange(36, 39, false);
    }
}

void TitleManager::CountScoreBonusC() {
    SaveTitreData* block = SaveTitreData::GetInstance();
    if (m_counting && block != nullptr) {
        RaiseTitleWord(*block, SaveTitreData::kScoreBonusC);
        TestGroupRange(45, 48, false);
    }
}

void TitleManager::CountSavedCard() {
    if (SaveTitreData* block = SaveTitreData::GetInstance()) {
        RaiseTitleByte(*block, SaveTitreData::kSavedCards);
        if (TestGroupRange(69, 72, false)) {
            SaveTitles();
        }
    }
}

void TitleManager::CountMissionPlay() {
    if (SaveTitreData* block = SaveTitreData::GetInstance()) {
        RaiseTitleByte(*block, SaveTitreData::kMissionPlays);
        if (TestGroupRange(49, 52, false)) {
            SaveTitles();
        }
    }
}

void TitleManager::CountOnlineResult() {
    if (SaveTitreData* block = SaveTitreData::GetInstance()) {
        RaiseTitleByte(*block, SaveTitreData::kOnlineResults);
    }
}

void TitleManager::SetBestRank(int32_t rank) {
    SaveTitreData* block = SaveTitreData::GetInstance();
    if (block == nullptr) {
        return;
    }
    if (rank < 1 || rank >= kTitleNoRank) {
        LogPrint("GameData", "titles: online rank %d does not fit the best-rank field; not stored", rank);
        return;
    }
    if (rank < TitleByte(*block, SaveTitreData::kBestRank)) {
        block->Image().Set<uint8_t>(SaveTitreData::kBestRank, static_cast<uint8_t>(rank));
        block->changed = true;
        TestGroupRange(92, 93, false);
    }
}

void TitleManager::SetOnlineAchievement(int32_t bit) {
    SaveTitreData* block = SaveTitreData::GetInstance();
    if (block == nullptr || bit < 0 || bit >= 32) {
        return;
    }
    const uint32_t bits = block->Image().Get<uint32_t>(SaveTitreData::kOnlineAchievementBits);
    block->Image().Set<uint32_t>(SaveTitreData::kOnlineAchievementBits, bits | (1u << bit));
    block->changed = true;
    TestGroupRange(96, 107, false);
}

void TitleManager::TestOnlineCounts() {
    TestGroupRange(77, 79, false);
    TestGroupRange(83, 87, false);
}

void TitleManager::MarkCompletion(int32_t entry) {
    SaveTitreData* block = SaveTitreData::GetInstance();
    int32_t bit = -1;
    if (entry >= 1 && entry <= 22) {
        bit = entry;
    } else if (entry == 102) {
        bit = 23;
    } else if (entry == 105) {
        bit = 24;
    }
    if (block == nullptr || bit < 0) {
        return;
    }
    const uint32_t bits = block->Image().Get<uint32_t>(SaveTitreData::kCompletionBits);
    block->Image().Set<uint32_t>(SaveTitreData::kCompletionBits, bits | (1u << bit));
    block->changed = true;
    if (TestGroupRange(32, 35, false)) {
        SaveTitles();
    }
}

bool TitleManager::AwardRaceTitle() {
    const int32_t race = TitleCurrentRace();
    if (race < 0 || race >= kTitleRaceCount) {
        LogPrint("GameData", "titles: avatar race %d has no title", race);
        return false;
    }
    return Award(24 + kTitleRaceTitleOffsets[race]);
}

void TitleManager::Update() {
    if (m_queue.empty()) {
        return;
    }
    if (!m_bannerShown) {
        if (m_pictureSlot.IsBusy()) {
            return;
        }
        const Menu::SpriteSheetCache* sheets = Menu::SpriteSheetCache::GetInstance();
        if (!m_pictureRequested) {
            m_picture.Release();
            m_picture.Load(static_cast<uint32_t>(m_queue.front()));
            m_pictureRequested = true;
        }
        if (sheets != nullptr && !sheets->IsLoaded(m_picture.GetSheetHandle())) {
            return;
        }
        // A picture that failed (or has no cache) counts as loaded: the notice goes on without it.
        m_picture.AcquireTexture();
        m_picture.CreateAnim(m_pictureSlot, kTitlePictureScene, true);
        if (m_pictureSlot.handle != 0) {
            LayoutAnim::SetLayer(m_pictureSlot.handle, kTitleNoticePriority);
            m_pictureSlot.PlayFrom(0.0f);
        } else {
            LogPrint("GameData", "title %d: no picture; the notice shows without it", m_queue.front());
        }
        m_pictureRequested = false;
        m_banner.Create(0, kTitleBannerSheet, kTitleBannerLayout, 0, true);
        if (m_banner.handle != 0) {
            LayoutAnim::SetLayer(m_banner.handle, kTitleNoticePriority);
            m_banner.PlayFrom(0.0f);
        }
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->PlaySe(kTitleNoticeSoundSheet, 0, kPlayDuplicate);
        }
        m_bannerShown = true;
        return;
    }
    m_pictureSlot.Update();
    if (m_banner.handle != 0 && !m_banner.IsFinished()) {
        return;
    }
    m_banner.Release();
    m_bannerShown = false;
    m_queue.pop_front();
    m_pictureSlot.Release();
    m_picture.Release();
}

} // namespace Vantor::Velk
