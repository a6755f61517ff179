#include "game/battle/HpPlate.h"

#include "game/battle/AccessoryCards.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/TeamBattleSystem.h"
#include "game/battle/demo/DamageFigure.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/data/GameDataManager.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr int32_t kHpPlateOnlineMode = 4;
constexpr int32_t kHpPlateTeamBattleSubMode = 3;
constexpr int32_t kStoryMode = 3;
constexpr int32_t kHpPlateCapChannel = 2;
constexpr int32_t kHpPlateLastSnapshotRound = 4;
constexpr int32_t kShakeFrames = 30;
constexpr float kShakeAmplitude = 6.0f;
constexpr int32_t kMaxAttackDamage = 99999;
constexpr int32_t kFlashFrames = 30;
constexpr float kDangerPercent = 20.0f;
constexpr float kDangerLoopEnd = 60.0f;
constexpr float kFullGauge = 100.0f;
constexpr int32_t kBattleSheet = 0;
constexpr int32_t kPlateDigitsSmall = 5;
constexpr int32_t kPlateDigitsLarge = 6;

int32_t HpPlatePlayMode() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr ? data->GetPlayMode() : 0;
}

bool NeverHides() {
    return HpPlatePlayMode() == kStoryMode || IsOnlineTeamBattleRound();
}

LayoutAnimHandle CreatePlateAnim(int32_t sheet, int32_t file, int32_t scene) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(0, sheet, file, scene) : 0;
}

// Paused at frame f with no play range.
void HoldAt(LayoutAnimHandle handle, float frame) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::Paused;
        record->frame = frame;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
}

// Plays from frame 0 and stays at frame f.
void PlayToAndHold(LayoutAnimHandle handle, float frame) {
    if (LayoutAnim* record = LayoutAnim::FromHandle(handle)) {
        record->flags |= LayoutAnimFlag::StopAtLoopEnd;
        record->flags &= ~(LayoutAnimFlag::Paused | LayoutAnimFlag::Loop);
        record->frame = 0.0f;
        record->loopStart = 0.0f;
        record->loopEnd = frame;
        record->frameAfterLoop = frame;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
}

float CurrentFrame(LayoutAnimHandle handle) {
    const LayoutAnim* record = LayoutAnim::FromHandle(handle);
    return record != nullptr ? record->frame : 0.0f;
}

} // namespace

bool IsOnlineTeamBattleRound() {
    const GameDataManager* data = GameDataManager::GetInstance();
    return data != nullptr && data->GetPlayMode() == kHpPlateOnlineMode &&
           data->GetSubMode() == kHpPlateTeamBattleSubMode;
}

HpPlate::~HpPlate() {
    for (LayoutAnimHandle& anim : anims) {
        LayoutAnim::Release(&anim);
    }
}

void HpPlate::SetInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel != kHpPlateCapChannel) {
        return;
    }
    if (layer == StatLayer::Round) {
        roundCap = value;
    } else if (layer == StatLayer::Attack) {
        attackCap = value;
    }
}

