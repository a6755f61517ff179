#include "game/battle/EnergyPlate.h"

#include "engine/core/RecursiveLock.h"
#include "game/battle/BattleContext.h"
#include "game/battle/HpPlate.h"
#include "game/battle/demo/DamageFigure.h"
#include "game/data/GameDataManager.h"
#include "game/menu/town/HeroLaboMissionManager.h"
#include "game/menu/tutorial/TutorialPhaseBattleBase.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "game/resource/layout/SpriteSheets.h"

#include <algorithm>
#include <string>

namespace Vantor::Velk {

namespace {

// 1/30 and 1/13 in single precision.
constexpr float kEnergyGaugePerPoint = 0.033333335f;
constexpr float kEnergyGaugeStepFactor = 0.07692308f;

constexpr int32_t kEnergyBattleSheet = 0;
constexpr int32_t kEnergyStoryMode = 3;
constexpr int32_t kEnergyCountSheet = 3;
constexpr int32_t kEnergyCountUpCue = 98;
constexpr int32_t kEnergyCountDownCue = 99;
constexpr int32_t kEnergyLampSheet = 1;
constexpr int32_t kEnergyLampCue = 15;
constexpr int32_t kEnergyCollectibleMode = 2;

int32_t EnergyClampStocks(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, EnergyPlate::kMaxStocks));
}

const Menu::TutorialPhaseBattleBase* EnergyTutorial() {
    return Menu::IsTutorialPhaseRunning() ? Menu::TutorialPhaseBattleBase::GetInstance() : nullptr;
}

bool EnergySimplePlate() {
    const Menu::TutorialPhaseBattleBase* tutorial = EnergyTutorial();
    return tutorial != nullptr && tutorial->simpleEnergyPlate != 0;
}

bool EnergyHeroLabBattle() {
    const HeroLaboMissionManager* heroLabo = HeroLaboMissionManager::GetInstance();
    return heroLabo != nullptr && heroLabo->running;
}

// The collectible-ball gimmick's mode. The battle gimmick has no mode source yet: none (0).
int32_t EnergyGimmickMode() {
    return 0;
}

int32_t EnergyScene(const std::string& name, int32_t side) {
    const int32_t scene = FindLayoutScene(kEnergyBattleSheet, EnergyPlate::kLayoutFile, name);
    return scene >= 0 ? scene + side : -1;
}

LayoutAnimHandle EnergyCreate(int32_t file, int32_t scene) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr && scene >= 0 ? manager->Create(0, kEnergyBattleSheet, file, scene) : 0;
}

// Paused at the frame with no play range.
void EnergyHoldAt(LayoutAnimHandle handle, float frame) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Paused;
        record->frame = frame;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
}

void EnergyHoldHidden(LayoutAnimHandle handle) {
    EnergyHoldAt(handle, 0.0f);
    LayoutAnim::Hide(handle);
}

void EnergyHoldShown(LayoutAnimHandle handle, float frame) {
    EnergyHoldAt(handle, frame);
    LayoutAnim::SetVisible(handle, true);
}

void EnergySetPosition(LayoutAnimHandle handle, float x, float y) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Offset;
        record->offset[0] = x;
        record->offset[1] = y;
        record->offset[2] = 0.0f;
        record->offset[3] = 1.0f;
    }
}

void EnergyPlayOnce(LayoutAnimHandle handle, float start, float end) {
    LayoutAnim::PlayOnce(handle, start, end, end);
}

// True once a play-once run has reached its end (or there is no anim).
bool EnergyPlayEnded(LayoutAnimHandle handle) {
    const LayoutAnim* record = LayoutAnim::FromHandle(handle);
    return record == nullptr || (record->flags & LayoutAnimFlag::StopAtLoopEnd) == 0;
}

float EnergyFrame(LayoutAnimHandle handle) {
    const LayoutAnim* record = LayoutAnim::FromHandle(handle);
    return record != nullptr ? record->frame : 0.0f;
}

void EnergySetKeep(LayoutAnimHandle handle, bool keep) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags = keep ? (record->flags | LayoutAnimFlag::Keep) : (record->flags & ~LayoutAnimFlag::Keep);
    }
}

