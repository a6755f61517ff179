#include "game/battle/BattleChara.h"

#include "game/battle/AccessoryCards.h"
#include "game/battle/BattleCamera.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/combo/ComboUnit.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CameraWork.h"
#include "game/battle/HpPlate.h"
#include "game/battle/ability/CardAbility.h"
#include "game/battle/chara/BattleCharaModel.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardInfo.h"
#include "game/data/CardRules.h"
#include "game/resource/CharacterResourceSlots.h"
#include "game/resource/FormBinding.h"
#include "game/resource/SoundManager.h"
#include "game/resource/form/FormPlayer.h"
#include "game/resource/model/CharacterDescriptionPath.h"
#include "game/resource/timeline/AnimInfo.h"
#include "game/resource/timeline/FormResource.h"
#include "game/resource/timeline/TimelineData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr uint32_t CharaChannelBits(std::initializer_list<int32_t> channels, int32_t first = 0) {
    uint32_t bits = 0;
    for (int32_t channel : channels) {
        bits |= 1u << (channel - first);
    }
    return bits;
}

// Which channels each layer (battle, round, attack) keeps, per operation.
constexpr uint32_t kCharaAddChannels[3] = {
    CharaChannelBits({0, 1, 2, 3, 6, 10, 15, 17, 20, 21, 25, 26, 27, 28}),
    CharaChannelBits({0, 1, 2, 3, 6, 17, 20, 21, 25, 26, 27, 28}),
    CharaChannelBits({0, 3, 6, 20}),
};
constexpr uint32_t kCharaSetChannels[3] = {
    CharaChannelBits({28, 29}),
    CharaChannelBits({22, 23, 24, 28, 29}),
    0,
};
constexpr uint32_t kCharaFloatChannels[3] = {
    CharaChannelBits({4, 5, 8, 9, 12, 14, 16, 18}),
    CharaChannelBits({4, 5, 8, 12, 14, 18, 19}),
    CharaChannelBits({4, 8, 12}),
};
constexpr uint32_t kCharaFlagChannels[3] = {
    CharaChannelBits({30, 31, 32, 33, 36, 37, 38, 40, 41, 42, 43, 44, 45}, 30),
    CharaChannelBits({30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42, 43, 44, 45}, 30),
    CharaChannelBits({34, 42, 43, 44}, 30),
};

constexpr int32_t kChannelPower = 0;
constexpr int32_t kChannelGuard = 2;
constexpr int32_t kChannelAttackStaminaExtra = 7;
constexpr int32_t kChannelArmedDamage = 11;
constexpr int32_t kChannelStaminaExtra = 13;
constexpr int32_t kChannelCostReduction = 15;
constexpr int32_t kChannelFlatFactor = 16;
constexpr int32_t kChannelTargeting = 20;
constexpr int32_t kChannelTargetOverride = 24;
constexpr int32_t kFlagGuardIgnored = 31;

bool CharaHasChannel(const uint32_t masks[3], int32_t channel, StatLayer layer, int32_t first = 0) {
    const int32_t bit = channel - first;
    const auto index = static_cast<int32_t>(layer);
    return index >= 0 && index < 3 && bit >= 0 && bit < 32 && (masks[index] & (1u << bit)) != 0;
}

int32_t ClampedAtZero(int32_t sum) {
    return TruncateToInt32(std::max(0.0f, static_cast<float>(sum)));
}

BattleChara::HeroLaboNotice& HeroLaboNoticeSlot() {
    static BattleChara::HeroLaboNotice notice;
    return notice;
}

BattleState* CurrentBattleStateForChara() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

HpPlate* OpposingHpPlate(int32_t side) {
    BattleState* state = CurrentBattleStateForChara();
    return state != nullptr && (side == 0 || side == 1) ? &state->hpPlates[static_cast<size_t>(1 - side)] : nullptr;
}

} // namespace

BattleChara::BattleChara(int32_t initialResourceSlot) : resourceSlot(initialResourceSlot) {
    for (size_t i = 0; i < m_layers.size(); ++i) {
        ResetLayer(&m_layers[i], static_cast<StatLayer>(i));
    }
}

BattleChara::~BattleChara() {
    ReleaseResources();
}

void BattleChara::SetHeroLaboNotice(HeroLaboNotice notice) {
    HeroLaboNoticeSlot() = std::move(notice);
}

void BattleChara::ResetLayer(Layer* layer, StatLayer which) {
    layer->ints.fill(0);
    layer->floats.fill(1.0f);
    layer->flags = 0;
    if (which == StatLayer::Round) {
        layer->ints[kChannelTargetOverride] = -1;
    }
}

