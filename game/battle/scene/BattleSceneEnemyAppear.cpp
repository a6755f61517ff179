#include "game/battle/scene/BattleSceneEnemyAppear.h"

#include "engine/core/Log.h"
#include "game/battle/BattleChara.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleMusic.h"
#include "game/battle/BattleSession.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/EffectPlate.h"
#include "game/battle/scene/BattleSceneCommon.h"
#include "game/battle/scene/BattleSceneStart.h"
#include "game/data/GameDataManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/SoundManager.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/layout/CommonButtonPrompt.h"
#include "game/resource/layout/FrameTime.h"
#include "game/resource/layout/GameInput.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr int32_t kMaxShown = 999999;
constexpr int32_t kStartCueSheet = 21;
constexpr const char* kStartCueSheetPath = "resource/sound/btl/CueSheet_BBBTL_START";
constexpr int32_t kFirstStoryBattle = 21001;
constexpr int32_t kMissionPlayMode = 2;
constexpr uint64_t kSkipButtons = 0x1000000000000001ull;
constexpr int32_t kBossPlateSlot = 8;
constexpr int32_t kBossPlateValue = 4;
constexpr int32_t kBossPlateScene = 25;

const BattleSceneEnemyAppear::Timing kTimings[4] = {
    {258, 90, 363, 150, 513, 180},
    {535, 90, 785, 150, 940, 180},
    {440, 90, 550, 150, 700, 180},
    {700, 90, 890, 150, 1050, 180},
};

bool IsSpecialKind(int32_t kind) {
    return kind == 3 || kind == 4;
}

bool IsBossKind(int32_t kind) {
    return kind == BattleChara::kSpecialGiant || kind == BattleChara::kSpecialWishWyrm;
}

int32_t WholeFrames(const FormPlayer* player, bool length, int32_t form = 0) {
    if (player == nullptr) {
        return 0;
    }
    FrameTime value;
    if (length) {
        player->GetLength(value, form);
    } else {
        player->GetFrame(value, form);
    }
    return static_cast<int32_t>(value.frames);
}

std::unique_ptr<FormPlayer> LoadForm(const std::string& path) {
    auto player = std::make_unique<FormPlayer>();
    std::string label;
    if (player->Load(label, path, 0) != 1) {
        LogPrint("battle", "BattleSceneEnemyAppear: form \"%s\" could not be added", path.c_str());
        return nullptr;
    }
    player->Rebind();
    return player;
}

LayoutAnimHandle CreateHidden(int32_t sheet, int32_t file, int32_t scene, int32_t value) {
    LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    if (layouts == nullptr) {
        return 0;
    }
    const LayoutAnimHandle handle = layouts->Create(0, sheet, file, scene);
    LayoutAnim::SetPatternFrame(handle, static_cast<float>(value));
    LayoutAnim::SetVisible(handle, false);
    return handle;
}

bool IsLiveBattle(const BattleSession* session) {
    if (session == nullptr || session->GetBattleId() < 0) {
        return false;
    }
    return IsLiveBattleKind(session->GetBattleKind());
}

} // namespace

const BattleSceneEnemyAppear::Timing& BattleSceneEnemyAppear::TimingOf(int32_t entryKind) {
    return kTimings[std::clamp(entryKind, 0, 3)];
}

std::string BattleSceneEnemyAppear::EndFormPath(int32_t bossKind, bool special, int32_t n) {
    if (bossKind == BattleChara::kSpecialGiant) {
        return "resource/form/scene/battle/demo/boss/boss_01/boss_01_entry.xml";
    }
    if (bossKind == BattleChara::kSpecialWishWyrm) {
        return "resource/form/scene/battle/demo/boss/boss_02/boss_02_entry.xml";
    }
    const char* side = n % 2 != 0 ? "ki" : "gu";
    return std::string(kFormFolder) + "etc_cmn_entry_end_" + side + (special ? "_b" : "") + "_0.xml";
}

int32_t BattleSceneEnemyAppear::UnitPlateScene(int32_t i, int32_t parity, bool picture) {
    const bool odd = parity % 2 != 0;
    return i + (odd ? 10 : 2) + (picture ? 1 : 0);
}