void HpPlate::Setup() {
    const AccessoryCards* accessories = AccessoryCards::GetInstance();
    const BattleContext* context = GetBattleContext();
    const bool large = HpPlatePlayMode() == kStoryMode || IsOnlineTeamBattleRound() ||
                       (accessories != nullptr && accessories->IsSideActive(side) != 0);
    const int32_t sheet = large && context != nullptr ? context->onlineMenuSprites : kBattleSheet;
    const int32_t file = large ? kLargeLayoutFile : kSmallLayoutFile;
    digitCount = large ? kPlateDigitsLarge : kPlateDigitsSmall;

    const int32_t first = FindLayoutScene(sheet, file, side == 0 ? "1P_Hp_Plt" : "2P_Hp_Plt");
    const int32_t plateAnims = kFirstDigit + digitCount;
    for (int32_t slot = 0; slot < plateAnims; ++slot) {
        LayoutAnimHandle& anim = anims[static_cast<size_t>(slot)];
        LayoutAnim::Release(&anim);
        anim = first >= 0 ? CreatePlateAnim(sheet, file, first + slot) : 0;
    }
    const float percent = static_cast<float>(hp) / static_cast<float>(maxHp) * kFullGauge;
    if (std::isfinite(percent)) {
        PlayToAndHold(anims[kGreenGauge], percent);
    }
    const int32_t shownDigits = DamageFigure::CountDigits(hp);
    int64_t power = 1;
    for (int32_t slot = 0; slot < digitCount; ++slot) {
        const LayoutAnimHandle digit = anims[static_cast<size_t>(kFirstDigit + slot)];
        if (slot < shownDigits) {
            LayoutAnim::SetPatternFrame(digit, static_cast<float>((hp % (power * 10)) / power));
        } else {
            LayoutAnim::Hide(digit);
        }
        power *= 10;
    }
    PlayToAndHold(anims[kRedGauge], kFullGauge);
    PlayToAndHold(anims[kPlate], kFullGauge);
    LayoutAnim::Hide(anims[kRedGauge]);
    LayoutAnim::Hide(anims[kDangerPlate]);

    const int32_t flashScene = side == 0 ? 10 : 12;
    LayoutAnim::Release(&anims[kHealFlash]);
    LayoutAnim::Release(&anims[kDamageFlash]);
    anims[kHealFlash] = CreatePlateAnim(kBattleSheet, kFlashLayoutFile, flashScene);
    anims[kDamageFlash] = CreatePlateAnim(kBattleSheet, kFlashLayoutFile, flashScene + 1);
    LayoutAnim::Hide(anims[kHealFlash]);
    LayoutAnim::Hide(anims[kDamageFlash]);
    displayedValue = hp;
    flags |= kShown;
}

void HpPlate::SetFigure(int32_t value) {
    if ((flags & kShown) == 0) {
        return;
    }
    const int32_t shownDigits = DamageFigure::CountDigits(value);
    int64_t power = 1;
    for (int32_t slot = 0; slot < digitCount; ++slot) {
        const LayoutAnimHandle digit = anims[static_cast<size_t>(kFirstDigit + slot)];
        if (slot < shownDigits) {
            LayoutAnim::SetVisible(digit, true);
            LayoutAnim::SetPatternFrame(digit, static_cast<float>((value % (power * 10)) / power));
        } else {
            LayoutAnim::Hide(digit);
        }
        power *= 10;
    }
    const float percent = static_cast<float>(value) / static_cast<float>(maxHp) * kFullGauge;
    if (!std::isfinite(percent)) {
        return; // no maximum: the gauges stay as they are
    }
    HoldAt(anims[kGreenGauge], percent);
    if (percent >= kDangerPercent) {
        LayoutAnim::SetVisible(anims[kPlate], true);
        LayoutAnim::Hide(anims[kDangerPlate]);
        return;
    }
    LayoutAnim::Hide(anims[kPlate]);
    const LayoutAnimHandle danger = anims[kDangerPlate];
    LayoutAnim::SetVisible(danger, true);
    if (LayoutAnim* record = LayoutAnim::FromHandle(danger)) {
        record->flags &= ~(LayoutAnimFlag::Paused | LayoutAnimFlag::StopAtLoopEnd);
        record->frame = 0.0f;
        record->rangeStart = -1.0f;
        record->rangeEnd = -1.0f;
    }
    LayoutAnim::SetLoop(danger, true, 0.0f, kDangerLoopEnd);
}

void HpPlate::ShowPlate() {
    flags |= kShown;
    LayoutAnim::SetVisible(anims[kPlate], true);
    LayoutAnim::SetVisible(anims[kGreenGauge], true);
    if (trailShown == 1) {
        LayoutAnim::SetVisible(anims[kRedGauge], true);
    }
    LayoutAnim::SetVisible(anims[kAppIcon], true);
    LayoutAnim::SetVisible(anims[kAppNumber], true);
    SetFigure(hp);
}