void BattleChara::AddInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == kChannelAttackStaminaExtra) {
        BattleState* state = CurrentBattleStateForChara();
        if (layer == StatLayer::Attack && state != nullptr) {
            state->pendingStaminaExtras[1] = SaturateToInt32(int64_t{state->pendingStaminaExtras[1]} + value);
        }
        return;
    }
    if (channel == kChannelStaminaExtra) {
        if (BattleState* state = CurrentBattleStateForChara()) {
            state->pendingStaminaExtras[0] = SaturateToInt32(int64_t{state->pendingStaminaExtras[0]} + value);
        }
        return;
    }
    if (channel == kChannelArmedDamage) {
        if (HpPlate* plate = OpposingHpPlate(side)) {
            const float factor = GetLayer(StatLayer::Battle).floats[kChannelFlatFactor];
            const int32_t armed = TruncateToInt32(static_cast<float>(value) * factor +
                                                  static_cast<float>(plate->armedAmount) +
                                                  static_cast<float>(plate->armedExtra));
            if (armed > 0) {
                plate->armedAmount = armed;
            }
        }
        return;
    }
    if (!CharaHasChannel(kCharaAddChannels, channel, layer)) {
        return;
    }
    if (channel == kChannelTargeting && value < 0 && side == 0 && rarity == "SEC" && HeroLaboNoticeSlot()) {
        HeroLaboNoticeSlot()(*this);
    }
    int32_t& stored = LayerOf(layer).ints[static_cast<size_t>(channel)];
    stored = SaturateToInt32(int64_t{stored} + value);
}

void BattleChara::MulFloat(int32_t channel, float factor, StatLayer layer) {
    if (channel == kChannelPower) {
        ScalePower(factor, layer);
        return;
    }
    if (channel == kChannelGuard) {
        ScaleGuard(factor, layer);
        return;
    }
    if (channel == kChannelArmedDamage) {
        if (HpPlate* plate = OpposingHpPlate(side)) {
            const int32_t armed =
                TruncateToInt32((static_cast<float>(plate->armedAmount) + static_cast<float>(plate->armedExtra)) * factor);
            if (armed > 0) {
                plate->armedAmount = armed;
            }
        }
        return;
    }
    if (CharaHasChannel(kCharaFloatChannels, channel, layer)) {
        LayerOf(layer).floats[static_cast<size_t>(channel)] *= factor;
    }
}

void BattleChara::SetInt(int32_t channel, int32_t value, StatLayer layer) {
    if (channel == kChannelPower) {
        SetPower(value, layer);
        return;
    }
    if (channel == kChannelGuard) {
        SetGuard(value, layer);
        return;
    }
    if (channel == kChannelArmedDamage) {
        HpPlate* plate = OpposingHpPlate(side);
        if (plate != nullptr && value > 0) {
            plate->armedAmount = value;
        }
        return;
    }
    if (CharaHasChannel(kCharaSetChannels, channel, layer)) {
        LayerOf(layer).ints[static_cast<size_t>(channel)] = value;
    }
}

void BattleChara::SetFlag(int32_t channel, bool on, StatLayer layer) {
    if (!CharaHasChannel(kCharaFlagChannels, channel, layer, kFirstFlagChannel)) {
        return;
    }
    const uint32_t bit = 1u << (channel - kFirstFlagChannel);
    uint32_t& flags = LayerOf(layer).flags;
    flags = on ? (flags | bit) : (flags & ~bit);
}

int32_t BattleChara::GetInt(int32_t channel, StatLayer layer) const {
    const auto index = static_cast<size_t>(layer);
    return channel >= 0 && channel < kIntChannels && index < 3 ? m_layers[index].ints[static_cast<size_t>(channel)] : 0;
}

float BattleChara::GetFloat(int32_t channel, StatLayer layer) const {
    const auto index = static_cast<size_t>(layer);
    return channel >= 0 && channel < kFloatChannels && index < 3 ? m_layers[index].floats[static_cast<size_t>(channel)]
                                                                 : 1.0f;
}

bool BattleChara::GetFlag(int32_t channel, StatLayer layer) const {
    const auto index = static_cast<size_t>(layer);
    if (channel < kFirstFlagChannel || channel > kLastFlagChannel || index >= 3) {
        return false;
    }
    return (m_layers[index].flags & (1u << (channel - kFirstFlagChannel))) != 0;
}

int32_t BattleChara::GetPowerSum() const {
    return SaturateToInt32(int64_t{cardPower} + avatarPower + GetInt(kChannelPower, StatLayer::Battle) +
                           GetInt(kChannelPower, StatLayer::Round) + GetInt(kChannelPower, StatLayer::Attack));
}

int32_t BattleChara::GetGuardSum() const {
    return SaturateToInt32(int64_t{cardGuard} + avatarGuard + GetInt(kChannelGuard, StatLayer::Battle) +
                           GetInt(kChannelGuard, StatLayer::Round));
}

void BattleChara::ScalePower(float x, StatLayer layer) {
    const int32_t total = ClampedAtZero(GetPowerSum());
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelPower];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelPower];
    int32_t& attack = LayerOf(StatLayer::Attack).ints[kChannelPower];
    switch (layer) {
    case StatLayer::Battle: {
        const int64_t own = int64_t{total} - round - attack;
        battle = SaturateToInt32(int64_t{battle} + TruncateToInt32(static_cast<float>(own) * (x - 1.0f)));
        round = TruncateToInt32(static_cast<float>(round) * x);
        attack = TruncateToInt32(static_cast<float>(attack) * x);
        break;
    }
    case StatLayer::Round:
        round = SaturateToInt32(int64_t{round} + TruncateToInt32(static_cast<float>(total) * (x - 1.0f)));
        break;
    case StatLayer::Attack:
        attack = SaturateToInt32(int64_t{attack} + TruncateToInt32(static_cast<float>(total) * (x - 1.0f)));
        break;
    }
}

