#include "game/battle/BattleMusic.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/BattleSession.h"
#include "game/data/BgmSettings.h"
#include "game/data/CardDatabase.h"
#include "game/data/CreationMissionWorkspace.h"
#include "game/data/GameDataManager.h"
#include "game/data/SavePatch0Data.h"
#include "game/menu/storymap/StoryBoard.h"
#include "game/menu/widgets/ButtonGuideBar.h"
#include "game/menu/widgets/OnlineMenuCommon.h"
#include "game/resource/SoundManager.h"
#include "game/resource/UiButtonLatch.h"

namespace Vantor::Velk {

namespace {

constexpr std::array<int32_t, kBattleMusicFallbackCount> kFallbackCues = {
    98,  107, 80,  4,   97,  109, 110, 98,  107, 80,  4,   97,  81,  108, 96,  95,  94,  95,  144,
    142, 136, 145, 135, 141, 146, 148, 147, 159, 160, 153, 166, 176, 180, 174, 175, 184, 193, 194,
    195, 184, 184, 193, 193, 184, 19,  178, 169, 40,  43,  108, 110, 194, 55,  40,  40};

constexpr int32_t kCreatedMissionPlayMode = 2;
constexpr int32_t kStorySpecialMusicKind = 9;
constexpr int32_t kGuideItem = 2;
constexpr int32_t kGuideLayer = 0x10001;

// The slot to play of a default slot b: its partner when that is enabled, else b. *partnerChosen
// tells which.
int32_t ChooseSlot(const BattleMusicInputs& in, int32_t b, bool* partnerChosen) {
    const int32_t p = b >= 0 ? GetPairedEntryIndex(b) : -1;
    *partnerChosen = p >= 0 && IsBattleMusicSlotEnabled(in, p);
    return *partnerChosen ? p : b;
}

// Plays the player's music of the slot; true when it played (then the music may be held).
bool PlayAssigned(const BattleMusicInputs& in, BattleMusicOutput& out, int32_t b) {
    bool partnerChosen = false;
    const int32_t slot = ChooseSlot(in, b, &partnerChosen);
    if (out.PlayForScene(slot) < 0) {
        return false;
    }
    if (partnerChosen || (b >= 0 && IsBattleMusicSlotEnabled(in, b))) {
        out.HoldBgm();
    }
    return true;
}

class GameMusicOutput final : public BattleMusicOutput {
public:
    int32_t PlayForScene(int32_t slot) override {
        BgmSettings* settings = BgmSettings::GetInstance();
        return settings != nullptr ? settings->PlayForScene(slot, -1, -1) : -1;
    }
    void PlayBgm(int32_t cue) override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->PlayBgm(kBgmSheet, cue);
        }
    }
    void HoldBgm() override {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->SetBgmHeld(true);
        }
    }
};

} // namespace

int32_t GetBattleMusicFallbackCue(int32_t musicIndex) {
    return musicIndex >= 0 && musicIndex < kBattleMusicFallbackCount ? kFallbackCues[static_cast<size_t>(musicIndex)]
                                                                     : kFallbackCues[0];
}

int32_t GetBattleMusicLastRound(const BattleMusicInputs& in) {
    return in.playMode == kCreatedMissionPlayMode ? in.creationRoundCount : 5;
}

bool IsBattleMusicSlotEnabled(const BattleMusicInputs& in, int32_t slot) {
    if (slot == 9) {
        return in.creationBgmLock == 1;
    }
    if (slot == 10) {
        return in.creationBgmLock == 2;
    }
    return slot >= 0 && slot < static_cast<int32_t>(in.slotEnabled.size()) && in.slotEnabled[static_cast<size_t>(slot)];
}

int32_t GetBattleMainMusicSlot(const BattleMusicInputs& in) {
    switch (in.playMode) {
    case 2: return 10;
    case 0:
    case 3:
    case 6: return in.storyBattleKind == kStorySpecialMusicKind ? -1 : 6;
    case 1: return 4;
    case 4: return 8;
    default: return -1;
    }
}

int32_t GetBattleSecondMusicSlot(const BattleMusicInputs& in) {
    switch (in.playMode) {
    case 2: return 9;
    case 0:
    case 3:
    case 6: return in.storyBattleKind == kStorySpecialMusicKind ? -1 : 5;
    case 1: return 3;
    case 4: return 7;
    default: return -1;
    }
}