int32_t BattleSceneEnemyAppear::OpponentSizeIndex(int32_t number) {
    return number <= 100 ? 0 : number <= 1000 ? 1 : 2;
}

std::vector<int32_t> BattleSceneEnemyAppear::OpponentDigits(int32_t number) {
    int32_t value = std::clamp(number, 0, kMaxShown);
    std::vector<int32_t> digits;
    do {
        digits.insert(digits.begin(), value % 10);
        value /= 10;
    } while (value > 0);
    return digits;
}

int32_t BattleSceneEnemyAppear::EntryBgmCue(bool live, int32_t bossNumber, int32_t level) {
    if (live) {
        return 99;
    }
    if (bossNumber == 0) {
        return 152;
    }
    if (bossNumber == 1) {
        return 177;
    }
    if (level == 3 || level == 4) {
        return 191;
    }
    if (level >= 9 && level <= 12) {
        return 102;
    }
    return 183;
}

int32_t BattleSceneEnemyAppear::EntryVoiceCue(int32_t side, int32_t battleCue, bool network) {
    if (battleCue > 0 && !network) {
        return battleCue;
    }
    return side == 0 ? 67 : 68;
}

BattleSceneEnemyAppear::BattleSceneEnemyAppear() : BattleScene("BattleSceneEnemyAppear") {}

BattleSceneEnemyAppear::~BattleSceneEnemyAppear() {
    if (!m_finished) {
        OnTerminate(nullptr);
    }
    for (LayoutAnimHandle& banner : m_banners) {
        LayoutAnim::Release(&banner);
    }
    for (LayoutAnimHandle& anim : m_unitAnims) {
        LayoutAnim::Release(&anim);
    }
    if (BattleManager* manager = GetBattleManager()) {
        manager->SetAbilityCinematicMode(0);
    }
}

void BattleSceneEnemyAppear::OnTerminate(BattleScene* /*successor*/) {
    m_finished = true;
    if (BattleManager* manager = GetBattleManager()) {
        for (int32_t side = 0; side < 2; ++side) {
            if (BattleTeam* team = SceneTeam(*manager, side)) {
                team->ResetAuras();
            }
        }
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->ReleaseCueSheet(kStartCueSheet);
    }
}

int32_t BattleSceneEnemyAppear::GetEntryLength() const {
    return WholeFrames(m_entryForm.get(), true);
}

int32_t BattleSceneEnemyAppear::GetEndLength() const {
    return WholeFrames(m_endForm.get(), true);
}

void BattleSceneEnemyAppear::Prepare() {
    BattleManager* manager = GetBattleManager();
    const BattleTeam* team0 = manager != nullptr ? SceneTeam(*manager, 0) : nullptr;
    const BattleTeam* team1 = manager != nullptr ? SceneTeam(*manager, 1) : nullptr;
    int32_t special0 = -1;
    int32_t special1 = -1;
    m_bossSlot = -1;
    m_bossKind = 0;
    int32_t present1 = 0;
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        const BattleUnit* unit0 = team0 != nullptr ? team0->GetUnit(slot) : nullptr;
        if (unit0 != nullptr && unit0->IsActive() && IsSpecialKind(unit0->chara.specialKind)) {
            special0 = slot;
        }
        const BattleUnit* unit1 = team1 != nullptr ? team1->GetUnit(slot) : nullptr;
        if (unit1 == nullptr || !unit1->IsActive()) {
            continue;
        }
        ++present1;
        if (IsSpecialKind(unit1->chara.specialKind)) {
            special1 = slot;
        }
        if (IsBossKind(unit1->chara.specialKind)) {
            m_bossSlot = slot;
            m_bossKind = unit1->chara.specialKind;
        }
    }
    m_totalFrame = 0;
    m_stage = 0;

    m_entryPath = std::string(kFormFolder) + (special0 < 0 ? "etc_cmn_entry_start_0.xml" : "etc_cmn_entry_start_b_0.xml");
    m_entryForm = LoadForm(m_entryPath);

    const bool boss = m_bossSlot >= 0;
    const bool special = !boss && special1 >= 0;
    m_endPath = EndFormPath(boss ? m_bossKind : 0, special, present1);
    m_specialEntry = special;
    m_parity = boss || special ? present1 - 1 : present1;
    if (team1 != nullptr) {
        if (boss) {
            CreateSpecialPlates(*team1, m_bossSlot, kBossPlateValue);
        } else if (special) {
            CreateSpecialPlates(*team1, special1, 0);
        }
        int32_t running = 0;
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            const BattleUnit* unit = team1->GetUnit(slot);
            if (unit == nullptr || !unit->IsActive() || slot == m_bossSlot || (special && slot == special1)) {
                continue;
            }
            CreateUnitPlate(*team1, slot, running++, m_parity);
        }
    }
    CreateOpponentNumber(present1);
    m_endForm = LoadForm(m_endPath);

    m_entryKind = m_bossKind == BattleChara::kSpecialGiant      ? 2
                  : m_bossKind == BattleChara::kSpecialWishWyrm ? 3
                  : special0 >= 0                               ? 1
                                                                : 0;
    m_times = TimingOf(m_entryKind);
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->LoadCueSheet(kStartCueSheet, kStartCueSheetPath);
    }
}