void BattleChara::SetPower(int32_t v, StatLayer layer) {
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelPower];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelPower];
    int32_t& attack = LayerOf(StatLayer::Attack).ints[kChannelPower];
    switch (layer) {
    case StatLayer::Battle: {
        round = 0;
        attack = 0;
        const int32_t own = ClampedAtZero(SaturateToInt32(int64_t{cardPower} + avatarPower + battle));
        battle = SaturateToInt32(int64_t{battle} + v - own);
        break;
    }
    case StatLayer::Round:
        round = SaturateToInt32(int64_t{round} + v - ClampedAtZero(GetPowerSum()));
        break;
    case StatLayer::Attack:
        attack = SaturateToInt32(int64_t{attack} + v - ClampedAtZero(GetPowerSum()));
        break;
    }
}

void BattleChara::ScaleGuard(float x, StatLayer layer) {
    const int32_t total = ClampedAtZero(GetGuardSum());
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelGuard];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelGuard];
    if (layer == StatLayer::Battle) {
        battle = SaturateToInt32(int64_t{battle} +
                                 TruncateToInt32(static_cast<float>(int64_t{total} - round) * (x - 1.0f)));
        round = TruncateToInt32(static_cast<float>(round) * x);
    } else if (layer == StatLayer::Round) {
        round = SaturateToInt32(int64_t{round} + TruncateToInt32(static_cast<float>(total) * (x - 1.0f)));
    }
}

void BattleChara::SetGuard(int32_t v, StatLayer layer) {
    int32_t& battle = LayerOf(StatLayer::Battle).ints[kChannelGuard];
    int32_t& round = LayerOf(StatLayer::Round).ints[kChannelGuard];
    if (layer == StatLayer::Battle) {
        round = 0;
        const int32_t own = ClampedAtZero(SaturateToInt32(int64_t{cardGuard} + avatarGuard + battle));
        battle = SaturateToInt32(int64_t{battle} + v - own);
    } else if (layer == StatLayer::Round) {
        round = SaturateToInt32(int64_t{round} + v - ClampedAtZero(GetGuardSum()));
    }
}

float BattleChara::GetGuardFactor() const {
    if (GetFlag(kFlagGuardIgnored, StatLayer::Battle) || GetFlag(kFlagGuardIgnored, StatLayer::Round)) {
        return 1.0f;
    }
    const float guard = std::max(0.0f, static_cast<float>(GetGuardSum()));
    return 0.9f * std::exp2(-0.0002f * guard) + 0.1f;
}

int32_t BattleChara::GetSpecialMoveCost() const {
    return SaturateToInt32(int64_t{cardSpecialMoveCost} + avatarSpecialMoveCost -
                           GetInt(kChannelCostReduction, StatLayer::Battle));
}

void BattleChara::ClampChannel4() {
    for (Layer& layer : m_layers) {
        layer.floats[4] = std::max(layer.floats[4], 1.0f);
    }
}

void BattleChara::ClampChannel8() {
    for (Layer& layer : m_layers) {
        layer.floats[8] = std::min(layer.floats[8], 1.0f);
    }
}

void BattleChara::ResetRoundLayer() {
    ResetLayer(&LayerOf(StatLayer::Round), StatLayer::Round);
    for (const std::unique_ptr<CardAbility>& ability : m_abilities) {
        if (ability) {
            ability->Reset();
        }
    }
    powerSwing = 0;
}

void BattleChara::ResetAttackLayer() {
    ResetLayer(&LayerOf(StatLayer::Attack), StatLayer::Attack);
}

int32_t ComputeUnitPower(const BattleChara& chara) {
    const int32_t power = ClampedAtZero(chara.GetPowerSum());
    if (chara.hasLevelRecord && !chara.levelRecordDisabled) {
        return SaturateToInt32(int64_t{power} + chara.levelPowerBonus);
    }
    return power;
}

} // namespace Vantor::Velk

namespace Vantor::Velk {

namespace {

constexpr int32_t kCharaVoiceSheetBase = BattleChara::kVoiceSheetBase;
constexpr int32_t kCharaSoundMarkLimit = 32;
constexpr float kCharaDegreesPerRadian = 57.295776f;

// The special cards whose power, guard and cost the battle's start scene shows.
bool IsListedSpecialCardId(int32_t id) {
    if (id >= 100000 && id <= 100003) {
        return true;
    }
    return (id >= 101830 && id <= 101833) || (id >= 102020 && id <= 102034) || (id >= 102230 && id <= 102244) ||
           (id >= 102564 && id <= 102568);
}

int32_t ReadCharaInt32(const void* base, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(value));
    return value;
}

bool IsSafeCharacterCode(const std::string& code) {
    return code.find("..") == std::string::npos && code.find('/') == std::string::npos &&
           code.find('\\') == std::string::npos;
}

BattleState* CurrentCharaBattleState() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? &manager->GetState() : nullptr;
}

} // namespace

