#pragma once
// The small HUD objects a battle unit owns beside its gauges: the two HUD helpers and the area anchor
// (each refers back to its unit and may be flagged for the player's side), and the move block (the
// move target of the unit's character: three copies of its position, the target point on the ground
// and the frames left). Their drawing is the HUD's. Main thread only.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleUnit;

struct UnitHudHelper {
    UnitHudHelper(BattleUnit* owner, int32_t forPlayer) : unit(owner), playerSide(forPlayer) {}

    BattleUnit* unit = nullptr;
    // 1: made for the player's side.
    int32_t playerSide = 0;
    int32_t shown = 0;
    // 0x2: the unit left the field; its effect handles' flags (0x8 the same).
    uint32_t flags = 0;
    std::array<uint32_t, 19> effectFlags{};
};

struct UnitAreaAnchor {
    UnitAreaAnchor(BattleUnit* owner, int32_t forPlayer) : unit(owner), playerSide(forPlayer) {}

    BattleUnit* unit = nullptr;
    int32_t playerSide = 0;
    int32_t shown = 0;
    // Set while the anchor holds the character's place; bit 0 keeps its x, bit 1 its depth.
    int32_t active = 0;
    uint32_t bits = 0;
};

struct UnitMoveBlock {
    static constexpr int32_t kMoveFrames = 90;

    explicit UnitMoveBlock(BattleUnit* owner) : unit(owner) {}

    // The three positions become the given one and the frames 0 (nothing to move).
    void ResetTo(const std::array<float, 4>& position) {
        start = current = last = position;
        frames = 0;
    }
    bool IsIdle() const { return frames <= 0; }

    std::array<float, 4> start{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> current{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 4> last{0.0f, 0.0f, 0.0f, 1.0f};
    // The target point on the ground (x, z).
    std::array<float, 2> target{};
    int32_t frames = 0;
    BattleUnit* unit = nullptr;
};

} // namespace Vantor::Velk