void HpPlate::HidePlate() {
    if ((flags & kShown) == 0) {
        return;
    }
    flags &= ~kShown;
    for (LayoutAnimHandle anim : anims) {
        LayoutAnim::Hide(anim);
    }
}

void HpPlate::SetVisible(int32_t visible, int32_t force) {
    if (force == 0 && NeverHides()) {
        for (LayoutAnimHandle anim : anims) {
            LayoutAnim::SetLayer(anim, visible != 0 ? kShownLayer : kTeamBattleHiddenLayer);
        }
        ShowPlate();
        return;
    }
    if (visible == 1) {
        ShowPlate();
    } else {
        HidePlate();
    }
}

void HpPlate::AddHp(int32_t amount) {
    if (IsOnlineTeamBattleRound()) {
        amount = 0;
    }
    hp = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(hp) + amount, 0, std::max(maxHp, 0)));
    StartCount();
}

void HpPlate::AddScaledHp(int32_t amount, int32_t noScale) {
    const bool teamBattle = IsOnlineTeamBattleRound();
    if (teamBattle) {
        amount = 0;
    }
    if (hp > 0) {
        const int32_t heal = noScale != 0 ? amount : TruncateToInt32(static_cast<float>(amount) * healFactor);
        hp = SaturateToInt32(static_cast<int64_t>(hp) + heal);
        hp = std::min(hp, maxHp);
    }
    if (!teamBattle && (flags & kShown) != 0) {
        ShowFlash(kHealFlash, kDamageFlash);
    }
    StartCount();
}

void HpPlate::ShowFlash(int32_t shown, int32_t hidden) {
    HoldAt(anims[static_cast<size_t>(shown)], 0.0f);
    LayoutAnim::SetVisible(anims[static_cast<size_t>(shown)], true);
    LayoutAnim::Hide(anims[static_cast<size_t>(hidden)]);
    flashLeft = kFlashFrames;
}

void HpPlate::ApplyDamage(int32_t amount, int32_t keepAlive, int32_t flash) {
    SubtractHp(amount, keepAlive);
    if (flash == 1 && (flags & kShown) != 0) {
        ShowFlash(kDamageFlash, kHealFlash);
    }
    StartCount();
}

void HpPlate::ApplyEffect(int32_t kind, int32_t amount, int32_t flash) {
    const int32_t plateFlash = (flags & kShown) != 0 ? flash : 0;
    const bool teamBattle = IsOnlineTeamBattleRound();
    switch (kind) {
    case 0:
    case 1:
        ApplyDamage(amount, kind == 0 ? 1 : 0, plateFlash);
        break;
    case 3:
    case 6:
        if (hp > 0) {
            AddScaledHp(amount, kind == 6 ? 1 : 0);
        } else {
            AddHp(amount);
        }
        if (kind == 3 && teamBattle && side == 0) {
            TeamBattleSystem::GetInstance().ResendTeamState(0);
        }
        break;
    case 4:
    case 7:
        maxHp = SaturateToInt32(static_cast<int64_t>(maxHp) + (teamBattle ? 0 : amount));
        hp = std::min(hp, maxHp);
        SetFigure(hp);
        if (kind == 4 && teamBattle && side == 0) {
            TeamBattleSystem::GetInstance().ResendTeamState(0);
        }
        break;
    default:
        break;
    }
}

void HpPlate::SetHitPoints(int32_t maximum, int32_t current) {
    maxHp = maximum;
    hp = current;
    displayedValue = current;
    countFrom = countTo = current;
    countLeft = 0;
}

void HpPlate::RecordRound(int32_t round) {
    if (round >= 1 && round <= kHpPlateLastSnapshotRound) {
        roundHp[static_cast<size_t>(round - 1)] = hp;
    } else if (round == 0) {
        roundHp[0] = hp;
    }
    roundDamage = 0;
    roundCap = -1;
}