const std::string& BattleChara::MotionFolder() {
    static const std::string folder = "resource/form/scene/motion/";
    return folder;
}

const std::array<std::string, BattleChara::kMotionCount>& BattleChara::MotionFileNames() {
    static const std::array<std::string, kMotionCount> names = {
        "chara_mtn_ftwk.xml",       "chara_mtn_move_front.xml", "chara_mtn_move_back.xml", "chara_mtn_move_left.xml",
        "chara_mtn_move_right.xml", "chara_mtn_supporter.xml",  "chara_mtn_ability.xml",   "chara_mtn_tired.xml",
        "chara_mtn_def.xml",        "chara_mtn_sorb_get.xml",
    };
    return names;
}

bool BattleChara::IsAvatarCardForSetup(int32_t card) const {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr && database->IsAvatarRaceCard(card);
}

int32_t BattleChara::GetColourNumber() const {
    const CardDatabase* database = CardDatabase::GetInstance();
    return database != nullptr ? database->ParseHexField(cardIndex) : -1;
}

bool BattleChara::HasSpecialMoveDemo() const {
    return cardInfo && cardInfo->move != nullptr && ReadCharaInt32(cardInfo->move, 28) > 0;
}

int32_t BattleChara::Setup(int32_t newSide, int32_t unitSlot, int32_t card, BattleUnit* newUnit, int32_t high,
                           int32_t giant) {
    highSlot = high;
    CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
    if (resourceSlot == -1 && slots != nullptr) {
        if (highSlot != 0) {
            for (int32_t slot = kFirstHighSlot; slot <= kLastHighSlot; ++slot) {
                if (slots->TryReserve(slot)) {
                    resourceSlot = slot;
                    break;
                }
            }
        } else {
            resourceSlot = slots->FindFree(newSide == 1 ? 9 : 0, true);
            if (resourceSlot == 0) {
                slots->TryReserve(0);
            }
        }
    }
    if (resourceSlot < 0) {
        return 0;
    }
    side = newSide;
    unitNumber = unitSlot + 9 * side;
    nameCardIndex = card;
    isAvatar = IsAvatarCardForSetup(card) ? 1 : 0;
    specialCard = card;
    playbackSlot = unitNumber + 9 * side;
    if (playbackSlot >= 0 && playbackSlot < kCharaSoundMarkLimit) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->SetCharacterMark(playbackSlot, true);
        }
    }
    unit = newUnit;
    const AvatarStatus::SideStatus* avatar = AvatarSide(side);
    if (isAvatar != 0 && avatar != nullptr) {
        for (int32_t index = 0; index < 3; ++index) {
            avatarValues[static_cast<size_t>(index)] = AvatarStatus::GetInstance()->GetCardParameter(side, index);
        }
        avatarPower = avatarValues[1];
        avatarGuard = avatarValues[2];
        avatarSpecialMoveCost = avatar->specialMoveCost;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    const int32_t cardId = database != nullptr ? database->GetCardId(card) : -1;
    specialCardFlag = IsListedSpecialCardId(cardId) ? 1 : 0;
    const BattleSession* session = BattleSession::GetInstance();
    const int32_t opponent = session != nullptr ? session->GetOpponentId() : -1;
    if (specialCardFlag == 0 && opponent != -1 && database != nullptr) {
        if (const uint8_t* record = database->FindMission(opponent)) {
            for (size_t index = 0; index < 4; ++index) {
                if (ReadCharaInt32(record, 0x78 + 4 * index) == cardId) {
                    specialCardFlag = 1;
                }
            }
        }
    }
    if (Load(card, newUnit, nullptr, giant) != 1) {
        return 0;
    }
    battleType = cardInfo->battleType;
    if (const CardData::CardRecord* record = cardInfo->record) {
        cardPower = record->battleParameter2;
        cardGuard = record->battleParameter3;
        thirdValue = record->grade;
        cardSpecialMoveCost = record->specialMoveLevel;
    }
    RefreshUnitData();
    return 1;
}

std::string BattleChara::ChooseMotionFolder(int32_t giant) {
    const BattleGameData& data = BattleGameData::Get();
    const CardRules& rules = CardRules::Get();
    const char* word = cardInfo && cardInfo->record != nullptr ? cardInfo->record->battleTypeWord : nullptr;
    int32_t kind = 0;
    for (int32_t index = 0; word != nullptr && index < CardRules::kSpecialTypeWordCount; ++index) {
        const std::string& typeWord = rules.specialTypeWords[static_cast<size_t>(index)];
        if (!typeWord.empty() && typeWord == word) {
            kind = data.SpecialKindOfTypeWord(index + 1);
            break;
        }
    }
    if (kind == 4) {
        specialKind = 4;
        return "big/";
    }
    if (kind >= 5) {
        specialKind = kind;
        return "cmn/";
    }
    const int32_t largeKind = cardInfo ? cardInfo->bossKind : 0;
    if (largeKind == 3) {
        specialKind = kSpecialGiant;
        return "cmn/";
    }
    if (largeKind == 4) {
        specialKind = kSpecialWishWyrm;
        return data.wishWyrmMotionFolder.empty() ? std::string("cmn/") : data.wishWyrmMotionFolder + "/";
    }
    return giant == 1 ? "big/" : "cmn/";
}