void BattleSceneEnemyAppear::CreateSpecialPlates(const BattleTeam& /*team*/, int32_t /*slot*/, int32_t plateValue) {
    const size_t plate = static_cast<size_t>(kPlateRow + kBossPlateSlot - 1);
    LayoutAnim::Release(&m_unitAnims[plate]);
    m_unitAnims[plate] = CreateHidden(kBattleSpriteSheet, kEntryLayoutFile, kBossPlateScene, plateValue);
}

void BattleSceneEnemyAppear::CreateUnitPlate(const BattleTeam& /*team*/, int32_t /*slot*/, int32_t i, int32_t parity) {
    if (i < 0 || i >= BattleTeam::kUnitSlots) {
        return;
    }
    const size_t plate = static_cast<size_t>(kPlateRow + i);
    LayoutAnim::Release(&m_unitAnims[plate]);
    m_unitAnims[plate] = CreateHidden(kBattleSpriteSheet, kEntryLayoutFile, UnitPlateScene(i, parity, false), 0);
}

void BattleSceneEnemyAppear::CreateOpponentNumber(int32_t presentCount) {
    const BattleSession* session = BattleSession::GetInstance();
    const int32_t number = session != nullptr ? session->GetOpponentNumber() : 0;
    if (number == 0) {
        return;
    }
    const int32_t size = OpponentSizeIndex(number);
    const bool odd = presentCount % 2 != 0;
    LayoutAnim::Release(&m_unitAnims[kNumberLabel]);
    m_unitAnims[kNumberLabel] = CreateHidden(kBattleSpriteSheet, kEntryLayoutFile, odd ? 17 : 21, size);
    const std::vector<int32_t> digits = OpponentDigits(number);
    const float step = size == 0 ? -24.0f : -22.0f;
    for (size_t place = 0; place < digits.size() && place < static_cast<size_t>(kDigitCount); ++place) {
        LayoutAnimHandle& digit = m_unitAnims[static_cast<size_t>(kFirstDigit) + place];
        LayoutAnim::Release(&digit);
        digit = CreateHidden(kBattleSpriteSheet, kEntryLayoutFile, (odd ? 18 : 22) + size, digits[place]);
        const size_t toTheRight = digits.size() - 1 - place;
        LayoutAnim::SetOffset(digit, step * static_cast<float>(toTheRight), 0.0f, 0.0f);
    }
}

int32_t BattleSceneEnemyAppear::IsReady() {
    if ((m_entryForm && m_entryForm->IsReady() != 1) || (m_endForm && m_endForm->IsReady() != 1)) {
        return 0;
    }
    if (m_bossSlot != -1) {
        const int32_t length = GetEntryLength();
        m_times.bannerTime += length;
        m_times.plateTime += length;
        m_times.goalTime += length;
        m_bossSlot = -1;
    }
    return 1;
}