void HpPlate::ResetDamage() {
    percentLimit = 100.0f;
    reductionPercent = 0.0f;
    armedAmount = 0;
    armedExtra = 0;
    appliedPercent = 0.0f;
    attackDamage = 0;
    lastKeepAlive = 0;
    keepAliveRequest = 0;
    if (IsOnlineTeamBattleRound()) {
        TeamBattleSystem::GetInstance().ClearRoundTree();
    }
}

void HpPlate::UpdateGauge(int32_t amount, int32_t extra) {
    if (amount <= 0) {
        return;
    }
    const float percent = static_cast<float>(hp) * kFullGauge / static_cast<float>(maxHp);
    const LayoutAnimHandle red = anims[kRedGauge];
    if (red != 0 && percent > 0.0f && trailShown == 0) {
        LayoutAnim::SetVisible(red, true);
        HoldAt(red, percent);
        trailShown = 1;
    }
    if ((flags & kShown) == 0) {
        LayoutAnim::Hide(red);
    }
    armedAmount = amount;
    armedExtra = extra;
    appliedPercent = 0.0f;
    percentLimit = 100.0f;
    reductionPercent = 0.0f;
}

void HpPlate::StepDamage(float percent) {
    if (appliedPercent >= percentLimit || !(percent > 0.0f)) {
        return;
    }
    shakeLeft = kShakeFrames;
    shakeAmplitude = kShakeAmplitude;
    const float step = std::min(percent, percentLimit - appliedPercent);
    appliedPercent += step;
    const float extra = armedExtra > 0 ? static_cast<float>(armedExtra) * step * 0.01f : 0.0f;
    const float damage =
        (1.0f - reductionPercent * 0.01f) * (static_cast<float>(armedAmount) * step * 0.01f) + extra + 0.5f;
    SubtractHp(TruncateToInt32(damage), keepAliveRequest);
    StartCount();
}

int32_t HpPlate::FinishDamage(int32_t damageSide, int32_t skipRest) {
    if (skipRest != 0) {
        appliedPercent = 100.0f;
    }
    StepDamage(percentLimit - appliedPercent);
    keepAliveRequest = 0;
    if (trailShown == 1 && drainState == 0) {
        drainState = 1;
        drainProgress = 0.0f;
    }
    DemoPlayer* player = DemoPlayer::GetInstance();
    DamageFigure* figure = player != nullptr ? player->damageFigure.get() : nullptr;
    if (figure != nullptr) {
        if (damageSide >= 0) {
            BattleManager* manager = GetBattleManager();
            figure->side = damageSide;
            figure->value = manager != nullptr && damageSide <= 1
                                ? manager->GetState().hpPlates[static_cast<size_t>(damageSide)].attackDamage
                                : (damageSide == side ? attackDamage : figure->value);
            figure->finished = 0;
        }
        figure->Show();
    }
    if (IsOnlineTeamBattleRound()) {
        TeamBattleSystem::GetInstance().ReportDamage(attackDamage, lastKeepAlive);
    }
    return 0;
}

void HpPlate::SubtractHp(int32_t amount, int32_t keepAlive) {
    if (amount <= 0) {
        return;
    }
    if (attackDamage + amount > kMaxAttackDamage) {
        amount = kMaxAttackDamage - attackDamage;
    }
    const int32_t cap = roundCap >= 0 && (attackCap < 0 || roundCap < attackCap) ? roundCap : attackCap;
    if (cap >= 0 && attackDamage + amount > cap) {
        amount = cap - attackDamage;
    }
    if (splitCap >= 0 && attackDamage + amount > splitCap) {
        excess += attackDamage + amount - splitCap;
        amount = splitCap - attackDamage;
    }
    if (amount == 0 && hp == 1) {
        hp = 0;
    }
    hp -= amount;
    battleDamage += amount;
    roundDamage += amount;
    attackDamage += amount;
    lastKeepAlive = keepAlive;
    const int32_t floor = keepAlive != 0 ? 1 : 0;
    if (hp < floor) {
        hp = floor;
    }
}