int32_t BattleChara::Load(int32_t card, BattleUnit* newUnit, BattleChara* pending, int32_t giant) {
    const CardDatabase* database = CardDatabase::GetInstance();
    cardInfo.reset();
    if (database == nullptr) {
        return 0;
    }
    cardInfo = std::make_unique<CardInfo>(card, side);
    cardIndex = card;
    characterCode = card >= 0 && card < database->GetCardCount() ? database->GetCharacterCode(card) : "";
    tNumber = database->GetFormNumber(card);
    if (firstTNumber == -1) {
        firstTNumber = tNumber;
    }
    if (pending != nullptr) {
        std::swap(resourceSlot, pending->resourceSlot);
        std::swap(formPlayer, pending->formPlayer);
        std::swap(model, pending->model);
        if (model) {
            model->owner = this;
            if (pending->model) {
                model->position = pending->model->position;
                model->rotation = pending->model->rotation;
                model->SetHidden(pending->model->IsHidden());
            }
        }
        if (pending->model) {
            pending->model->owner = pending;
        }
        overrideFlag = pending->overrideFlag;
        return 1;
    }
    FormBindingSet bindings;
    FillFormBinding(0, *bindings.Get(0, 0), newUnit);
    // A code that could leave the form folder builds no path.
    if (!IsSafeCharacterCode(characterCode)) {
        LogPrint("battle", "BattleChara: character code \"%s\" refused", characterCode.c_str());
        cardInfo.reset();
        return 0;
    }
    const int32_t colour = GetColourNumber();
    const std::string formPath = "resource/form/character/" + characterCode + "/" + characterCode +
                                 CharacterVariantSuffix(colour, 0) + CharacterVariantSuffix(tNumber, 1) + ".xml";
    FormLoader& loader = FormSet::GetLoader();
    if (characterCode.empty() || loader.Exists(formPath) == 0) {
        cardInfo.reset();
        return 0;
    }
    formPlayer = std::make_unique<FormPlayer>();
    formPlayer->SetBindings(bindings);
    const std::string folder = ChooseMotionFolder(giant);
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const std::string& file = MotionFileNames()[static_cast<size_t>(motion)];
        std::string path = MotionFolder() + folder + file;
        if (loader.Exists(path) == 0) {
            path = MotionFolder() + "cmn/" + file;
        }
        std::string label;
        formPlayer->Load(label, path, motion);
    }
    formPlayer->SetAvatarSwitch(IsAvatarCardForSetup(card) ? 1 : 0);
    formPlayer->SetTrackSwitch(1);
    formPlayer->Rebind();
    model = std::make_unique<BattleCharaModel>();
    model->Setup(card, this);
    const char* moveName = database->GetSpecialMoveName(card);
    const std::string& placeholder = CardRules::Get().defaultMoveName;
    if (moveName != nullptr && !placeholder.empty() && placeholder == moveName) {
        specialReady = 1;
    }
    if (specialReady == 0) {
        LoadBattleFiles(-1, 1);
    }
    return 1;
}

void BattleChara::TakeOver(int32_t card, BattleChara* pending) {
    specialCard = card;
    if (pending != nullptr && pending->HasSpecialMoveDemo() && !HasSpecialMoveDemo()) {
        specialReady = pending->specialReady;
        specialRequested = pending->specialRequested;
        specialState = pending->specialState;
    }
    if (Load(card, nullptr, pending, 0) == 1) {
        // Mode 2: the stored position and rotation are only written again.
        WriteTransformIntoMotions(true);
        WriteTransformIntoMotions(false);
    }
    AlignMotionLengths();
    if (formPlayer) {
        formPlayer->ChangeGroup(0, 0);
        StartMotionGroup(0);
        flags |= kLoopMotion;
    }
}

void BattleChara::StartMotionGroup(int32_t group) {
    formPlayer->StartGroupTrack(group);
    std::shared_ptr<FormResource> first;
    if (formPlayer->GetForm(0, first) == 0) {
        formPlayer->NotifyTracks(first);
    }
    formPlayer->SetFrame(FrameTime(0.0f), -1);
    formPlayer->ResetLength(group);
}

int32_t BattleChara::IsLoaded() {
    if (!formPlayer || formPlayer->IsReady() != 1 || IsSpecialMoveReady() != 1) {
        return 0;
    }
    if (!model || model->UpdateLoading() != 1) {
        return 0;
    }
    const FormSet* set = formPlayer->GetFormSet();
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        const FormSet::Group* group = set != nullptr ? set->GetGroup(motion) : nullptr;
        if (group == nullptr || group->empty() || !group->front().resource ||
            FormSet::GetLoader().Poll(*group->front().resource) != 1) {
            return 0;
        }
    }
    ApplyAttachments();
    return 1;
}