void BattleSceneEnemyAppear::PlayEntryBgm() {
    const BattleSession* session = BattleSession::GetInstance();
    const GameDataManager* data = GameDataManager::GetInstance();
    if (data != nullptr && data->GetPlayMode() == kMissionPlayMode) {
        // The mission mode plays the player's chosen battle music.
        PlayBattleBgm();
        return;
    }
    const BattleContext* context = GetBattleContext();
    const int32_t boss = context != nullptr ? context->stageVariant : -1;
    const int32_t level = session != nullptr && session->GetBattleId() != -1 ? session->GetBattleLevel() : 0;
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlayBgm(0, EntryBgmCue(IsLiveBattle(session), boss, level));
    }
}

void BattleSceneEnemyAppear::Start() {
    BattleScene::Start();
    PlayEntryBgm();
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    manager->RequestScene(std::make_unique<BattleSceneStart>());
    manager->SetAbilityCinematicMode(1);
    for (int32_t side = 0; side < 2; ++side) {
        if (BattleTeam* team = SceneTeam(*manager, side)) {
            team->ResetAuras();
        }
    }
    SetUpBattleGuideBar();
}

void BattleSceneEnemyAppear::SetEntryFrame(int32_t frame) {
    m_entryFrame = frame;
    if (m_entryForm) {
        m_entryForm->SetFrame(FrameTime(static_cast<float>(frame)), 0);
    }
}

void BattleSceneEnemyAppear::SetEndFrame(int32_t frame) {
    m_endFrame = frame;
    if (m_endForm) {
        m_endForm->SetFrame(FrameTime(static_cast<float>(frame)), 0);
    }
}

void BattleSceneEnemyAppear::Update() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    const BattleSession* session = BattleSession::GetInstance();
    switch (m_state) {
    case kEntryForm: {
        if (session != nullptr && session->IsTutorialBattle() && manager->GetRound() > 1) {
            m_state = kHandOver;
            break;
        }
        int32_t next = m_entryFrame + 1;
        const int32_t length = GetEntryLength();
        if (next >= length) {
            next = std::max(length - 1, 0);
            if (session != nullptr && session->GetBattleId() == kFirstStoryBattle &&
                session->GetStoryValue(kFirstStoryBattle) != 1) {
                m_state = kTalk;
            } else {
                SetEndFrame(0);
                m_state = kEndForm;
            }
        }
        SetEntryFrame(next);
        m_totalFrame = next;
        break;
    }
    case kEndForm: {
        int32_t next = m_endFrame + 1;
        const int32_t length = GetEndLength();
        if (next >= length) {
            next = std::max(length - 1, 0);
            if (CommonButtonPrompt* prompt = manager->GetPrompt(0)) {
                prompt->Close();
            }
            m_state = kHandOver;
        }
        SetEndFrame(next);
        m_totalFrame = GetEntryLength() + next;
        break;
    }
    case kTalk:
        // The tutorial talk plays in the story's talk window; without one the talk ends at once.
        m_talkShown = true;
        SetEndFrame(0);
        m_state = kEndForm;
        break;
    case kHandOver:
        if (BattleScene* pending = manager->GetState().GetPendingScene(); pending != nullptr && pending->IsReady() != 0) {
            for (int32_t side = 0; side < 2; ++side) {
                if (BattleTeam* team = SceneTeam(*manager, side)) {
                    team->BlendUnitEffectsToDefault(false);
                }
            }
            manager->ApplySceneChange();
            return;
        }
        break;
    default:
        break;
    }
    UpdateStages(*manager);
}

bool BattleSceneEnemyAppear::ReadSkip(BattleManager& /*manager*/) const {
    if (Menu::IsTutorialPhaseRunning()) {
        const Menu::TutorialPhase* phase = Menu::GetCurrentTutorialPhase();
        if (phase != nullptr && phase->hold != 0) {
            return false;
        }
    }
    if (GameInputLock != 0) {
        return false;
    }
    return GameInput::IsButtonTriggered(kSkipButtons);
}