BattleMusicInputs ReadBattleMusicInputs() {
    BattleMusicInputs in;
    if (const GameDataManager* gameData = GameDataManager::GetInstance()) {
        in.playMode = gameData->GetPlayMode();
    }
    if (const BattleSession* session = BattleSession::GetInstance()) {
        in.missionId = session->GetOpponentId();
    }
    if (const CardDatabase* database = CardDatabase::GetInstance(); database != nullptr && in.missionId >= 0) {
        in.missionExists = database->FindMission(in.missionId) != nullptr;
        in.missionSeries = database->GetMissionSeries(in.missionId);
        in.missionField1c = database->GetMissionBattleKind(in.missionId);
        in.missionSideCues = {database->GetMissionSideCue(in.missionId, 0), database->GetMissionSideCue(in.missionId, 1)};
    }
    if (const BattleContext* context = GetBattleContext()) {
        in.battleKind = context->battleKind;
        in.peerBattle = context->peerBattle;
        if (context->manager) {
            in.round = context->manager->GetRound();
        }
    }
    in.creationRoundCount = GetCreationRoundCount();
    if (const CreationMissionWorkspace* workspace = CreationMissionWorkspace::GetInstance()) {
        in.creationBgmLock = workspace->GetBattleSetup().bgmLock;
    }
    if (const StoryProgress* story = StoryProgress::GetInstance()) {
        in.storyBattleKind = story->battleKind;
        in.storyMusic = {story->battleMusic[0], story->battleMusic[1]};
    }
    const BattleRootValues& root = GetBattleRootValues();
    in.teamBattle = root.BothPlayersHuman();
    in.teamRecordFlag = root.teamRecordFlag;
    in.musicIndex = root.musicIndex;
    if (const SavePatch0Data* patch = SavePatch0Data::GetInstance()) {
        for (size_t slot = 0; slot < in.slotEnabled.size(); ++slot) {
            in.slotEnabled[slot] = patch->GetEntryFlag(static_cast<int32_t>(slot));
        }
    }
    return in;
}

void PlayBattleBgm(const BattleMusicInputs& in, BattleMusicOutput& out) {
    if (PlayAssigned(in, out, GetBattleMainMusicSlot(in))) {
        return;
    }
    int32_t cue = 182;
    if (in.round == GetBattleMusicLastRound(in)) {
        cue = 106;
    } else if (in.missionSeries == 102 || in.missionSeries == 105) {
        cue = 100;
    } else if (in.battleKind == 0) {
        cue = 157;
    } else if (in.battleKind == 1) {
        cue = 179;
    } else if (in.missionExists) {
        if (in.missionField1c == 3 || in.missionField1c == 4) {
            cue = 192;
        } else if (in.missionField1c >= 9 && in.missionField1c <= 12) {
            cue = 104;
        }
    }
    out.PlayBgm(cue);
}

void PlayBattleSecondBgm(const BattleMusicInputs& in, BattleMusicOutput& out) {
    if (PlayAssigned(in, out, GetBattleSecondMusicSlot(in))) {
        return;
    }
    if (in.playMode == 0 || in.playMode == 3 || in.playMode == 6) {
        int32_t special = -1;
        if (in.storyBattleKind != kStorySpecialMusicKind) {
            special = in.missionId == 32006 ? 209 : in.missionId == 54010 ? 208 : -1;
        } else if (in.storyMusic[0] == 1) {
            special = in.storyMusic[1] == 3 ? 201 : 200;
        }
        if (special >= 0) {
            out.PlayBgm(special);
            out.HoldBgm();
        }
    }
    int32_t cue = 0;
    if (in.battleKind == 0) {
        cue = 153;
    } else if (in.battleKind == 1) {
        cue = 178;
    } else if (in.round == GetBattleMusicLastRound(in)) {
        cue = 105;
    } else if (in.missionField1c == 9 || in.missionField1c == 10) {
        cue = 103;
    } else if (in.teamBattle && in.teamRecordFlag == 1) {
        cue = 185;
    } else {
        cue = GetBattleMusicFallbackCue(in.musicIndex);
    }
    out.PlayBgm(cue);
}

void PlayBattleBgm() {
    GameMusicOutput out;
    PlayBattleBgm(ReadBattleMusicInputs(), out);
}

void PlayBattleSecondBgm() {
    GameMusicOutput out;
    PlayBattleSecondBgm(ReadBattleMusicInputs(), out);
}

int32_t GetBattleSideCue(const BattleMusicInputs& in, int32_t side) {
    const int32_t fallback = side == 0 ? 67 : 68;
    if (in.peerBattle != 0 || !in.missionExists || (side != 0 && side != 1)) {
        return fallback;
    }
    const int32_t cue = in.missionSideCues[static_cast<size_t>(side)];
    return cue > 0 ? cue : fallback;
}

int32_t GetBattleSideCue(int32_t side) {
    return GetBattleSideCue(ReadBattleMusicInputs(), side);
}

void SetUpBattleGuideBar() {
    Menu::ButtonGuideBar* bar = Menu::ButtonGuideBar::GetInstance();
    if (bar == nullptr) {
        return;
    }
    if (GuidedBattleFlag == 1) {
        bar->SetItem(kGuideItem, 12, 26, nullptr);
        bar->SetLayer(kGuideLayer, 0);
        bar->SetItemExtraFlag(kGuideItem, true);
        return;
    }
    const BattleManager* manager = GetBattleManager();
    if (manager != nullptr && manager->GetRelayMode() == 1) {
        bar->SetItem(kGuideItem, 13, 36, [] {
            Menu::OnlineMenuCommon* online = Menu::OnlineMenuCommon::GetInstance();
            if (online != nullptr && online->step == 0) {
                online->step = 1;
            }
        });
    }
    bar->SetLayer(kGuideLayer, 0);
}

} // namespace Vantor::Velk