void BattleChara::PlayMotion(int32_t motion, int32_t loop, int32_t force, int32_t changeGroup) {
    // Only the ten motions exist.
    if (motion < 0 || motion >= kMotionCount || !formPlayer) {
        return;
    }
    if (motion == formPlayer->GetCurrentGroup() && force != 1) {
        return;
    }
    if (changeGroup == 1) {
        formPlayer->ChangeGroup(motion, force);
    } else if (motion < formPlayer->GroupCount()) {
        formPlayer->SelectGroup(motion);
    }
    if (loop != 0) {
        flags |= kLoopMotion;
    } else {
        flags &= ~kLoopMotion;
    }
    StartMotionGroup(motion);
}

int32_t BattleChara::IsMotionFinished() const {
    if (!formPlayer) {
        return 0;
    }
    FrameTime frame;
    FrameTime length;
    formPlayer->GetFrame(frame, 0);
    formPlayer->GetLength(length, -1);
    return frame.frames >= length.frames - 1.0f ? 1 : 0;
}

void BattleChara::UpdateMotion() {
    if ((flags & kInactive) != 0 || !formPlayer) {
        return;
    }
    if (const BattleState* state = CurrentCharaBattleState()) {
        if ((state->flags & (BattleState::kDemoRunning | BattleState::kCutScene | BattleState::kInsertDemo)) != 0) {
            return;
        }
    }
    FrameTime frame;
    FrameTime length;
    formPlayer->GetFrame(frame, 0);
    formPlayer->GetLength(length, -1);
    float next = frame.frames + 1.0f;
    if (next >= length.frames) {
        if ((flags & kLoopMotion) != 0) {
            next = 0.0f;
        } else if ((flags & kReturnMotion) != 0) {
            if (returnMotion >= 0 && returnMotion < kMotionCount) {
                PlayMotion(returnMotion, 1, 0, 1);
            } else {
                PlayMotion(0, 1, 1, 1);
            }
            flags &= ~kReturnMotion;
            return;
        } else {
            next = length.frames - 1.0f;
        }
    }
    formPlayer->SetFrame(FrameTime(next), 0);
}

void BattleChara::SetPosition(const float value[4], int32_t mode, int32_t lift, int32_t keepHome) {
    std::array<float, 4> p{};
    for (size_t index = 0; index < 4; ++index) {
        p[index] = value[index] + positionOffset[index];
    }
    if (lift == 1) {
        p[1] += 0.1f;
    }
    if (p != position || mode > 0) {
        if (mode != 2) {
            position = p;
            if (keepHome == 0) {
                homePosition = p;
            }
        }
        WriteTransformIntoMotions(true);
    }
}

void BattleChara::SetRotation(float value[4], int32_t mode) {
    for (size_t index = 0; index < 3; ++index) {
        value[index] *= kCharaDegreesPerRadian;
    }
    value[3] = 0.0f;
    const bool differs = value[0] != rotation[0] || value[1] != rotation[1] || value[2] != rotation[2];
    if (differs || rotation[3] != 0.0f || mode > 0) {
        if (mode != 2) {
            rotation = {value[0], value[1], value[2], value[3]};
        }
        WriteTransformIntoMotions(false);
    }
}

void BattleChara::WriteTransformIntoMotions(bool writePosition) {
    // Each motion's first line names (in its frame-0 key) the TransformTarget line that places the
    // character; both of that line's frame-0 transforms take the stored position or rotation.
    FormSet* set = formPlayer ? formPlayer->GetFormSet() : nullptr;
    if (set == nullptr) {
        return;
    }
    for (FormSet::Group& group : set->groups) {
        if (group.empty() || !group.front().resource || group.front().resource->GetData() == nullptr) {
            continue;
        }
        const FormResource& resource = *group.front().resource;
        std::shared_ptr<KeyInfo> first;
        if (resource.GetLineKeyInfo(0, FrameTime(0.0f), first) != 0 || !first) {
            continue;
        }
        std::string transformLine;
        if (const auto* anim = dynamic_cast<const AnimInfo*>(first.get())) {
            transformLine = anim->TransformLine;
        } else if (const auto* null = dynamic_cast<const NullInfo*>(first.get())) {
            transformLine = null->TransformLine;
        }
        std::shared_ptr<KeyInfo> record;
        if (transformLine.empty() ||
            resource.GetData()->GetLineKeyInfo(transformLine, FrameTime(0.0f), record, 0) != 0) {
            continue;
        }
        auto* transform = dynamic_cast<TransformTargetInfo*>(record.get());
        if (transform == nullptr) {
            continue;
        }
        for (TransformValue& value : transform->Transforms) {
            if (writePosition) {
                value.Translate = position;
            } else {
                value.Rotate = rotation;
            }
        }
    }
}

void BattleChara::FillFormBinding(int32_t slot, FormBinding& binding, void* owner) const {
    // Only the eight slots of a binding exist.
    if (slot < 0 || slot >= FormBinding::kSlotCount) {
        return;
    }
    FormBinding::Values& values = binding.GetValues();
    const auto index = static_cast<size_t>(slot);
    values.names[index] = characterCode;
    values.first[index] = GetColourNumber();
    values.second[index] = tNumber;
    values.third[index] = resourceSlot;
    values.fourth[index] = cardIndex;
    values.subjects[index] = owner;
}