// Holds the layout pool's lock for a scope (the plate's update runs inside the team's job).
class EnergyPoolLock {
public:
    EnergyPoolLock() {
        LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
        LayoutAnimPool* pool = manager != nullptr ? manager->GetPool() : nullptr;
        if (pool != nullptr) {
            m_lock = &pool->lock;
            m_lock->Acquire();
        }
    }
    ~EnergyPoolLock() {
        if (m_lock != nullptr) {
            m_lock->Release();
        }
    }
    EnergyPoolLock(const EnergyPoolLock&) = delete;
    EnergyPoolLock& operator=(const EnergyPoolLock&) = delete;

private:
    Vantor::RecursiveLock* m_lock = nullptr;
};

} // namespace

EnergyPlate::EnergyPlate(int32_t plateSide, const EnergyTeamPoints* team) : side(plateSide), m_team(team) {
    if (LayoutAnimManager::GetInstance() == nullptr) {
        return;
    }
    const bool simple = EnergySimplePlate();
    RecreateEnergyAnim(plate, EnergyScene(simple ? "1P_S_Plt_2" : "1P_S_Plt", side), 0);
    RecreateEnergyAnim(gauge, EnergyScene("1P_He_Gauge", side), 0);
    static constexpr const char* kDigitScenes[kDigitCount] = {"S_Figure_01", "S_Figure_10", "S_Figure_100",
                                                              "S_Figure_1000", "S_Figure_10000"};
    for (int32_t digit = 0; digit < kDigitCount; ++digit) {
        const std::string name = std::string(side == 0 ? "1P_" : "2P_") + kDigitScenes[digit];
        RecreateEnergyAnim(digits[static_cast<size_t>(digit)], EnergyScene(name, 0), 0);
    }
    const GameDataManager* data = GameDataManager::GetInstance();
    const bool story = data != nullptr && data->GetPlayMode() == kEnergyStoryMode;
    if (side == 0 && !story && !IsOnlineTeamBattleRound()) {
        RecreateEnergyAnim(extra, 35, 0);
    }
    for (int32_t lamp = 0; lamp < kMaxStocks; ++lamp) {
        const float x = side == 0 ? 169.0f + 16.0f * static_cast<float>(lamp) : 1250.0f - 12.0f * static_cast<float>(lamp);
        const float y = side == 0 ? 140.0f - 2.0f * static_cast<float>(lamp) : 124.0f;
        LayoutAnimHandle& base = lampBases[static_cast<size_t>(lamp)];
        RecreateEnergyAnim(base, 33 + side, 0);
        EnergySetPosition(base, x, y);
        LayoutAnim::SetPatternFrame(base, lamp == 0 ? 0.0f : (lamp == kMaxStocks - 1 ? 2.0f : 1.0f));
        LayoutAnimHandle& light = lamps[static_cast<size_t>(lamp)];
        RecreateEnergyAnim(light, 21 + side, 0);
        EnergySetPosition(light, x, y);
    }
    gainFlash = EnergyCreate(kFlashLayoutFile, side == 0 ? 23 : 25);
    lossFlash = EnergyCreate(kFlashLayoutFile, side == 0 ? 24 : 26);
    LayoutAnim::Hide(gainFlash);
    LayoutAnim::Hide(lossFlash);
}

EnergyPlate::~EnergyPlate() {
    LayoutAnim::Release(&plate);
    LayoutAnim::Release(&gauge);
    for (LayoutAnimHandle& digit : digits) {
        LayoutAnim::Release(&digit);
    }
    LayoutAnim::Release(&extra);
    for (size_t lamp = 0; lamp < lamps.size(); ++lamp) {
        LayoutAnim::Release(&lampBases[lamp]);
        LayoutAnim::Release(&lamps[lamp]);
    }
    LayoutAnim::Release(&gainFlash);
    LayoutAnim::Release(&lossFlash);
    LayoutAnim::Release(&collectibleGauge);
    LayoutAnim::Release(&collectibleNumber);
}