void HpPlate::ShowAppRound(int32_t round) {
    LayoutAnim::Release(&anims[kAppIcon]);
    LayoutAnim::Release(&anims[kAppNumber]);
    anims[kAppIcon] = CreatePlateAnim(kBattleSheet, kAppLayoutFile, side == 0 ? 7 : 8);
    anims[kAppNumber] = CreatePlateAnim(kBattleSheet, kAppLayoutFile, side == 0 ? 11 : 12);
    LayoutAnim::SetPatternFrame(anims[kAppNumber], static_cast<float>(round - 1));
}

void HpPlate::MarkAppUsed() {
    if (anims[kAppIcon] != 0 && LayoutAnim::IsVisible(anims[kAppIcon])) {
        LayoutAnim::Release(&anims[kAppIcon]);
        anims[kAppIcon] = CreatePlateAnim(kBattleSheet, kAppLayoutFile, side == 0 ? 9 : 10);
    }
    LayoutAnim::Release(&anims[kAppNumber]);
}

void HpPlate::StartCount() {
    countFrom = displayedValue;
    countTo = hp;
    countLeft = kCountFrames;
}

void HpPlate::StepDrain() {
    if (drainState == 1) {
        drainState = 2;
    }
    if (drainState == 2) {
        if (anims[kGreenGauge] == 0 || anims[kRedGauge] == 0) {
            drainState = 0;
            return;
        }
        const float green = CurrentFrame(anims[kGreenGauge]);
        const float red = CurrentFrame(anims[kRedGauge]);
        HoldAt(anims[kRedGauge], red + (green - red) * (drainProgress / drainFrames));
        drainProgress += 1.0f;
        if (drainProgress >= drainFrames) {
            drainState = 3;
        }
    } else if (drainState == 3) {
        trailShown = 0;
        LayoutAnim::Hide(anims[kRedGauge]);
        drainState = 0;
    }
}

void HpPlate::StepCount() {
    if (countLeft <= 0) {
        return;
    }
    --countLeft;
    int32_t value = countTo;
    if (countLeft != 0) {
        const float gap = static_cast<float>(countTo) - static_cast<float>(countFrom);
        value = TruncateToInt32(static_cast<float>(countFrom) + gap * static_cast<float>(kCountFrames - countLeft) /
                                                                    static_cast<float>(kCountFrames));
    }
    displayedValue = value;
    SetFigure(value);
}

void HpPlate::StepShake() {
    shakeX = 0.0f;
    shakeY = 0.0f;
    if (shakeLeft > 0) {
        BattleContext* context = GetBattleContext();
        RandomGenerator* random = context != nullptr ? &context->random : nullptr;
        const uint32_t r1 = random != nullptr ? random->NextUInt() : 0;
        const uint32_t r2 = random != nullptr ? random->NextUInt() : 0;
        const float amplitude = shakeAmplitude;
        const float sideShift = side == 0 ? -amplitude / 2.0f : amplitude / 2.0f;
        shakeX = static_cast<float>(static_cast<int32_t>(r1 % 200u) - 100) * 0.01f * amplitude + sideShift;
        shakeY = static_cast<float>(static_cast<int32_t>(r2 % 200u) - 100) * 0.01f * amplitude - sideShift;
        --shakeLeft;
    }
    for (int32_t slot = 0; slot < kHealFlash; ++slot) {
        LayoutAnim::SetOffset(anims[static_cast<size_t>(slot)], shakeX, shakeY, 0.0f);
    }
}

void HpPlate::Update() {
    StepDrain();
    StepCount();
    if (flashLeft > 0 && --flashLeft == 0) {
        LayoutAnim::Hide(anims[kHealFlash]);
        LayoutAnim::Hide(anims[kDamageFlash]);
    }
    StepShake();
}

} // namespace Vantor::Velk