void BattleChara::ApplyAttachments() {
    if (isAvatar == 0) {
        return;
    }
    const AvatarStatus::SideStatus* avatar = AvatarSide(side);
    CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance();
    if (avatar != nullptr && avatar->partSet != 0) {
        if (slots != nullptr) {
            slots->SetupHeadParts(resourceSlot, avatar->partSet, side);
        }
    } else if (formPlayer) {
        for (int32_t motion = 0; motion < kMotionCount; ++motion) {
            formPlayer->SendToTracks(motion, "lear", "_default");
            formPlayer->SendToTracks(motion, "rear", "_default");
        }
    }
    if (avatar != nullptr && slots != nullptr) {
        slots->SetupChampionBelt(resourceSlot, avatar->belt, side, 0);
    }
}

void BattleChara::AlignMotionLengths() {
    if (!formPlayer) {
        return;
    }
    FormSet* set = formPlayer->GetFormSet();
    for (int32_t motion = 0; set != nullptr && motion < kMotionCount; ++motion) {
        FormSet::Group* group = set->GetGroup(motion);
        if (group == nullptr || group->empty() || !group->front().resource) {
            continue;
        }
        FrameTime value;
        formPlayer->GetLineValue(value, motion, 0);
        if (TimelineData* data = group->front().resource->GetData()) {
            for (const std::string& name : data->GetLineNames()) {
                if (!name.empty()) {
                    FrameTime start;
                    FrameTime end;
                    if (data->GetKey(name, 0, start, end) == 0) {
                        data->MoveFirstKey(name, FrameTime(0.0f), value);
                    }
                }
            }
        }
        formPlayer->SetLength(motion, value);
    }
}

void BattleChara::LoadBattleFiles(int32_t wantedCard, int32_t loadCharacterFiles) {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    const CardDatabase* database = CardDatabase::GetInstance();
    if (table == nullptr || database == nullptr || resourceSlot < 0) {
        return;
    }
    const bool high = resourceSlot >= kFirstHighSlot;
    const int32_t column = high ? resourceSlot - kFirstHighSlot : resourceSlot % 9;
    const int32_t charaCategory = high ? 4 : side + 2;
    const int32_t specialCategory = high ? 7 : side + 5;
    if (loadCharacterFiles != 0 && cardInfo && cardInfo->battleType != 3) {
        const std::string name = (characterCode + "_" + database->GetVariantCode(cardIndex)).substr(0, 6);
        // The "BC" rows are searched under the side's category (high slots included).
        const int32_t row = table->FindFileIndex(side + 2, name.c_str());
        if (row >= 0) {
            table->AssignSlot(charaCategory, column, row, cardIndex);
            table->LoadSlot(charaCategory, column);
        }
    }
    const int32_t wanted = wantedCard == -1 ? specialCard : wantedCard;
    std::string key;
    if (cardInfo && cardInfo->move != nullptr) {
        database->ComposeMoveKey(cardInfo->move->characterName, GetSpecialMoveName().c_str(), &key);
    }
    overrideFlag = false;
    const AccessoryCards* accessories = AccessoryCards::GetInstance();
    if (accessories != nullptr && accessories->IsSideActive(side) != 0) {
        const AccessoryCards::SideTables* tables = AccessoryCards::GetSide(side);
        const int32_t positionCard = accessories->GetPositionCard(side, wanted);
        const int32_t baseCard = accessories->GetBaseCard(side, positionCard);
        const int32_t baseId = database->GetCardId(baseCard);
        overrideFlag = tables->overrideList.count(positionCard) != 0 ||
                       ((CardDatabase::IsPlayerMadeCardId(baseId) || database->IsBetweenRangeMarkers(baseCard)) &&
                        positionCard == wanted);
    }
    if (BattleState* state = CurrentCharaBattleState()) {
        state->unitOverrides[static_cast<size_t>((side == 1 ? 9 : 0) + resourceSlot % 9)] = overrideFlag ? 1 : 0;
    }
    if (HasSpecialMoveDemo() && wanted != loadedSpecialCard) {
        ReleaseSpecialMove();
        const int32_t row = table->FindLabelIndex(specialCategory, key.c_str());
        table->AssignSlot(specialCategory, column, row, nameCardIndex);
        table->LoadSlot(specialCategory, column);
        specialRequested = 1;
        specialState = kSpecialRequested;
        loadedSpecialCard = wanted;
    }
}

int32_t BattleChara::IsSpecialMoveReady() {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    if (table != nullptr && !table->AreAllSlotsLoaded()) {
        return 0;
    }
    if (!HasSpecialMoveDemo() || specialReady != 0) {
        return 1;
    }
    if (specialRequested == 0) {
        return 0;
    }
    specialReady = 1;
    specialRequested = 0;
    specialState = kSpecialReady;
    if (table != nullptr && resourceSlot >= 0) {
        const bool high = resourceSlot >= kFirstHighSlot;
        const int32_t category = high ? 7 : side + 5;
        const int32_t column = high ? resourceSlot - kFirstHighSlot : resourceSlot % 9;
        if (uint8_t* image = table->GetSlotFile(category, column, 1)) {
            // Images under 32 bytes are refused (logged) by the marker.
            MarkMotionEventImageReady(image, table->GetSlotFileSize(category, column, 1));
        }
    }
    return 1;
}

