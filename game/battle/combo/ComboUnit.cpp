#include "game/battle/combo/ComboUnit.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleGameData.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/battle/demo/DemoPackage.h"
#include "game/battle/demo/DemoPlayer.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/data/CardDatabase.h"
#include "game/data/CardDatabaseFormat.h"
#include "game/data/CardInfo.h"
#include "game/menu/character/CharaFormPairs.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/LayoutAnimManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr int32_t kCutInLayout = 67;
constexpr int32_t kDemoCategory = 10;
// The music cues of groups A..I, then J, K and L.
constexpr std::array<int32_t, ComboUnitNameData::kMusicTextGroups> kMusicGroupCues = {111, 112, 115, 116, 117,
                                                                                      118, 118, 101, 162};
constexpr int32_t kMusicCueNeither = 114;
constexpr int32_t kMusicCueK = 196;
constexpr int32_t kMusicCueJ = 181;

std::string Text(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

const CardInfo* InfoOf(const BattleUnit* unit) {
    return unit != nullptr ? unit->chara.GetCardInfo() : nullptr;
}

// The first pair row that carries the name in the variant (the row's target is the display name).
const CharaFormPair* FindAliasRow(const std::string& name, int32_t variant) {
    for (const CharaFormPair& row : CharaFormPairs()) {
        if (row.sourceName == name && row.sourceForm == variant) {
            return &row;
        }
    }
    return nullptr;
}

// The member rule for a form below 0 (any form): the excluded characters, the listed character, then
// characters without a pair row of their own for the variant.
bool AdmitsAnyForm(const std::string& name, int32_t variant, int32_t form) {
    const ComboUnitNameData& data = BattleGameData::Get().comboUnits;
    for (const ComboUnitNameData::Excluded& excluded : data.excluded) {
        if (excluded.name == name &&
            std::find(excluded.variants.begin(), excluded.variants.end(), variant) != excluded.variants.end()) {
            return false;
        }
    }
    if (!data.listedName.empty() && name == data.listedName) {
        return form == -1 ? (variant == 0 || variant == 1) : (variant == 2 || variant == 3);
    }
    return FindAliasRow(name, variant) == nullptr;
}

} // namespace

bool IsComboPresent(const BattleUnit* unit) {
    return unit != nullptr && unit->IsActive();
}

std::vector<BattleUnit*> PresentUnits(const BattleTeam* team) {
    std::vector<BattleUnit*> units;
    if (team != nullptr) {
        for (const std::unique_ptr<BattleUnit>& unit : team->units) {
            if (IsComboPresent(unit.get())) {
                units.push_back(unit.get());
            }
        }
    }
    return units;
}

ComboUnit::ComboUnit(BattleUnit* ownerUnit, ComboMembership membership) : owner(ownerUnit), m_membership(membership) {
    const CardInfo* info = InfoOf(owner);
    if (info == nullptr) {
        return;
    }
    if (const CardData::CardRecord* record = info->record) {
        for (int32_t member = 0; member < kMaxMembers; ++member) {
            const char* name = record->unitMemberNames[member];
            if (name == nullptr || name[0] == '\0') {
                break;
            }
            memberNames.emplace_back(name);
            memberForms.push_back(record->unitMemberForms[member]);
        }
        unitIndex = record->unitIndex;
    }
    if (const CardData::UnitRecord* unit = info->unit) {
        unitName = Text(unit->name);
        plateName = Text(unit->displayName);
        displayName = !plateName.empty() && plateName[0] == ' ' ? plateName.substr(1) : plateName;
        plateTextA = Text(unit->text18);
        plateTextB = Text(unit->text20);
        threshold = unit->threshold;
        cost = unit->cost < 0 ? unit->threshold : unit->cost;
    }
}

ComboUnit::~ComboUnit() = default;

BattleTeam* ComboUnit::OwnTeam() const {
    if (owner == nullptr) {
        return nullptr;
    }
    if (owner->team != nullptr) {
        return owner->team;
    }
    BattleManager* manager = GetBattleManager();
    return manager != nullptr && owner->teamIndex >= 0 && owner->teamIndex <= 1
               ? manager->GetTeam(owner->teamIndex).get()
               : nullptr;
}

