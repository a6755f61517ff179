#include "game/battle/UnitFormation.h"

#include "engine/core/Log.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleTeamSet.h"

#include <algorithm>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr float kFormationRadiansPerDegree = 3.14159265358979f / 180.0f;

bool FormationTakesPart(const BattleUnit& unit) {
    return unit.actionState != 0 && unit.chara.specialKind < 16;
}

bool FormationKeepsPlace(int32_t state) {
    return state == 3 || state == 4 || state == 12 || state == 13;
}

BattleTeam* FormationTeam(BattleState& state, int32_t side) {
    if (state.field) {
        return state.field->GetTeam(side).get();
    }
    return state.teamSet ? state.teamSet->GetTeam(side).get() : nullptr;
}

BattleTeam* FormationManagerTeam(BattleManager& manager, int32_t side) {
    return manager.GetTeam(side).get();
}

// Moves the character to (position) and turns it to the side's facing; the move is forced.
void FormationPlace(BattleChara& chara, const std::array<float, 4>& position, int32_t side) {
    chara.SetPosition(position.data(), 1, 0, 0);
    float rotation[4] = {0.0f, UnitFormation::FacingOf(side) * kFormationRadiansPerDegree, 0.0f, 1.0f};
    chara.SetRotation(rotation, 0);
}

void FormationSave(BattleState& state, bool grounded) {
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = FormationTeam(state, side);
        if (team == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            const BattleUnit* unit = team->GetUnit(slot);
            if (unit == nullptr || !FormationTakesPart(*unit)) {
                continue;
            }
            std::array<float, 4>& saved = state.savedPositions[static_cast<size_t>(side)][static_cast<size_t>(slot)];
            saved = unit->chara.position;
            if (grounded) {
                saved[1] = 0.0f;
            }
        }
    }
}

} // namespace

namespace UnitFormation {

const std::array<Place, 7> kOddPlaces = {{
    {0.5f, 0.13f}, {0.58f, 0.63f}, {0.42f, 0.63f}, {0.74f, 0.63f}, {0.26f, 0.63f}, {0.9f, 0.63f}, {0.1f, 0.63f},
}};
const std::array<Place, 8> kEvenPlaces = {{
    {0.58f, 0.13f}, {0.42f, 0.13f}, {0.58f, 0.63f}, {0.42f, 0.63f},
    {0.74f, 0.63f}, {0.26f, 0.63f}, {0.9f, 0.63f}, {0.1f, 0.63f},
}};

std::array<float, 4> PositionOf(int32_t side, float lateral, float depth) {
    const float z = kNearDepth + (kFarDepth - kNearDepth) * depth;
    if (side == 0) {
        return {(lateral - 0.5f) * kWidth, kHeight, z, 1.0f};
    }
    return {kWidth * 0.5f - lateral * kWidth, kHeight, -z, 1.0f};
}

float FacingOf(int32_t side) {
    return side == 0 ? 180.0f : 0.0f;
}

} // namespace UnitFormation

void BattleManager::LayOutUnits(bool storeFactors) {
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = FormationManagerTeam(*this, side);
        if (team == nullptr) {
            continue;
        }
        int32_t counted = 0;
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            const BattleUnit* unit = team->GetUnit(slot);
            if (unit != nullptr && FormationTakesPart(*unit) && unit->chara.specialKind != 3 &&
                unit->chara.specialKind != 4) {
                ++counted;
            }
        }
        const bool odd = counted % 2 == 1;
        const size_t placeCount = odd ? UnitFormation::kOddPlaces.size() : UnitFormation::kEvenPlaces.size();
        size_t place = 0;
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            if (unit == nullptr || !FormationTakesPart(*unit)) {
                continue;
            }
            unit->chara.flags &= ~BattleChara::kInactive;
            // Nine counted units run past the odd table: they share its last place.
            const size_t at = std::min(place, placeCount - 1);
            const UnitFormation::Place& factors = odd ? UnitFormation::kOddPlaces[at] : UnitFormation::kEvenPlaces[at];
            if (side == 0 && storeFactors) {
                unit->ownX = factors.lateral;
                unit->ownY = factors.depth;
            }
            if (FormationKeepsPlace(unit->chara.specialKind)) {
                continue;
            }
            FormationPlace(unit->chara, UnitFormation::PositionOf(side, factors.lateral, factors.depth), side);
            ++place;
        }
    }
}

void BattleManager::LayOutUnitsInRows() {
    for (int32_t side = 0; side < 2; ++side) {
        BattleTeam* team = FormationManagerTeam(*this, side);
        if (team == nullptr) {
            continue;
        }
        std::vector<BattleUnit*> rows[2];
        for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
            BattleUnit* unit = team->GetUnit(slot);
            if (unit == nullptr || !FormationTakesPart(*unit) || unit->chara.specialKind > 2) {
                continue;
            }
            rows[unit->forward != 0 ? 0 : 1].push_back(unit);
        }
        for (size_t row = 0; row < 2; ++row) {
            const float depth = row == 0 ? UnitFormation::kFrontRowDepth : UnitFormation::kBackRowDepth;
            const size_t count = rows[row].size();
            for (size_t n = 0; n < count; ++n) {
                BattleUnit* unit = rows[row][n];
                const float lateral = static_cast<float>(n + 1) / static_cast<float>(count + 1);
                std::array<float, 4> position = UnitFormation::PositionOf(side, lateral, depth);
                position[3] = unit->chara.position[3];
                FormationPlace(unit->chara, position, side);
            }
        }
    }
}

void SaveUnitPositions(BattleState& state) {
    FormationSave(state, false);
}

void SaveUnitPositionsGrounded(BattleState& state) {
    FormationSave(state, true);
}

void RestoreUnitPositions(BattleState& state) {
    RestoreTeamUnitPositions(state, 0);
    RestoreTeamUnitPositions(state, 1);
}

void RestoreTeamUnitPositions(BattleState& state, int32_t side) {
    if (side != 0 && side != 1) {
        LogPrint("battle", "RestoreTeamUnitPositions: side %d does not exist", side);
        return;
    }
    BattleTeam* team = FormationTeam(state, side);
    if (team == nullptr) {
        return;
    }
    for (int32_t slot = 0; slot < BattleTeam::kUnitSlots; ++slot) {
        BattleUnit* unit = team->GetUnit(slot);
        if (unit == nullptr || !FormationTakesPart(*unit)) {
            continue;
        }
        const std::array<float, 4>& saved = state.savedPositions[static_cast<size_t>(side)][static_cast<size_t>(slot)];
        unit->chara.SetPosition(saved.data(), 1, 0, 0);
    }
}

} // namespace Vantor::Velk
