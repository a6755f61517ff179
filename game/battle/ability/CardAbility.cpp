#include "game/battle/ability/CardAbility.h"

#include "engine/core/Heap.h"

#include "game/battle/AbilityLinkEffect.h"
#include "game/battle/AccessoryCards.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleRootValues.h"
#include "game/battle/ability/AbilityBanner.h"
#include "game/battle/ability/AbilityServices.h"
#include "game/battle/ability/AbilityTeamScan.h"
#include "game/battle/ability/AbilityTiming.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/resource/LanguageText.h"
#include "game/resource/layout/LayoutAnim.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace Vantor::Velk {

namespace {

// Owner body states: the giant form, and the states out of play.
constexpr int32_t kCardAbilityGiantState = 3;
constexpr int32_t kCardAbilityFirstOutState = 16;
constexpr int32_t kCardAbilityLastOutState = 18;
constexpr int32_t kCardAbilityOnlineMode = 4;
constexpr int32_t kCardAbilityOwnCallCue = 39;
constexpr int32_t kCardAbilityOtherCallCue = 40;
constexpr int32_t kCardAbilityTargetRuleChannel = 29;

constexpr uint64_t kCardAbilityAlignment = 16;

std::atomic<int64_t>& CardAbilityLiveBlocks() {
    static std::atomic<int64_t> live{0};
    return live;
}

BattleState* CardAbilityStateOf(BattleManager* manager) {
    return manager != nullptr ? &manager->GetState() : nullptr;
}

std::array<float, 4> CardAbilityPositionOf(const BattleUnit& unit) {
    std::array<float, 4> at{};
    unit.GetWorldPosition(at.data());
    return at;
}

} // namespace

BattleSideObject::BattleSideObject() : battleManager(Velk::GetBattleManager()) {}

BattleSideObject::~BattleSideObject() {
    battleManager = nullptr;
}

BattleManager* BattleSideObject::GetBattleManager() {
    if (battleManager == nullptr) {
        battleManager = Velk::GetBattleManager();
    }
    return battleManager;
}

void* CardAbility::operator new(std::size_t size) noexcept {
    void* block = Vantor::Allocate(size, kCardAbilityAlignment, 0, -1, 0);
    if (block != nullptr) {
        ++CardAbilityLiveBlocks();
    }
    return block;
}

void CardAbility::operator delete(void* block) noexcept {
    if (block != nullptr) {
        --CardAbilityLiveBlocks();
        Vantor::Free(block);
    }
}

int64_t CardAbility::GetLiveBlocks() {
    return CardAbilityLiveBlocks().load();
}

CardAbility::CardAbility(BattleUnit* owner, const CardData::AbilityRecord* record, int32_t activationKind)
    : abilityGroup(activationKind), owner(owner), activationKind(activationKind), record(record) {
    teamIndex = owner != nullptr ? owner->teamIndex : 0;
}

CardAbility::~CardAbility() {
    // The owner may be gone already: what names this ability is cleared by ForgetLinks.
    ReleaseEffects();
}

void CardAbility::ForgetLinks() {
    // The owner's team is asked only while it still exists (not while it deletes its units).
    if (owner != nullptr && owner->team != nullptr && !owner->team->releasing) {
        for (const std::unique_ptr<BattleUnit>& unit : owner->team->units) {
            if (unit && unit->chara.linkedAbility == this) {
                unit->chara.linkedAbility = nullptr;
            }
        }
    }
}

int32_t CardAbility::CheckCondition() {
    return AbilityAnswer::kMayAct;
}

void CardAbility::Reset() {
    linkTarget = nullptr;
    boundUnit = nullptr;
    sealed = 0;
    randomValue = static_cast<int32_t>(NextBattleRandom());
}

void CardAbility::ReleaseLink() {
    ReleaseEffects();
    linkTarget = nullptr;
}

void CardAbility::PlayActivationEffects() {
    if (activationKind == kLinkActivationKind || owner == nullptr) {
        return;
    }
    owner->PlayAbilityPose(0);
    owner->PlayBuffEffect(0);
}