void BattleChara::ReleaseSpecialMove() {
    specialRequested = 0;
    specialReady = 0;
    loadedSpecialCard = -1;
    specialState = kSpecialReleased;
    // A character without a slot releases nothing.
    if (resourceSlot < 0) {
        return;
    }
    const bool high = resourceSlot >= kFirstHighSlot;
    const int32_t category = high ? 7 : side + 5;
    const int32_t column = high ? resourceSlot - kFirstHighSlot : resourceSlot % 9;
    if (BattleResourceTable* table = BattleResourceTable::GetInstance()) {
        table->ReleaseSlot(category, column);
    }
    if (isAvatar != 0) {
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->ReleaseCueSheet((side == 0 ? 23 : 31) + resourceSlot % 9);
        }
    }
}

std::string BattleChara::GetSpecialMoveName() const {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr || cardIndex < 0 || cardIndex >= database->GetCardCount()) {
        return "ILLEGAL NAME";
    }
    const AccessoryCards* accessories = AccessoryCards::GetInstance();
    if (accessories != nullptr && accessories->IsSideActive(side) != 0 &&
        AccessoryCards::GetSide(side)->overrideList.count(cardIndex) != 0) {
        return database->GetSpecialMoveName(cardIndex);
    }
    const AvatarStatus::SideStatus* avatar = AvatarSide(side);
    const int32_t id = database->GetCardId(cardIndex);
    if (isAvatar != 0 && !CardDatabase::IsSpecialCardId(id) && avatar != nullptr) {
        return avatar->specialMoveName;
    }
    return database->GetSpecialMoveName(cardIndex);
}

int32_t BattleChara::IsTooCloseToCamera(int32_t viewport) const {
    Vector4 eye;
    if (BattleCamera* camera = GetBattleDirector(viewport)) {
        eye = camera->GetEye();
    }
    const float dx = position[0] - eye.x;
    const float dy = position[1] - eye.y;
    const float dz = position[2] - eye.z;
    return dx * dx + dy * dy + dz * dz < 10.0f ? 1 : 0;
}

CardAbility* BattleChara::FindAbilityOfKind32() const {
    for (const std::unique_ptr<CardAbility>& ability : m_abilities) {
        if (ability && ability->abilityGroup == 32) {
            return ability.get();
        }
    }
    return nullptr;
}

CardAbility* BattleChara::FindLeadAbility() const {
    CardAbility* chosen = nullptr;
    for (const std::unique_ptr<CardAbility>& ability : m_abilities) {
        if (!ability || ability->activationKind != CardAbility::kLinkActivationKind || ability->CheckCondition() < 2) {
            continue;
        }
        if (chosen == nullptr || chosen->HasLinkPriority() == 0) {
            chosen = ability.get();
        }
    }
    return chosen;
}

void BattleChara::RefreshUnitData() {
    const CardDatabase* database = CardDatabase::GetInstance();
    energyAttack = database != nullptr && database->IsEnergyBlastMove(cardIndex) ? 1 : 0;
    unitValues = {};
    if (cardInfo && cardInfo->moveKind != nullptr) {
        for (size_t index = 0; index < 3; ++index) {
            unitValues[index] = cardInfo->moveKind->values[index];
        }
    }
    specialMoveValues = {};
    if (cardInfo && cardInfo->move != nullptr) {
        specialMoveValues[0] = cardInfo->move->power;
    }
}

void BattleChara::SetAbility(int32_t slot, std::unique_ptr<CardAbility> ability) {
    if (slot >= 0 && slot < kAbilitySlots) {
        if (CardAbility* replaced = m_abilities[static_cast<size_t>(slot)].get()) {
            replaced->ForgetLinks();
        }
        m_abilities[static_cast<size_t>(slot)] = std::move(ability);
    }
}

void BattleChara::ReleaseResources() {
    if (DemoPlayer* demo = DemoPlayer::GetInstance()) {
        demo->DropActor(this, model.get());
    }
    if (cardInfo || resourceSlot >= 0) {
        ReleaseSpecialMove();
    }
    // A character without a slot (-1) has no slot, voice sheet or column to release.
    if (resourceSlot >= 0) {
        if (CharacterResourceSlots* slots = CharacterResourceSlots::GetInstance()) {
            slots->Release(resourceSlot);
        }
        if (SoundManager* sound = SoundManager::GetInstance()) {
            sound->ReleaseCueSheet(resourceSlot + kCharaVoiceSheetBase);
        }
        resourceSlot = -1;
    }
    auxObject.reset();
    for (std::unique_ptr<CardAbility>& ability : m_abilities) {
        if (ability) {
            ability->ForgetLinks();
        }
        ability.reset();
    }
    cardInfo.reset();
    formPlayer.reset();
    model.reset();
}

} // namespace Vantor::Velk