BattleTeam* ComboUnit::OtherTeam() const {
    BattleManager* manager = GetBattleManager();
    if (owner == nullptr || manager == nullptr || owner->teamIndex < 0 || owner->teamIndex > 1) {
        return nullptr;
    }
    return manager->GetTeam(1 - owner->teamIndex).get();
}

int32_t ComboUnit::TeamEnergy(const BattleTeam* team) {
    const EnergyPlate* plate = team != nullptr ? team->GetEnergyPlate() : nullptr;
    return plate != nullptr ? plate->targetStocks : 0;
}

bool ComboUnit::ReadCandidate(const BattleUnit* unit, std::string* name, int32_t* variant) {
    const CardInfo* info = InfoOf(unit);
    const CardDatabase* database = CardDatabase::GetInstance();
    if (info == nullptr || info->record == nullptr || database == nullptr) {
        return false;
    }
    *name = database->GetCharacterName(info->index);
    *variant = info->record->formNumber;
    return true;
}

int32_t ComboUnit::GetMemberCount() const {
    if (m_membership == ComboMembership::Ordinary) {
        return static_cast<int32_t>(memberNames.size());
    }
    const CardInfo* info = InfoOf(owner);
    const int32_t last = info != nullptr ? info->groupLast : 0;
    if (last > kMaxMembers) {
        // Four partners fill linked[] and the side list.
        LogPrint("battle", "ComboUnit: accessory set of %d parts held to %d", last, kMaxMembers);
        return kMaxMembers;
    }
    return std::max(last, 0);
}

bool ComboUnit::IsMember(const BattleUnit* candidate, int32_t index) const {
    return m_membership == ComboMembership::Ordinary ? IsOrdinaryMember(candidate, index)
                                                     : IsAccessoryMember(candidate, index);
}

bool ComboUnit::IsOrdinaryMember(const BattleUnit* candidate, int32_t index) const {
    std::string name;
    int32_t variant = 0;
    if (!ReadCandidate(candidate, &name, &variant)) {
        return false;
    }
    const int32_t count = static_cast<int32_t>(memberNames.size());
    const int32_t first = index >= 0 ? index : 0;
    const int32_t last = index >= 0 ? std::min(index + 1, count) : count;
    for (int32_t member = first; member < last; ++member) {
        const std::string& memberName = memberNames[static_cast<size_t>(member)];
        const int32_t form = memberForms[static_cast<size_t>(member)];
        std::string same;
        if (!CardDatabase::IsSameCharacter(name.c_str(), variant, memberName.c_str(), form, &same) ||
            !FindCharaFormPair(name, variant, memberName, form, nullptr)) {
            continue;
        }
        if (form >= 0) {
            return true;
        }
        return AdmitsAnyForm(name, variant, form);
    }
    return false;
}

bool ComboUnit::IsAccessoryMember(const BattleUnit* candidate, int32_t index) const {
    const CardInfo* own = InfoOf(owner);
    const CardInfo* other = InfoOf(candidate);
    if (own == nullptr || other == nullptr || own->groupPosition != 0 || owner->chara.specialKind > 2 ||
        candidate->chara.specialKind > 2 || other->groupLeader != own->groupLeader) {
        return false;
    }
    return index == -1 || other->groupPosition == index + 1;
}

void ComboUnit::LinkMembers(const ComboSideList& list) {
    linked[0] = owner;
    if (m_membership == ComboMembership::Accessory) {
        const CardInfo* own = InfoOf(owner);
        for (int32_t position = 1; own != nullptr && position <= GetMemberCount(); ++position) {
            for (size_t entry = 1; entry < list.size(); ++entry) {
                const CardInfo* info = InfoOf(list[entry]);
                if (info != nullptr && info->groupLeader == own->groupLeader && info->groupPosition == position) {
                    linked[static_cast<size_t>(position)] = list[entry];
                    break;
                }
            }
        }
        return;
    }
    const size_t units = static_cast<size_t>(std::min<int32_t>(GetUnitCount(), static_cast<int32_t>(list.size())));
    for (size_t member = 0; member < memberNames.size(); ++member) {
        for (size_t entry = 1; entry < units; ++entry) {
            std::string name;
            int32_t variant = 0;
            if (ReadCandidate(list[entry], &name, &variant) &&
                FindCharaFormPair(name, variant, memberNames[member], memberForms[member], nullptr)) {
                linked[member + 1] = list[entry];
                break;
            }
        }
    }
}