int32_t CardAbility::CanActivate(int32_t mode, int32_t checkTeam) {
    if (owner == nullptr) {
        return AbilityAnswer::kCannotAct;
    }
    BattleManager* manager = GetBattleManager();
    BattleState* state = CardAbilityStateOf(manager);
    // 1. A beaten team.
    if (checkTeam == 1 && state != nullptr && teamIndex >= 0 && teamIndex <= 1 &&
        state->hpPlates[static_cast<size_t>(teamIndex)].hp <= 0) {
        return AbilityAnswer::kCannotAct;
    }
    // 2. The owner's body state.
    const int32_t body = owner->chara.specialKind;
    if (body == kCardAbilityGiantState && worksWhenGiant == 0) {
        return AbilityAnswer::kCannotAct;
    }
    if (body >= kCardAbilityFirstOutState && body <= kCardAbilityLastOutState) {
        return AbilityAnswer::kCannotAct;
    }
    // 3. Spent; 4. no stamina or sealed.
    if (usesLeft <= 0) {
        return AbilityAnswer::kCannotAct;
    }
    if (owner->stamina.stamina <= 0 || sealed != 0) {
        return AbilityAnswer::kBlocked;
    }
    // 5. The class condition.
    if (mode == 1) {
        const int32_t condition = CheckCondition();
        if (condition >= 0 && condition <= 2) {
            return condition;
        }
    }
    // 6. The placement rule of the kind.
    const bool attackZone = owner->zone != 0;
    switch (activationKind) {
    case 1:
    case 7:
        return !attackZone && worksWhenGiant == 0 ? AbilityAnswer::kWrongPlace : AbilityAnswer::kMayAct;
    case 2:
        return attackZone ? AbilityAnswer::kWrongPlace : AbilityAnswer::kMayAct;
    case 3:
        if (attackZone) {
            return AbilityAnswer::kWrongPlace;
        }
        return linkTarget != nullptr ? AbilityAnswer::kMayAct : AbilityAnswer::kNoLink;
    case 4:
    case 14: {
        const int32_t canAttack = owner->CanUseSpecial(1);
        if (!attackZone) {
            return canAttack == 1 ? AbilityAnswer::kWrongPlace : AbilityAnswer::kBlocked;
        }
        if (canAttack == 0) {
            return AbilityAnswer::kCannotAttack;
        }
        return linkTarget != nullptr ? AbilityAnswer::kMayAct : AbilityAnswer::kNoAim;
    }
    case 5:
    case 8:
    case 9:
    case 12:
    case 16:
    case 17:
        return attackZone ? AbilityAnswer::kMayAct : AbilityAnswer::kWrongPlace;
    default:
        if (activationKind >= 19 && activationKind <= 31) {
            return attackZone ? AbilityAnswer::kMayAct : AbilityAnswer::kWrongPlace;
        }
        return AbilityAnswer::kMayAct;
    }
}

int32_t CardAbility::Execute() {
    const int32_t answer = OnExecute();
    --usesLeft;
    if (activationKind != kLinkActivationKind) {
        return answer;
    }
    if (linkTarget != nullptr && linkTarget->chara.linkedAbility == this) {
        linkTarget->chara.linkedAbility = nullptr;
    }
    linkTarget = nullptr;
    return 0;
}

bool CardAbility::IsOwnerActing() {
    const BattleField* field = AbilityFieldOf(GetBattleManager());
    return field != nullptr && teamIndex == field->GetActingTeam();
}

bool CardAbility::IsOwnerDefending() {
    const BattleField* field = AbilityFieldOf(GetBattleManager());
    return field != nullptr && teamIndex != field->GetActingTeam();
}

bool IsInActingOrder(BattleUnit* unit) {
    const BattleField* found = AbilityFieldOf(GetBattleManager());
    if (unit == nullptr || found == nullptr) {
        return false;
    }
    const BattleField& field = *found;
    if (unit->teamIndex != field.GetActingTeam()) {
        return false;
    }
    const int32_t count = field.GetOrderCount();
    for (int32_t position = 0; position < count; ++position) {
        if (field.GetOrderedUnit(position) == unit) {
            return true;
        }
    }
    return false;
}

bool IsCurrentTarget(BattleUnit* unit) {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (unit == nullptr || field == nullptr) {
        return false;
    }
    return unit->teamIndex != field->GetActingTeam() && manager->GetCurrentTarget() == unit;
}

BattleTeam* CardAbility::GetTeam() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetTeam(teamIndex).get() : nullptr;
}

