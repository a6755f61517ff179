#pragma once
// The unit formation on the 3D battle field: the standard formation and the two-row formation of
// both teams (BattleManager::LayOutUnits, BattleManager::LayOutUnitsInRows), and the saved positions
// of every unit that cinematics move freely. Side 0 stands at negative depth facing 180 degrees,
// side 1 mirrored at positive depth facing 0. A unit takes part when it is present (action state not
// 0, character state below 16). Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleState;

namespace UnitFormation {
// The field geometry in field units: width, near depth (next to the centre line) and far depth.
constexpr float kWidth = 12.0f;
constexpr float kNearDepth = -1.0f;
constexpr float kFarDepth = -7.75f;
constexpr float kHeight = 0.1f;
// Depth factors of the front and back row of the two-row formation.
constexpr float kFrontRowDepth = 0.38f;
constexpr float kBackRowDepth = 0.88f;

// One place of a formation table: lateral factor (0 one edge, 1 the other) and depth factor (0 near
// edge, 1 far edge).
struct Place {
    float lateral;
    float depth;
};
// The tables for an odd and an even number of counted units.
extern const std::array<Place, 7> kOddPlaces;
extern const std::array<Place, 8> kEvenPlaces;

// The field position (x, height, z, 1) and facing in degrees of factors l and d on a side.
std::array<float, 4> PositionOf(int32_t side, float lateral, float depth);
float FacingOf(int32_t side);
} // namespace UnitFormation

// Copies the current position of every taking-part unit of both sides into the battle state's saved
// positions (other entries keep their values); the grounded form stores each with height 0.
void SaveUnitPositions(BattleState& state);
void SaveUnitPositionsGrounded(BattleState& state);
// Moves every taking-part unit of both sides (or of one side 0-1) to its saved position.
void RestoreUnitPositions(BattleState& state);
void RestoreTeamUnitPositions(BattleState& state, int32_t side);

} // namespace Vantor::Velk