void EnergyPlate::RecreateEnergyAnim(LayoutAnimHandle& handle, int32_t scene, int32_t visibleNow) {
    float offset[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (const LayoutAnim* old = LayoutAnim::FromHandle(handle)) {
        std::copy(old->offset, old->offset + 4, offset);
    }
    LayoutAnim::Release(&handle);
    handle = EnergyCreate(kLayoutFile, scene);
    LayoutAnim* record = LayoutAnim::FromHandle(handle);
    if (record == nullptr) {
        return;
    }
    record->flags |= LayoutAnimFlag::Offset;
    std::copy(offset, offset + 4, record->offset);
    if (visibleNow == 0 || (EnergySimplePlate() && scene >= 21 && scene <= 26)) {
        EnergyHoldHidden(handle);
    }
}

void EnergyPlate::SetLamp(int32_t index, const char* sceneName) {
    const int32_t lamp = std::clamp(index, 0, kMaxStocks - 1);
    RecreateEnergyAnim(lamps[static_cast<size_t>(lamp)], EnergyScene(sceneName, side), 1);
}

void EnergyPlate::PlaySideSound(int32_t sheet, int32_t cue) const {
    if (side != 0) {
        return; // player 2's plate is silent
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(kAnySlot, sheet, cue, kPlayRestart);
    }
}

void EnergyPlate::AddInt(int32_t channel, int32_t value, StatLayer /*layer*/) {
    if (channel == 8) {
        AddStocks(value, 1);
    } else if (channel == 9) {
        AddStocks(value, 0);
    }
}

void EnergyPlate::SetFlag(int32_t channel, bool on, StatLayer layer) {
    const int32_t flag = on ? 1 : 0;
    if (channel == 10 && layer == StatLayer::Battle) {
        noLossBattle = flag;
    } else if (channel == 10 && layer == StatLayer::Round) {
        noLossRound = flag;
    } else if (channel == 12 && layer == StatLayer::Battle) {
        noGain = flag;
    }
}

void EnergyPlate::Setup() {
    constexpr float kIntroEnd = 30.0f;
    EnergyPlayOnce(plate, 0.0f, kIntroEnd);
    LayoutAnim::SetVisible(plate, true);
    for (LayoutAnimHandle digit : digits) {
        EnergyPlayOnce(digit, 0.0f, kIntroEnd);
        LayoutAnim::SetVisible(digit, true);
        LayoutAnim::SetPatternFrame(digit, 0.0f);
    }
    const bool simple = EnergySimplePlate();
    for (LayoutAnimHandle base : lampBases) {
        EnergyPlayOnce(base, 0.0f, kIntroEnd);
        if (!simple) {
            LayoutAnim::SetVisible(base, true);
        }
    }
    if (LayoutAnim* record = LayoutAnim::FromHandle(extra)) {
        record->flags &= ~(LayoutAnimFlag::Paused | LayoutAnimFlag::Hidden);
        record->frame = 0.0f;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
    if (EnergyGimmickMode() == kEnergyCollectibleMode) {
        const BattleContext* context = GetBattleContext();
        if (side == 0 || (context != nullptr && context->peerBattle == 1)) {
            PlayCollectibleGauge(1, 0);
        }
    }
    state = 0;
}

void EnergyPlate::Update() {
    if (side == 0) {
        const Menu::TutorialPhaseBattleBase* tutorial = EnergyTutorial();
        if (tutorial != nullptr && tutorial->freezesPlayerOnePlate != 0) {
            return;
        }
    }
    const EnergyPoolLock lock;
    if (state == 0) {
        if (EnergyPlayEnded(plate)) {
            constexpr float kLoopStart = 40.0f;
            constexpr float kLoopEnd = 120.0f;
            LayoutAnim::SetVisible(gauge, true);
            LayoutAnim::SetLoop(plate, true, kLoopStart, kLoopEnd);
            for (LayoutAnimHandle digit : digits) {
                LayoutAnim::SetLoop(digit, true, kLoopStart, kLoopEnd);
            }
            for (LayoutAnimHandle base : lampBases) {
                LayoutAnim::SetLoop(base, true, kLoopStart, kLoopEnd);
            }
            figureMode = kFigureZero;
            CountStep();
            state = 1;
        }
    } else if (state == 1) {
        CountStep();
        if (gaugeStep != 0.0f) {
            GaugeStep();
        }
        LampStep();
        CollectibleStep();
    }
    if (flashLeft > 0 && --flashLeft == 0) {
        LayoutAnim::Hide(gainFlash);
        LayoutAnim::Hide(lossFlash);
    }
}

void EnergyPlate::SetPoints(int32_t points, int32_t force, int32_t animate) {
    int32_t target = 0;
    if (pointCap == -1) {
        target = std::max(points, 0);
    } else {
        const int32_t carried = m_team != nullptr ? m_team->carried : 0;
        target = points < carried
                     ? carried
                     : SaturateToInt32(int64_t{carried} + std::min<int64_t>(int64_t{points} - carried, pointCap));
    }
    if ((flags & kCommitted) != 0 && force != 1) {
        return;
    }
    const bool changed = target != targetPoints;
    if (changed) {
        targetPoints = target;
        countStep = SaturateToInt32((int64_t{targetPoints} - countedPoints) / kCountFrames);
    }
    const Menu::TutorialPhaseBattleBase* tutorial = EnergyTutorial();
    if (tutorial != nullptr && tutorial->freezesEnergyPoints != 0) {
        return;
    }
    if (animate == 0 || (tutorial != nullptr && tutorial->simpleEnergyPlate != 0)) {
        bankedPoints = targetPoints;
        return;
    }
    const int64_t progress = int64_t{remainder} - bankedPoints + targetPoints;
    if (changed) {
        gaugeTarget = static_cast<float>(progress) * kEnergyGaugePerPoint;
        gaugeStep = (gaugeTarget - gaugeValue) * kEnergyGaugeStepFactor;
    }
    int64_t gained = progress / kPointsPerStock;
    if (m_team != nullptr && m_team->noGain != 0) {
        gained = 0;
    }
    if (m_team != nullptr && m_team->gainLimit > 0) {
        gained = std::min<int64_t>(gained, m_team->gainLimit);
    }
    targetStocks = EnergyClampStocks(int64_t{baseStocks} + gained);
}

void EnergyPlate::GainPoints(int32_t points, int32_t animate) {
    SetPoints(SaturateToInt32(int64_t{targetPoints} + points), 1, animate);
    SetCommitted(1);
}

void EnergyPlate::SetCommitted(int32_t commit) {
    if (commit != 1) {
        flags &= ~kCommitted;
        return;
    }
    flags |= kCommitted;
    baseStocks = targetStocks;
    const int64_t carried = int64_t{remainder} + targetPoints - bankedPoints;
    remainder = static_cast<int32_t>(((carried % kPointsPerStock) + kPointsPerStock) % kPointsPerStock);
    bankedPoints = targetPoints;
    SyncLamps();
    ShowFigure(ComputeFigure());
}

int32_t EnergyPlate::GetPoints(bool clamp) const {
    const int64_t carried = m_team != nullptr ? m_team->carried : 0;
    const int64_t extra = m_team != nullptr ? m_team->extra : 0;
    int64_t above = int64_t{bonusPoints} + countedPoints + extra - carried;
    if (pointCap >= 0) {
        above = std::min<int64_t>(pointCap, above);
    }
    int64_t points = carried + above;
    if (clamp) {
        points = std::clamp<int64_t>(points, 0, kFigureLimit);
    }
    return SaturateToInt32(points);
}

int32_t EnergyPlate::ComputeFigure() const {
    switch (figureMode) {
    case kFigureZero:
        return 0;
    case kFigureRandom: {
        BattleContext* context = GetBattleContext();
        if (context == nullptr) {
            return 0;
        }
        // Leading digit 1-9, then four more digits, ones first.
        int32_t value = static_cast<int32_t>(context->random.NextUInt() % 9u + 1u) * 10000;
        int32_t unit = 1;
        for (int32_t digit = 0; digit < 4; ++digit) {
            value += static_cast<int32_t>(context->random.NextUInt() % 10u) * unit;
            unit *= 10;
        }
        return value;
    }
    case kFigureMasked:
        return -1;
    default:
        return std::clamp(GetPoints(true), 0, kFigureLimit);
    }
}

void EnergyPlate::CountStep() {
    countedPoints = SaturateToInt32(int64_t{countedPoints} + countStep);
    const bool landed = (countStep > 0 && countedPoints >= targetPoints) ||
                        (countStep < 0 && countedPoints <= targetPoints);
    // A difference below 13 points gives a step of 0: the figure lands on its target at once.
    if (landed || (countStep == 0 && countedPoints != targetPoints)) {
        const bool down = countStep < 0 || (countStep == 0 && countedPoints > targetPoints);
        countedPoints = targetPoints;
        countStep = 0;
        PlaySideSound(kEnergyCountSheet, down ? kEnergyCountDownCue : kEnergyCountUpCue);
    }
    // The count runs in the team's job: scrambled digits are drawn by the main-thread calls only, so
    // the two teams never draw from the battle's generator at once.
    if (figureMode != kFigureRandom) {
        ShowFigure(ComputeFigure());
    }
}

void EnergyPlate::ShowFigure(int32_t value) {
    shownFigure = value;
    const bool plateShown = plate != 0 ? LayoutAnim::IsVisible(plate) : visible != 0;
    if (value < 0) {
        for (LayoutAnimHandle digit : digits) {
            LayoutAnim::SetPatternFrame(digit, kMaskGlyph);
            LayoutAnim::SetVisible(digit, plateShown);
        }
        return;
    }
    const int32_t count = DamageFigure::CountDigits(value);
    int32_t power = 1;
    for (int32_t slot = 0; slot < kDigitCount; ++slot) {
        const LayoutAnimHandle digit = digits[static_cast<size_t>(slot)];
        if (slot < count) {
            LayoutAnim::SetPatternFrame(digit, static_cast<float>((value / power) % 10));
            LayoutAnim::SetVisible(digit, plateShown);
        } else {
            LayoutAnim::Hide(digit);
        }
        if (slot + 1 < kDigitCount) {
            power *= 10;
        }
    }
}

void EnergyPlate::GaugeStep() {
    gaugeValue += gaugeStep;
    if ((gaugeStep > 0.0f && gaugeValue >= gaugeTarget) || (gaugeStep < 0.0f && gaugeValue <= gaugeTarget)) {
        gaugeValue = gaugeTarget;
        gaugeStep = 0.0f;
    }
    gaugeFrame = static_cast<int32_t>(static_cast<int64_t>(gaugeValue) % 100);
    EnergyHoldAt(gauge, static_cast<float>(gaugeFrame));
}

void EnergyPlate::LampStep() {
    // One lamp at a time, each after the previous lamp's animation.
    const bool waiting = animatingLamp >= 0 && animatingLamp < kMaxStocks &&
                         LayoutAnim::IsFinished(lamps[static_cast<size_t>(animatingLamp)]) == 0;
    if (waiting || (animatingLamp < 0 && shownStocks == targetStocks)) {
        return;
    }
    if (shownStocks < targetStocks) {
        SetLamp(shownStocks, "1P_Ena_On");
        animatingLamp = std::min(shownStocks, kMaxStocks - 1);
        ++shownStocks;
        PlaySideSound(kEnergyLampSheet, kEnergyLampCue);
    } else if (shownStocks > targetStocks) {
        --shownStocks;
        SetLamp(shownStocks, "1P_Ena_Off");
        animatingLamp = std::clamp(shownStocks, 0, kMaxStocks - 1);
    } else {
        animatingLamp = -1;
    }
}

void EnergyPlate::SyncLamps() {
    targetStocks = EnergyClampStocks(targetStocks);
    shownStocks = EnergyClampStocks(shownStocks);
    for (int32_t lamp = shownStocks - 1; lamp >= targetStocks; --lamp) {
        SetLamp(lamp, "1P_Ena_Off");
    }
    for (int32_t lamp = shownStocks; lamp < targetStocks; ++lamp) {
        SetLamp(lamp, "1P_Ena_On");
    }
    shownStocks = targetStocks;
    animatingLamp = -1;
}

void EnergyPlate::AddStocks(int32_t count, int32_t countLoss) {
    if ((count < 0 && (noLossRound != 0 || noLossBattle != 0)) || (count > 0 && noGain != 0) || count == 0) {
        return;
    }
    const int32_t before = shownStocks;
    for (int64_t left = count < 0 ? -int64_t{count} : int64_t{count}; left > 0; --left) {
        if (count < 0 && shownStocks > 0) {
            --shownStocks;
            SetLamp(shownStocks, "1P_Ena_Off");
        } else if (count > 0 && shownStocks < kMaxStocks) {
            SetLamp(shownStocks, "1P_Ena_On");
            ++shownStocks;
        } else {
            break;
        }
        if (visible == 0) {
            LayoutAnim::Hide(lamps[static_cast<size_t>(std::clamp(count < 0 ? shownStocks : shownStocks - 1, 0, kMaxStocks - 1))]);
        }
    }
    const int32_t moved = shownStocks - before;
    if (count < 0 && countLoss != 0) {
        lostStocks = SaturateToInt32(int64_t{lostStocks} - moved);
    }
    targetStocks = EnergyClampStocks(int64_t{targetStocks} + moved);
    baseStocks = EnergyClampStocks(int64_t{baseStocks} + moved);
    if (visible != 0) {
        const LayoutAnimHandle shown = count < 0 ? lossFlash : gainFlash;
        EnergyHoldShown(shown, 0.0f);
        LayoutAnim::Hide(count < 0 ? gainFlash : lossFlash);
        flashLeft = kFlashFrames;
    }
}

void EnergyPlate::SpendStocks(int32_t n) {
    targetStocks = EnergyClampStocks(std::max<int64_t>(int64_t{shownStocks} - n, 0));
    for (int32_t lamp = targetStocks; lamp < shownStocks; ++lamp) {
        SetLamp(lamp, "1P_Ena_SP_Off");
    }
    shownStocks = targetStocks;
    baseStocks = targetStocks;
    previewCount = 0;
}

void EnergyPlate::PreviewCost(int32_t n) {
    for (int64_t lamp = int64_t{shownStocks} - n; lamp < shownStocks; ++lamp) {
        SetLamp(static_cast<int32_t>(std::clamp<int64_t>(lamp, 0, kMaxStocks - 1)), "1P_Ena_SP_Active");
    }
    previewCount = n;
}

void EnergyPlate::ClearPreview() {
    if (previewCount > 0) {
        for (int64_t lamp = int64_t{shownStocks} - previewCount; lamp < shownStocks; ++lamp) {
            SetLamp(static_cast<int32_t>(std::clamp<int64_t>(lamp, 0, kMaxStocks - 1)), "1P_Ena_Normal");
        }
    }
    previewCount = 0;
}

void EnergyPlate::SetVisible(int32_t on) {
    visible = on;
    const bool shown = on != 0;
    if (shown) {
        LayoutAnim::SetVisible(plate, true);
        LayoutAnim::SetVisible(gauge, true);
        LayoutAnim::SetVisible(extra, true);
        for (size_t lamp = 0; lamp < lamps.size(); ++lamp) {
            LayoutAnim::SetVisible(lamps[lamp], true);
            LayoutAnim::SetVisible(lampBases[lamp], true);
        }
        if (EnergyHeroLabBattle()) {
            const bool simple = EnergySimplePlate();
            const int32_t scene = (simple ? 12 : 10) + side;
            const LayoutAnim* record = LayoutAnim::FromHandle(plate);
            if (record == nullptr || record->sceneIndex != scene) {
                const float frame = EnergyFrame(plate);
                const uint32_t kept = record != nullptr ? record->flags : 0u;
                RecreateEnergyAnim(plate, scene, 1);
                if (LayoutAnim* fresh = LayoutAnim::FromHandle(plate)) {
                    fresh->frame = frame;
                    fresh->flags |= kept & (LayoutAnimFlag::Loop | LayoutAnimFlag::Paused);
                    fresh->loopStart = record != nullptr ? record->loopStart : fresh->loopStart;
                    fresh->loopEnd = record != nullptr ? record->loopEnd : fresh->loopEnd;
                }
            }
            if (simple) {
                for (size_t lamp = 0; lamp < lamps.size(); ++lamp) {
                    LayoutAnim::Hide(lamps[lamp]);
                    LayoutAnim::Hide(lampBases[lamp]);
                }
            }
        }
        ShowFigure(ComputeFigure());
    } else {
        LayoutAnim::Hide(plate);
        LayoutAnim::Hide(gauge);
        for (LayoutAnimHandle digit : digits) {
            LayoutAnim::Hide(digit);
        }
        LayoutAnim::Hide(extra);
        for (size_t lamp = 0; lamp < lamps.size(); ++lamp) {
            LayoutAnim::Hide(lamps[lamp]);
            LayoutAnim::Hide(lampBases[lamp]);
        }
        LayoutAnim::Hide(gainFlash);
        LayoutAnim::Hide(lossFlash);
    }
    LayoutAnim::SetVisible(collectibleGauge, shown);
    LayoutAnim::SetVisible(collectibleNumber, shown);
}

void EnergyPlate::PlayCollectibleRange(float start, float end, bool keep) {
    for (LayoutAnimHandle handle : {collectibleGauge, collectibleNumber}) {
        if (keep) {
            LayoutAnim::SetLoop(handle, true, start, end);
        } else {
            EnergyPlayOnce(handle, start, end);
        }
        EnergySetKeep(handle, keep);
    }
}

void EnergyPlate::PlayCollectibleGauge(int32_t kind, int32_t value) {
    collectibleState = kind;
    collectiblePending = value;
    switch (kind) {
    case 1:
        collectibleShown = value;
        RecreateEnergyAnim(collectibleGauge, side == 0 ? 44 : 46, 1);
        RecreateEnergyAnim(collectibleNumber, side == 0 ? 45 : 47, 1);
        PlayCollectibleRange(0.0f, 39.0f, false);
        LayoutAnim::SetPatternFrame(collectibleGauge, static_cast<float>(value));
        LayoutAnim::SetPatternFrame(collectibleNumber, static_cast<float>(value));
        break;
    case 2:
        PlayCollectibleRange(44.0f, 99.0f, true);
        break;
    case 3:
        PlayCollectibleRange(100.0f, 139.0f, false);
        break;
    case 4:
        PlayCollectibleRange(140.0f, 180.0f, false);
        break;
    case 5:
        LayoutAnim::Release(&collectibleGauge);
        LayoutAnim::Release(&collectibleNumber);
        RecreateEnergyAnim(collectibleGauge, 50, 1);
        EnergyPlayOnce(collectibleGauge, 0.0f, 65.0f);
        break;
    default:
        break;
    }
}

void EnergyPlate::CollectibleStep() {
    if (collectibleState == 3 && collectibleGauge != 0 && EnergyFrame(collectibleGauge) == 120.0f) {
        collectibleShown = collectiblePending;
        LayoutAnim::SetPatternFrame(collectibleGauge, static_cast<float>(collectibleShown));
        LayoutAnim::SetPatternFrame(collectibleNumber, static_cast<float>(collectibleShown));
    }
    if ((collectibleState == 1 || collectibleState == 3) && EnergyPlayEnded(collectibleGauge)) {
        collectiblePending = 0;
        PlayCollectibleGauge(2, 0);
    }
}

void EnergyPlateHolder::CountCollectible(int32_t value) {
    if (m_plate) {
        m_plate->PlayCollectibleGauge(3, value);
    }
}

void EnergyPlateHolder::CloseCollectibleGauge() {
    if (m_plate) {
        m_plate->PlayCollectibleGauge(4, 0);
    }
}

void EnergyPlateHolder::PlayCollectibleFinale() {
    if (m_plate) {
        m_plate->PlayCollectibleGauge(5, m_plate->collectiblePending);
    }
}

} // namespace Vantor::Velk