BattleTeam* CardAbility::GetOpposingTeam() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetTeam(1 - teamIndex).get() : nullptr;
}

int32_t CardAbility::ShowEffectPlate(int32_t plateType, int32_t flipSide, const char* text) {
    std::string caption;
    std::string body;
    if (record != nullptr) {
        const CardData::AbilityRecord* captionFrom = useVariantName != 0 && variantRecord != nullptr ? variantRecord : record;
        const CardData::AbilityRecord* textFrom = useVariantText != 0 && variantRecord != nullptr ? variantRecord : record;
        caption = captionFrom->displayName != nullptr ? captionFrom->displayName : "";
        body = textFrom->description != nullptr ? textFrom->description : "";
    }
    if (!plateText.empty()) {
        body = plateText;
    }
    if (text != nullptr) {
        body = text;
    }
    int32_t side = teamIndex;
    if (flipSide != 0 || onOpponentSide != 0) {
        side = 1 - side;
    }
    BattleState* state = CardAbilityStateOf(GetBattleManager());
    const int32_t shown = state != nullptr ? state->effectPlate.Show(side, plateType, plateStyle, caption, body, 0) : 0;
    if (plateSound >= 0) {
        return GetAbilityServices().PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, plateSound, 0);
    }
    return shown;
}

void CardAbility::PlayCallVoice(int32_t showBannerNow) {
    if (showBanner == 0) {
        return;
    }
    AbilityServices& services = GetAbilityServices();
    BattleState* state = CardAbilityStateOf(GetBattleManager());
    int32_t bannerKind = 0;
    if (bannerVoice >= 0) {
        services.PlaySound(AbilityServices::kVoiceSlot, AbilityServices::kCallSheet, bannerVoice, 0);
    } else {
        const bool ownSide = teamIndex == (onOpponentSide != 0 ? 1 : 0);
        const int32_t side = ownSide ? 0 : 1;
        if (GetBattleRootValues().BothPlayersHuman()) {
            TeamBattleSystem::GetInstance().PlayAbilityCall(side);
            bannerKind = 1;
        } else if (state != nullptr && state->settings.battleMode == kCardAbilityOnlineMode) {
            state->callVoiceSets[0].Play(side);
            bannerKind = 2;
        } else {
            services.PlaySound(AbilityServices::kVoiceSlot, AbilityServices::kCallSheet,
                               ownSide ? kCardAbilityOwnCallCue : kCardAbilityOtherCallCue, 2);
        }
    }
    if (showBannerNow == 1 && state != nullptr && state->abilityBanner) {
        state->abilityBanner->Show(bannerKind);
    }
}

void CardAbility::SelectVariantRecord(int32_t number, int32_t variantName) {
    if (record == nullptr || record->name == nullptr) {
        return;
    }
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return;
    }
    std::string name = record->name;
    if (number >= 1 && number <= 19) {
        // U+2460 + (number - 1) in UTF-8: E2 91 A0..B2.
        const uint32_t code = 0x2460u + static_cast<uint32_t>(number - 1);
        name += static_cast<char>(0xE0u | (code >> 12));
        name += static_cast<char>(0x80u | ((code >> 6) & 0x3Fu));
        name += static_cast<char>(0x80u | (code & 0x3Fu));
    }
    const CardData::AbilityRecord* found = database->FindAbilityByName(name.c_str());
    if (found == nullptr && IsAccessoryName(name.c_str())) {
        found = database->FindAbilityByName(name.substr(MakeAccessoryPrefix().size()).c_str());
    }
    if (found != nullptr) {
        variantRecord = found;
        useVariantText = 1;
        useVariantName = variantName;
    }
}

void CardAbility::ReleaseEffects() {
    linkEffect.reset();
    LayoutAnim::Release(&linkMarker);
    LayoutAnim::Release(&linkMarkerBack);
}

void CardAbility::PlayTargetEffects() {
    if (linkTarget == nullptr) {
        return;
    }
    AbilityServices& services = GetAbilityServices();
    const std::array<float, 4> at = CardAbilityPositionOf(*linkTarget);
    if (targetGetsDebuff == 0) {
        services.PlayEffect(AbilityServices::kBuffEffect, at.data());
        services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, AbilityServices::kBuffSound, 0);
        linkTarget->PlayAbilityPose(1);
    } else {
        services.PlayEffect(AbilityServices::kDebuffEffect, at.data());
        services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, AbilityServices::kDebuffSound, 0);
    }
}

