#include "game/battle/UnitCameraWork.h"

#include "game/battle/BattleCore.h"

namespace Vantor::Velk {

namespace {

// Eye offset from the unit: above it and back towards its own side of the field.
constexpr float kUnitCameraHeight = 4.0f;
constexpr float kUnitCameraDistance = 8.0f;

} // namespace

UnitCameraWork::UnitCameraWork(const BattleUnit& unit) : m_unit(&unit) {
    const float x = unit.chara.position[0];
    const float y = unit.chara.position[1];
    const float z = unit.chara.position[2];
    // Team 0 stands at negative depths, team 1 at positive ones: the eye stays on the unit's side.
    const float back = unit.teamIndex == 0 ? -kUnitCameraDistance : kUnitCameraDistance;
    SetTarget(Vector4{x, y + 1.0f, z, 1.0f});
    SetEye(Vector4{x, y + kUnitCameraHeight, z + back, 1.0f});
}

std::unique_ptr<CameraWork> CreateUnitCameraWork(const BattleUnit& unit) {
    return std::make_unique<UnitCameraWork>(unit);
}

} // namespace Vantor::Velk