void BattleSceneEnemyAppear::HideUnitAnims() {
    for (LayoutAnimHandle anim : m_unitAnims) {
        LayoutAnim::SetVisible(anim, false);
    }
}

void BattleSceneEnemyAppear::ShowUnitAnims() {
    for (LayoutAnimHandle anim : m_unitAnims) {
        if (LayoutAnim* record = LayoutAnim::FromHandle(anim)) {
            LayoutAnim::SetVisible(anim, true);
            LayoutAnim::SeekRange(anim, -1.0f, -1.0f);
            LayoutAnim::ApplyFrame(record);
        }
    }
}

void BattleSceneEnemyAppear::ShowSideBanners(bool show) {
    for (LayoutAnimHandle& banner : m_banners) {
        LayoutAnim::Release(&banner);
    }
    if (!show) {
        return;
    }
    BattleManager* manager = GetBattleManager();
    if (CommonButtonPrompt* prompt = manager != nullptr ? manager->GetPrompt(0) : nullptr) {
        prompt->PlayIn();
        prompt->SetupRaised();
    }
    if (LayoutAnimManager* layouts = LayoutAnimManager::GetInstance()) {
        m_banners[0] = layouts->Create(0, kBattleSpriteSheet, kEntryLayoutFile, 0);
        m_banners[1] = layouts->Create(0, kBattleSpriteSheet, kEntryLayoutFile, 1);
    }
    const BattleSession* session = BattleSession::GetInstance();
    if (session != nullptr && session->IsTournamentBattle()) {
        // The tournament's announcer calls the entry from its own voice table.
        return;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        const bool network = IsPeerBattle();
        sound->Play(kVoiceSlot, kStartCueSheet, EntryVoiceCue(0, 0, network), 0);
        sound->Play(kVoiceSlot, kStartCueSheet, EntryVoiceCue(1, 0, network), 2);
    }
}

void BattleSceneEnemyAppear::ShowBattleGoal(bool show) {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return;
    }
    const BattleSession* session = BattleSession::GetInstance();
    if (show) {
        if (session != nullptr && session->GetBattleId() != -1) {
            manager->GetEffectPlate()->Show(0, 6, 3, "", "", 0);
        }
    } else {
        manager->GetEffectPlate()->Hide();
    }
}

void BattleSceneEnemyAppear::UpdateStages(BattleManager& manager) {
    if (ReadSkip(manager)) {
        if (m_stage >= 30) {
            if (CommonButtonPrompt* prompt = manager.GetPrompt(0)) {
                prompt->PlayPush();
            }
            SetEndFrame(std::max(GetEndLength() - 1, 0));
            ShowBattleGoal(false);
            m_totalFrame = GetEntryLength() + GetEndLength();
            m_state = kHandOver;
        } else if (m_stage >= 10) {
            m_totalFrame = m_times.goalTime;
            ShowSideBanners(false);
            HideUnitAnims();
            m_stage &= ~1;
            if (m_state == kEntryForm) {
                SetEntryFrame(std::max(GetEntryLength() - 1, 0));
                m_state = kEndForm;
            }
            SetEndFrame(m_times.goalTime - m_entryFrame);
        }
    }
    if ((m_stage & 1) != 0) {
        if (m_totalFrame >= m_stageEnd) {
            ShowSideBanners(false);
            HideUnitAnims();
            ShowBattleGoal(false);
            m_stage &= ~1;
        }
    } else if (m_stage < 30 && m_totalFrame >= m_times.goalTime) {
        m_stage = 31;
        m_stageEnd = m_times.goalTime + m_times.goalLength;
        ShowBattleGoal(true);
    } else if (m_stage < 20 && m_totalFrame >= m_times.plateTime) {
        m_stage = 21;
        m_stageEnd = m_times.plateTime + m_times.plateLength;
        ShowUnitAnims();
    } else if (m_stage < 10 && m_totalFrame >= m_times.bannerTime) {
        m_stage = 11;
        m_stageEnd = m_times.bannerTime + m_times.bannerLength;
        ShowSideBanners(true);
    }
}

} // namespace Vantor::Velk