void CardAbility::PlayLinkEffects() {
    if (linkTarget == nullptr || owner == nullptr) {
        return;
    }
    AbilityServices& services = GetAbilityServices();
    const std::array<float, 4> target = CardAbilityPositionOf(*linkTarget);
    services.PlayEffect(AbilityServices::kDebuffEffect, target.data());
    services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, AbilityServices::kDebuffSound, 0);
    const std::array<float, 4> self = CardAbilityPositionOf(*owner);
    services.PlayEffect(AbilityServices::kBuffEffect, self.data());
    services.PlaySound(AbilityServices::kAnySlot, AbilityServices::kEffectSheet, AbilityServices::kBuffSound, 0);
    services.PlayAbilityPose(*owner);
}

void PlayTeamActivationEffects(int32_t team) {
    BattleManager* manager = GetBattleManager();
    ForEachPresentUnit(manager != nullptr ? manager->GetTeam(team).get() : nullptr, [](BattleUnit& unit) {
        unit.PlayBuffEffect(0);
        unit.PlayAbilityPose(0);
    });
}

void CardAbility::PlayTeamEffect(int32_t team, int32_t flag) {
    BattleManager* manager = GetBattleManager();
    ForEachPresentUnit(manager != nullptr ? manager->GetTeam(team).get() : nullptr, [flag](BattleUnit& unit) {
        if (flag == 1) {
            unit.PlayBuffEffect(0);
        } else {
            unit.PlayDebuffEffect(0);
        }
    });
}

int32_t CardAbility::CollectSameNameAbilities(std::vector<CardAbility*>* list, int32_t code) {
    if (list == nullptr) {
        return 0;
    }
    list->clear();
    if (record == nullptr || record->name == nullptr) {
        return 0;
    }
    const std::string ownName = record->name;
    BattleTeam* team = GetTeam();
    if (team == nullptr) {
        return 0;
    }
    for (const std::unique_ptr<BattleUnit>& unit : team->units) {
        if (!unit || unit.get() == owner || !unit->IsActive()) {
            continue;
        }
        for (int32_t slot = 0; slot < BattleChara::kAbilitySlots; ++slot) {
            CardAbility* other = unit->chara.GetAbility(slot);
            if (other == nullptr || other->record == nullptr || other->record->name == nullptr ||
                ownName != other->record->name) {
                continue;
            }
            if (AbilityTiming::PassesActivation(*other, 1) && other->IsTiming(code) != 0) {
                list->push_back(other);
            }
        }
    }
    return static_cast<int32_t>(list->size());
}

void CardAbility::SetGroupTargetRule(BattleUnit* unit, int32_t rule) {
    BattleManager* manager = GetBattleManager();
    const BattleField* field = AbilityFieldOf(manager);
    if (unit == nullptr || field == nullptr) {
        return;
    }
    BattleTeam* team = manager->GetTeam(teamIndex).get();
    if (team == nullptr) {
        return;
    }
    OrderEntry entry;
    for (int32_t index = 0; field->GetOrderEntry(unit->teamIndex, index, &entry); ++index) {
        bool namesUnit = false;
        for (int32_t slot : entry.slots) {
            if (team->GetUnit(slot) == unit) {
                namesUnit = true;
            }
        }
        if (!namesUnit) {
            continue;
        }
        for (int32_t slot : entry.slots) {
            BattleUnit* member = team->GetUnit(slot);
            if (member != nullptr && member->IsActive()) {
                member->chara.SetInt(kCardAbilityTargetRuleChannel, rule, StatLayer::Round);
            }
        }
    }
}

std::string CardAbility::GetName() const {
    return record != nullptr && record->name != nullptr ? std::string(record->name) : std::string();
}

bool CardAbility::IsPlainAccessory() const {
    const char* name = record != nullptr ? record->name : nullptr;
    if (name == nullptr || !IsAccessoryName(name)) {
        return false;
    }
    for (const std::string& awakening : BattleGameData::Get().awakeningNames) {
        if (!awakening.empty() && MakeAccessoryPrefix() + awakening == name) {
            return false;
        }
    }
    return true;
}

std::string FormatFullWidthNumber(int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%d", value);
    return ToFullWidth(digits);
}

} // namespace Vantor::Velk