void ComboUnit::Buff(BattleUnit* unit) {
    if (IsComboPresent(unit)) {
        unit->PlayBuffEffect(0);
    }
}

void ComboUnit::Debuff(BattleUnit* unit) {
    if (IsComboPresent(unit)) {
        unit->PlayDebuffEffect(0);
    }
}

void ComboUnit::PlayPresentation(const ComboSideList& /*list*/) {
    for (BattleUnit* unit : PresentUnits(OwnTeam())) {
        Buff(unit);
    }
}

bool ComboUnit::TryActivate(std::vector<BattleUnit*>* list, bool anyCount) const {
    if (!IsReady() || list == nullptr) {
        return false;
    }
    const int32_t members = GetMemberCount();
    if (!anyCount && static_cast<int32_t>(list->size()) != members) {
        return false;
    }
    if (m_membership == ComboMembership::Accessory) {
        const CardInfo* own = InfoOf(owner);
        if (members == 0 || own == nullptr || owner->chara.specialKind > 2) {
            return false;
        }
        for (int32_t position = 1; position <= members; ++position) {
            const auto found = std::find_if(list->begin(), list->end(), [&](const BattleUnit* unit) {
                const CardInfo* info = InfoOf(unit);
                return info != nullptr && info->groupLeader == own->groupLeader && info->groupPosition == position;
            });
            if (found == list->end() || (*found)->chara.specialKind > 2) {
                return false;
            }
        }
        return true;
    }
    if (owner->chara.specialKind > 2) {
        return false;
    }
    for (int32_t member = 0; member < members; ++member) {
        const auto found = std::find_if(list->begin(), list->end(), [&](const BattleUnit* unit) {
            return unit != nullptr && IsMember(unit, member);
        });
        if (found == list->end()) {
            return false;
        }
        list->erase(found);
    }
    return true;
}

bool ComboUnit::IsReady() const {
    return usesLeft > 0 && owner != nullptr && TeamEnergy(OwnTeam()) >= threshold && owner->stamina.stamina > 0 &&
           !owner->chara.GetFlag(kBlockFlag, StatLayer::Battle);
}

bool ComboUnit::CanActivateNow() const {
    const BattleTeam* team = OwnTeam();
    const CardInfo* info = InfoOf(owner);
    if (team == nullptr) {
        return false;
    }
    if (info != nullptr && info->record != nullptr && info->record->markUnit == 1 && team->value11Battle != 0) {
        return false;
    }
    std::vector<BattleUnit*> candidates = PresentUnits(team);
    std::erase_if(candidates, [this](const BattleUnit* unit) {
        return unit == owner || unit->stamina.stamina <= 0 || unit->chara.specialKind > 2;
    });
    return TryActivate(&candidates, true) && IsExtraConditionMet();
}

BattleUnit* ComboUnit::GetLinkedUnit(int32_t index) const {
    if (index < 0 || index >= GetUnitCount() || index >= kLinkedCount) {
        return nullptr;
    }
    return linked[static_cast<size_t>(index)];
}

bool ComboUnit::AreLinkedUnitsActive() const {
    const int32_t count = std::min(GetUnitCount(), kLinkedCount);
    for (int32_t index = 0; index < count; ++index) {
        const BattleUnit* unit = linked[static_cast<size_t>(index)];
        if (unit != nullptr && unit->stamina.stamina < 1) {
            return false;
        }
    }
    return true;
}

int32_t ComboUnit::FirstMatchingMember(const std::string& name, int32_t variant, std::string* sameName) const {
    for (size_t member = 0; member < memberNames.size(); ++member) {
        std::string same;
        if (CardDatabase::IsSameCharacter(name.c_str(), variant, memberNames[member].c_str(), memberForms[member],
                                          &same) &&
            FindCharaFormPair(name, variant, memberNames[member], memberForms[member], nullptr)) {
            *sameName = same;
            return static_cast<int32_t>(member);
        }
    }
    return -1;
}

std::string ComboUnit::GetMemberDisplayName(const std::string& name, int32_t variant) const {
    std::string same;
    if (FirstMatchingMember(name, variant, &same) < 0) {
        return name;
    }
    const CharaFormPair* row = FindAliasRow(name, variant);
    return row != nullptr ? row->targetName : same;
}

