#include "game/battle/demo/DemoSequencer.h"

#include "game/battle/BattleContext.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleRandomState.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/BattleUnit.h"
#include "game/battle/HpPlate.h"
#include "game/battle/UnitPlate.h"
#include "game/battle/demo/DemoDamage.h"
#include "game/resource/form/TableResource.h"

#include <algorithm>

namespace Vantor::Velk {

DemoSequencer::DemoSequencer() {
    for (int32_t kind = 0; kind < 2; ++kind) {
        std::shared_ptr<TableResource>& table = ratioTables[static_cast<size_t>(kind)];
        table = std::make_shared<TableResource>();
        table->RequestLoad(DemoRatioTablePath(kind));
    }
}

DemoSequencer::~DemoSequencer() = default;

BattleField* DemoSequencer::Field() {
    BattleManager* manager = GetBattleManager();
    return manager != nullptr ? manager->GetField() : nullptr;
}

int32_t DemoSequencer::ActingFlag() {
    const BattleField* field = Field();
    return field != nullptr ? field->orders[0].acting : 0;
}

HpPlate* DemoSequencer::DefendingPlate() {
    BattleManager* manager = GetBattleManager();
    if (manager == nullptr || Field() == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<BattleTeam>& team = manager->GetTeam(ActingFlag() != 0 ? 1 : 0);
    return team ? team->GetHpPlate() : nullptr;
}

void DemoSequencer::HideUnitMarkers() {
    const BattleField* field = Field();
    if (field == nullptr) {
        return;
    }
    for (int32_t team = 0; team < 2; ++team) {
        for (int32_t slot = 0; slot < kMarkedSlots; ++slot) {
            const BattleUnit* unit = field->GetUnitAt(team, slot);
            if (unit != nullptr && unit->unitPlate) {
                LayoutAnim::Hide(unit->unitPlate->rowAnimA);
            }
        }
    }
}

void DemoSequencer::ClearRequest(DemoRequest& request) {
    for (DemoCut& cut : request.cuts) {
        for (DemoActor& actor : cut.actors) {
            actor.DeleteForms();
        }
        cut.actors.clear();
    }
    request.cuts.clear();
    for (DemoInsert& insert : request.inserts) {
        insert.DeleteForms();
    }
    request.inserts.clear();
    request.insertIndex = 0;
    request.shownDamage = 0;
    request.damageFigure.reset();
    flags &= ~DemoFlag::RushRunning;
}

void DemoSequencer::Flush() {
    HideUnitMarkers();
    for (DemoRequest& request : requests) {
        ClearRequest(request);
    }
    requests.clear();
    for (DemoRushScene& scene : rushScenes) {
        scene.DeleteForms();
    }
    rushScenes.clear();
    rushIndex = 0;
    for (std::shared_ptr<void>& object : pursuitObjects) {
        object.reset();
    }
    clashActor = nullptr;
    flags = 0;
}

void DemoSequencer::DropFront() {
    HideUnitMarkers();
    const uint32_t kept = flags & DemoFlag::Ready;
    if (!requests.empty()) {
        DemoRequest& front = requests.front();
        if (front.hasRushScene == 1 && !rushScenes.empty()) {
            rushScenes.front().DeleteForms();
            rushScenes.erase(rushScenes.begin());
            rushIndex = 0;
        }
        if ((flags & DemoFlag::PursuitLaunched) != 0) {
            flags &= ~DemoFlag::PursuitLaunched;
            for (std::shared_ptr<void>& object : pursuitObjects) {
                object.reset();
            }
        }
        flags &= ~DemoFlag::PursuitDeclined;
        ClearRequest(front);
        requests.erase(requests.begin());
        clashActor = nullptr;
    }
    flags = kept;
}

void DemoSequencer::ComputePlannedDamage() {
    for (DemoRequest& request : requests) {
        if (!request.cuts.empty()) {
            ComputeComboAttackDamage(*this, request.cuts.front());
        }
        for (DemoInsert& insert : request.inserts) {
            if (insert.attacker == nullptr) {
                continue;
            }
            const BattleUnit& attacker = *insert.attacker;
            insert.damage = ComputeAttackDamage(*this, attacker);
            const int32_t high = attacker.chara.specialMoveValues[1];
            const int32_t low = std::min(attacker.chara.specialMoveValues[2], high);
            const uint32_t draw = NextBattleRandom();
            const int32_t roll = low + static_cast<int32_t>(draw % static_cast<uint32_t>(high - low + 1));
            const float factor =
                attacker.chara.GetFloat(14, StatLayer::Round) * attacker.chara.GetFloat(14, StatLayer::Battle);
            insert.staminaDamage = TruncateToInt32(static_cast<float>(roll) * factor);
        }
    }
    if (!requests.empty() && !requests.front().cuts.empty()) {
        const DemoCut& first = requests.front().cuts.front();
        ShowDamageTotal(first.hpDamage, first.bonusDamage, 0);
    }
    if (HpPlate* plate = DefendingPlate()) {
        plate->percentLimit = kFirstStepLimit;
    }
}

int32_t DemoSequencer::ShowDamageTotal(int32_t amount, int32_t extra, int32_t carried) {
    if (HpPlate* plate = DefendingPlate()) {
        plate->UpdateGauge(amount, extra);
    }
    const int32_t total = amount + extra + carried;
    if (!requests.empty() && requests.front().damageFigure) {
        DamageFigure& figure = *requests.front().damageFigure;
        figure.value = total;
        figure.finished = 0;
        figure.side = ActingFlag() != 0 ? 1 : 0;
    }
    return total;
}

int32_t DemoSequencer::GetInsertDamage(int32_t characterNumber) const {
    if (requests.empty()) {
        return -1;
    }
    for (const DemoInsert& insert : requests.front().inserts) {
        if (insert.attackerNumber == characterNumber) {
            return insert.damage;
        }
    }
    return -1;
}

void DemoSequencer::SetInsertDamage(int32_t characterNumber, int32_t value) {
    if (requests.empty()) {
        return;
    }
    for (DemoInsert& insert : requests.front().inserts) {
        if (insert.attackerNumber == characterNumber) {
            insert.damage = value;
            return;
        }
    }
}

void DemoSequencer::SetFigureMode(int32_t a) {
    if (!requests.empty()) {
        requests.front().figureMark = a == 1 ? 2 : 1;
    }
}

} // namespace Vantor::Velk
