#include "game/battle/combo/ComboUnitMark.h"

#include "engine/core/Log.h"
#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/combo/UnitActivationRecord.h"
#include "game/resource/SoundManager.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

constexpr const char* kMarkScene = "1P_Unit_Mark";
constexpr const char* kMarkUseScene = "1P_Unit_Mark_Use";
constexpr int32_t kAnnounceCue = 314;

} // namespace

ComboUnitMark::ComboUnitMark(BattleUnit* ownerUnit, ComboMembership membership) : ComboUnit(ownerUnit, membership) {
    keptThreshold = threshold;
    threshold = kFullGauge;
    cost = kFullGauge;
}

ComboUnitMark::~ComboUnitMark() {
    LayoutAnim::Release(&markHandle);
    // The team refers to its mark unit without owning it.
    if (BattleTeam* team = OwnTeam(); team != nullptr && team->markUnit == this) {
        team->markUnit = nullptr;
    }
}

void ComboUnitMark::PlayPresentation(const ComboSideList& list) {
    const size_t placed = std::min(static_cast<size_t>(std::max(GetUnitCount(), 0)), list.size());
    for (size_t entry = 0; entry < placed; ++entry) {
        Buff(list[entry]);
    }
}

int32_t ComboUnitMark::MarkScene(const char* name) const {
    const int32_t scene = FindLayoutScene(0, kMarkLayout, name);
    if (scene < 0) {
        // Scene -1 plus team 1 would show scene 0, which is not the mark.
        LogPrint("battle", "ComboUnitMark: layout %d has no scene %s; no mark shown", kMarkLayout, name);
        return -1;
    }
    return scene + (owner != nullptr ? owner->teamIndex : 0);
}

void ComboUnitMark::PlaceMark(const ComboSideList& /*list*/, UnitActivationRecord* record) {
    BattleTeam* team = OwnTeam();
    if (team == nullptr) {
        return;
    }
    if (team->markUnit != nullptr) {
        LayoutAnim::Release(&team->markUnit->markHandle);
        team->markUnit = nullptr;
    }
    team->markUnit = this;
    if (record == nullptr) {
        BattleManager* manager = GetBattleManager();
        record = manager != nullptr ? manager->GetTeamComboState() : nullptr;
    }
    const int32_t side = owner != nullptr ? owner->teamIndex : 0;
    if (record != nullptr && side >= 0 && side < UnitActivationRecord::kSides) {
        record->markShown[static_cast<size_t>(side)] = 1;
    }
    const int32_t scene = MarkScene(kMarkScene);
    LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    if (scene >= 0 && layouts != nullptr) {
        markHandle = layouts->Create(0, 0, kMarkLayout, scene);
    }
}

void ComboUnitMark::ShowMarkUse() {
    LayoutAnim::Release(&markHandle);
    const int32_t scene = MarkScene(kMarkUseScene);
    LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    if (scene >= 0 && layouts != nullptr) {
        layouts->CreateOneShot(0, 0, kMarkLayout, scene);
    }
}

LayoutAnimHandle ComboUnitMark::AnnounceActivation(int32_t side) {
    if (SoundManager* sound = SoundManager::GetInstance()) {
        sound->Play(-1, 1, kAnnounceCue, 0);
    }
    const char* name = side != 0 ? "Ana_Hatudo_AUnit_2P" : "Ana_Hatudo_AUnit_1P";
    const int32_t scene = FindLayoutScene(0, kAnnounceLayout, name);
    LayoutAnimManager* layouts = LayoutAnimManager::GetInstance();
    LayoutAnimHandle handle = 0;
    if (scene < 0) {
        LogPrint("battle", "ComboUnitMark: layout %d has no scene %s", kAnnounceLayout, name);
    } else if (layouts != nullptr) {
        handle = layouts->Create(0, 0, kAnnounceLayout, scene);
    }
    LayoutAnim::Release(&markHandle);
    return handle;
}

} // namespace Vantor::Velk