std::string ComboUnit::GetMemberFormName(const std::string& name, int32_t variant) const {
    std::string same;
    const int32_t member = FirstMatchingMember(name, variant, &same);
    if (member < 0) {
        return std::string();
    }
    const CharaFormPair* row = FindAliasRow(name, variant);
    const int32_t form = memberForms[static_cast<size_t>(member)];
    if (form >= 0) {
        if (variant == form) {
            return row != nullptr ? row->targetName : name;
        }
        std::string common;
        FindCharaFormPair(name, variant, memberNames[static_cast<size_t>(member)], form, &common);
        return common;
    }
    const ComboUnitNameData& data = BattleGameData::Get().comboUnits;
    for (const ComboUnitNameData::Transformed& transformed : data.transformed) {
        if (transformed.name == name && transformed.variant == variant) {
            return transformed.formName;
        }
    }
    if (!data.listedName.empty() && name == data.listedName) {
        if (form == -1 && (variant == 0 || variant == 1)) {
            return data.listedFormNames[0];
        }
        if (form < -1 && (variant == 2 || variant == 3)) {
            return data.listedFormNames[1];
        }
        return std::string();
    }
    return row != nullptr ? row->targetName : same;
}

int32_t ComboUnit::ShowNamePlate(int32_t which) const {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr) {
        return 0;
    }
    const std::string second = owner == nullptr ? std::string() : (which == 0 ? plateTextA : plateTextB);
    const int32_t style = !plateName.empty() && plateName[0] == ' ' ? 1 : 0;
    const int32_t side = owner != nullptr ? owner->teamIndex : 0;
    return manager->GetEffectPlate()->Show(side, which, style, displayName, second, 0);
}

LayoutAnimHandle ComboUnit::PlayCutIn() const {
    if (cutIn != 1 && cutIn != 2) {
        return 0;
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(-1, 1, cutIn == 1 ? 77 : 108, 0);
    }
    LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    return layouts != nullptr ? layouts->Create(0, 0, kCutInLayout, cutIn - 1) : 0;
}

bool ComboUnit::StartDemo(const ComboSideList& list, UnitActivationRecord* /*record*/) {
    LinkMembers(list);
    if (hasDemo == 0 || owner == nullptr || owner->unitDemoName == nullptr || owner->unitDemoName[0] == '\0') {
        return false;
    }
    DemoPlayer* player = DemoPlayer::GetInstance();
    if (player != nullptr) {
        player->ClearDemoFlag();
        player->Reset(1);
        player->ClearActors();
        const int32_t last = std::min(GetMemberCount(), kLinkedCount - 1);
        for (int32_t actor = 0; actor <= last; ++actor) {
            BattleUnit* unit = linked[static_cast<size_t>(actor)];
            if (unit != nullptr) {
                player->SetActor(actor, &unit->chara, unit->chara.GetModel());
            }
        }
    }
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    const uint8_t* package = table != nullptr ? table->GetSlotDemoData(kDemoCategory, 0) : nullptr;
    if (package == nullptr) {
        return true;
    }
    if (player != nullptr && DemoPackage::GetDemoCount(package) >= 1) {
        player->SetRunning(true);
    }
    return true;
}

void ComboUnit::PlayUnitBgm() const {
    const ComboUnitNameData& data = BattleGameData::Get().comboUnits;
    auto contains = [this](const std::string& text) {
        return !text.empty() && unitName.find(text) != std::string::npos;
    };
    int32_t cue = 0;
    for (size_t group = 0; group < data.musicGroups.size() && cue == 0; ++group) {
        for (const ComboUnitNameData::MusicText& text : data.musicGroups[group]) {
            if (text.equals ? unitName == text.text : contains(text.text)) {
                cue = kMusicGroupCues[group];
                break;
            }
        }
    }
    if (cue == 0) {
        const bool hasJ = contains(data.musicTextJ);
        const bool hasK = contains(data.musicTextK);
        cue = hasJ ? kMusicCueJ : (hasK ? kMusicCueK : kMusicCueNeither);
    }
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->PlayBgm(0, cue);
    }
}

} // namespace Vantor::Velk
