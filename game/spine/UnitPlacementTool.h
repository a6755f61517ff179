#pragma once
// Unit placement with the pointer: the tool picks the unit of team 0 under the pointer, drags it while
// the pointer is held, turns it with the wheel and keeps every unit inside the field. It belongs to
// the game root's DeckIdHolder, which also keeps the eight card ids of each player side. Main thread
// only.

#include "engine/core/input/PointerState.h"
#include "game/menu/missionedit/UnitOverlapPass.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace Vantor {
class Camera;
}

namespace Vantor::Velk {

class BattleLayoutState;
class BattleUnitMask;
struct BattleTeam;
struct UnitPlacement;

class UnitPlacementTool {
public:
    // Normalised placement bounds (widened by kWideMargin on every side with the layout's wide flag).
    static constexpr float kMinX = 0.04921875f;
    static constexpr float kMaxX = 0.9507812f;
    static constexpr float kMinY = 0.12777779f;
    static constexpr float kMaxY = 0.87222224f;
    static constexpr float kWideMargin = 0.25f;
    // Pick reach from the pointer, in pixels of the 1280 x 720 screen (strict).
    static constexpr float kPickAcross = 65.0f;
    static constexpr float kPickDown = 100.0f;
    static constexpr int32_t kSecondListBase = 9;

    // What one step works on. Update gathers it from the running game.
    struct Frame {
        Vantor::Input::PointerState pointer;
        bool shiftDown = false;
        // The pointer's point on the ground through the battle camera; none when there is no camera or
        // the pick ray does not meet the ground.
        std::optional<FieldPoint> pointerField;
        BattleTeam* team = nullptr; // team 0; null: no battle
        BattleLayoutState* layout = nullptr;
        const BattleUnitMask* mask = nullptr;
    };

    // Becomes the process-wide instance; installs a new touch device in the input manager.
    UnitPlacementTool();
    ~UnitPlacementTool();
    UnitPlacementTool(const UnitPlacementTool&) = delete;
    UnitPlacementTool& operator=(const UnitPlacementTool&) = delete;

    static UnitPlacementTool* GetInstance();

    // The per-frame step over the game's battle (team 0 of the game system's battle), pointer, keyboard,
    // battle layout state, unit mask and battle camera.
    void Update();
    // The per-frame step over the given frame.
    void Step(const Frame& frame);

    // The field point of a normalised position.
    static FieldPoint FieldOf(const UnitPlacement& placement);

    int32_t selected = -1; // 0..8 a unit slot, 9..15 a second-list entry, -1 none
    float grabX = 0.0f;
    float grabY = 0.0f;
    int32_t dragging = 0;
    int32_t dragState = -1;
    int32_t enabled = 1;
    int32_t pickEnabled = 1;
    int32_t thirdFlag = 1;
    int32_t keepInField = 1;

    // The virtual screen (published twice) and the application's first display size, each step.
    std::array<int32_t, 2> virtualScreen{1280, 720};
    std::array<int32_t, 2> virtualScreen2{1280, 720};
    std::array<int32_t, 2> displaySize{0, 0};

private:
    void Pick(const Frame& frame);
    void Drag(const Frame& frame);
    void KeepInField(const Frame& frame);
    void ResetDrag();
};

// The game root's holder of the placement tool and of the two player sides' deck card ids.
class DeckIdHolder {
public:
    static constexpr int32_t kIdsPerSide = 8;
    using IdRows = std::array<std::array<int32_t, kIdsPerSide>, 2>;
    // The process-wide per-side id rows that Fill copies (row 0 side 0, row 1 side 1; -1 empty).
    static IdRows& SideIds();

    // Becomes the process-wide instance, creates the tool, clears both rows (-1).
    DeckIdHolder();
    ~DeckIdHolder();
    DeckIdHolder(const DeckIdHolder&) = delete;
    DeckIdHolder& operator=(const DeckIdHolder&) = delete;

    static DeckIdHolder* GetInstance();

    // Copies the per-side rows into deckIds.
    void Fill();
    UnitPlacementTool* GetTool() const { return tool.get(); }

    std::unique_ptr<UnitPlacementTool> tool;
    IdRows deckIds{};
};

} // namespace Vantor::Velk
