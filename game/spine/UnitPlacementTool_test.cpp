#include "game/spine/UnitPlacementTool.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleServices.h"
#include "game/menu/missionedit/UnitOverlapPass.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vantor::Velk {
namespace {

// Field geometry of these tests: width 12, top -1, height 6.75 (the defaults). A screen point (sx, sy)
// maps to the field point (sx * 12 / 1280 - 6, -1 - sy * 6.75 / 720).
class UnitPlacementToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleFieldExtents::Current() = BattleFieldExtents::Standard();
        layout.hold = false;
        frame.team = &team;
        frame.layout = &layout;
        frame.mask = &mask;
    }

    // A unit in slot `slot` drawn at the screen point, normalised position (nx, ny).
    BattleUnit& Unit(int32_t slot, float sx, float sy, float nx = 0.5f, float ny = 0.5f) {
        team.units[static_cast<size_t>(slot)] = std::make_unique<BattleUnit>();
        BattleUnit& unit = *team.units[static_cast<size_t>(slot)];
        unit.placement = {nx, ny, 0, sx, sy};
        return unit;
    }
    static FieldPoint ScreenField(float sx, float sy) { return {sx * 12.0f / 1280.0f - 6.0f, -1.0f - sy * 6.75f / 720.0f}; }

    // The pointer goes down at a field point.
    void Press(FieldPoint at) {
        frame.pointer = {};
        frame.pointer.triggered = 1;
        frame.pointer.held = 1;
        frame.pointerField = at;
        tool.Step(frame);
    }
    // The pointer, held, moves to a field point with a wheel value.
    void Move(FieldPoint at, int32_t wheel = 0) {
        frame.pointer = {};
        frame.pointer.held = 1;
        frame.pointer.wheel = wheel;
        frame.pointerField = at;
        tool.Step(frame);
    }

    UnitPlacementTool tool;
    BattleTeam team;
    BattleLayoutState layout;
    BattleUnitMask mask;
    UnitPlacementTool::Frame frame;
};

TEST_F(UnitPlacementToolTest, PickingIsStrictlyWithin65AcrossAnd100Down) {
    Unit(0, 640.0f, 360.0f);
    const FieldPoint unit = ScreenField(640.0f, 360.0f);
    struct Case {
        float dx;
        float dy;
        bool picked;
    };
    // 65 pixels = 0.609375 field units across, 100 pixels = 0.9375 down.
    const Case cases[] = {{0.609375f, 0.0f, false}, {-0.609375f, 0.0f, false}, {0.6f, 0.0f, true},
                          {0.0f, 0.9375f, false},   {0.0f, -0.93f, true},      {0.0f, 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        tool.selected = -1;
        tool.dragging = 0;
        tool.dragState = -1;
        layout.selectedUnit = -1;
        frame.pointer = {};
        frame.pointer.triggered = 1;
        frame.pointer.held = 1;
        frame.pointerField = FieldPoint{unit.x + c.dx, unit.y + c.dy};
        tool.keepInField = 0;
        tool.Step(frame);
        EXPECT_EQ(tool.selected, c.picked ? 0 : -1);
        EXPECT_EQ(layout.selectedUnit, c.picked ? 0 : -1);
    }
}

TEST_F(UnitPlacementToolTest, TheLowerSlotWinsAndUnitSlotsBeforeTheSecondList) {
    Unit(4, 640.0f, 360.0f);
    Unit(2, 650.0f, 360.0f);
    team.extraEntries[0].active = 1;
    team.extraEntries[0].placement.screenX = 640.0f;
    team.extraEntries[0].placement.screenY = 360.0f;
    Press(ScreenField(640.0f, 360.0f));
    EXPECT_EQ(tool.selected, 2);
    EXPECT_EQ(tool.dragging, 1);
    EXPECT_EQ(tool.dragState, 0);

    // Without the unit slots the second-list entry is picked, as 9 + its index; an inactive entry never.
    team.units[2].reset();
    team.units[4].reset();
    team.extraEntries[0].active = 0;
    team.extraEntries[3].active = 1;
    team.extraEntries[3].placement.screenX = 640.0f;
    team.extraEntries[3].placement.screenY = 360.0f;
    tool.selected = -1;
    Press(ScreenField(640.0f, 360.0f));
    EXPECT_EQ(tool.selected, 12);
    EXPECT_FLOAT_EQ(tool.grabX, 0.0f);
}

TEST_F(UnitPlacementToolTest, DraggingFollowsTheBattleFloorInForce) {
    // The close-up floor: width 9.5, top -2, height 6.6.
    BattleFieldExtents::Current() = BattleFieldExtents::CloseUp();
    BattleUnit& unit = Unit(0, 640.0f, 360.0f);
    const FieldPoint at{0.0f, -2.0f - 3.3f};
    Press(at);
    ASSERT_EQ(tool.selected, 0);
    Move({at.x + 0.95f, at.y - 0.66f});
    EXPECT_NEAR(unit.placement.nx, 0.6f, 1e-5f);
    EXPECT_NEAR(unit.placement.ny, 0.6f, 1e-5f);
    BattleFieldExtents::Current() = BattleFieldExtents::Standard();
}

TEST_F(UnitPlacementToolTest, DraggingMovesClampsAndTurnsWithTheWheel) {
    BattleUnit& unit = Unit(0, 640.0f, 360.0f);
    const FieldPoint at = ScreenField(640.0f, 360.0f);
    Press(at);
    ASSERT_EQ(tool.selected, 0);
    // One notch turns by -15, half a notch by -7 (toward zero), and the unit follows the pointer.
    Move({at.x + 1.2f, at.y}, 120);
    EXPECT_EQ(unit.placement.turn, -15);
    EXPECT_NEAR(unit.placement.nx, (at.x + 1.2f + 6.0f) / 12.0f, 1e-5f);
    Move({at.x + 1.2f, at.y}, 60);
    EXPECT_EQ(unit.placement.turn, -22);
    Move({at.x, at.y}, -120);
    EXPECT_EQ(unit.placement.turn, -7);
    // Far off the field: clamped to the bounds, or 0.25 beyond them with the wide flag.
    Move({100.0f, -100.0f});
    EXPECT_FLOAT_EQ(unit.placement.nx, UnitPlacementTool::kMaxX);
    EXPECT_FLOAT_EQ(unit.placement.ny, UnitPlacementTool::kMaxY);
    layout.wide = true;
    Move({100.0f, -100.0f});
    EXPECT_FLOAT_EQ(unit.placement.nx, UnitPlacementTool::kMaxX + 0.25f);
    EXPECT_FLOAT_EQ(unit.placement.ny, UnitPlacementTool::kMaxY + 0.25f);
    Move({-100.0f, 100.0f});
    EXPECT_FLOAT_EQ(unit.placement.nx, UnitPlacementTool::kMinX - 0.25f);
    EXPECT_FLOAT_EQ(unit.placement.ny, UnitPlacementTool::kMinY - 0.25f);
    // Letting go ends the drag.
    frame.pointer = {};
    tool.Step(frame);
    EXPECT_EQ(tool.selected, -1);
    EXPECT_EQ(tool.dragging, 0);
    EXPECT_EQ(tool.dragState, -1);
}

TEST_F(UnitPlacementToolTest, GroupDragMovesEveryUnmaskedUnitAndAMaskedSlotStaysPut) {
    BattleUnit& dragged = Unit(0, 640.0f, 360.0f, 0.5f, 0.5f);
    BattleUnit& other = Unit(1, 200.0f, 200.0f, 0.3f, 0.4f);
    BattleUnit& masked = Unit(2, 900.0f, 500.0f, 0.99f, 0.02f); // outside the bounds
    mask.mask = 1u << 2;
    layout.group = true;
    const FieldPoint at = ScreenField(640.0f, 360.0f);
    Press(at);
    ASSERT_EQ(tool.selected, 0);
    const float before = dragged.placement.nx;
    Move({at.x + 1.2f, at.y}, 120);
    const float moved = dragged.placement.nx - before;
    EXPECT_NEAR(moved, 0.1f, 1e-5f);
    EXPECT_NEAR(other.placement.nx, 0.4f, 1e-5f);
    EXPECT_EQ(other.placement.turn, -15);
    EXPECT_FLOAT_EQ(masked.placement.nx, 0.99f) << "a masked slot is neither moved";
    EXPECT_FLOAT_EQ(masked.placement.ny, 0.02f) << "nor clamped";
    EXPECT_EQ(masked.placement.turn, 0);

    // A masked unit can be picked but not moved.
    frame.pointer = {};
    tool.Step(frame);
    layout.group = false;
    Press(ScreenField(900.0f, 500.0f));
    ASSERT_EQ(tool.selected, 2);
    Move({0.0f, -3.0f}, 120);
    EXPECT_FLOAT_EQ(masked.placement.nx, 0.99f);
    EXPECT_EQ(masked.placement.turn, 0);
}

TEST_F(UnitPlacementToolTest, ShiftSetsTheRowOnEveryUnitUnclamped) {
    BattleUnit& a = Unit(0, 640.0f, 360.0f, 0.5f, 0.5f);
    BattleUnit& b = Unit(5, 100.0f, 100.0f, 0.2f, 0.3f);
    tool.keepInField = 0;
    const FieldPoint at = ScreenField(640.0f, 360.0f);
    Press(at);
    frame.shiftDown = true;
    Move({at.x, -100.0f}); // far down the field: ny well above 1
    const float ny = (-1.0f - (-100.0f - tool.grabY)) / 6.75f;
    EXPECT_FLOAT_EQ(a.placement.ny, ny);
    EXPECT_FLOAT_EQ(b.placement.ny, ny);
    EXPECT_FLOAT_EQ(team.extraEntries[6].placement.ny, ny);
    EXPECT_FLOAT_EQ(b.placement.nx, 0.2f);
    EXPECT_GT(ny, 1.0f);
}

TEST_F(UnitPlacementToolTest, KeepingInFieldHandsThePresentUnitsAndTheSelectedPositionToTheOverlapPass) {
    Unit(1, 640.0f, 360.0f, 0.5f, 0.5f);
    Unit(3, 100.0f, 100.0f, 0.3f, 0.3f);
    BattleUnit& absent = Unit(4, 900.0f, 100.0f, 0.3f, 0.3f);
    absent.present = 0;
    Unit(5, 1200.0f, 700.0f, 0.0f, 1.0f); // out of bounds: clamped
    Unit(6, 1000.0f, 100.0f, 0.7f, 0.7f);
    mask.mask = 1u << 6;
    Press(ScreenField(100.0f, 100.0f));
    ASSERT_EQ(tool.selected, 3);
    const UnitOverlapPass& pass = UnitOverlapPass::GetInstance();
    ASSERT_EQ(pass.points.size(), 3u) << "slots 1, 3 and 5: slot 4 is absent and slot 6 masked";
    EXPECT_EQ(pass.selected, 1) << "the position of the selected slot in the handed list";
    EXPECT_FLOAT_EQ(pass.points[0].x, 0.0f);
    EXPECT_FLOAT_EQ(pass.points[0].y, -1.0f - 0.5f * 6.75f);
    EXPECT_FLOAT_EQ(pass.points[2].x, -6.0f) << "the field point before the clamp";
    EXPECT_FLOAT_EQ(team.GetUnit(5)->placement.nx, UnitPlacementTool::kMinX);
    EXPECT_FLOAT_EQ(team.GetUnit(5)->placement.ny, UnitPlacementTool::kMaxY);

    // A second-list entry, a masked slot or no selection hand -1.
    frame.pointer = {};
    tool.Step(frame);
    EXPECT_EQ(pass.selected, -1);
    team.extraEntries[0] = {1, {0.5f, 0.5f, 0, 640.0f, 600.0f}};
    Press(ScreenField(640.0f, 600.0f));
    ASSERT_EQ(tool.selected, 9);
    EXPECT_EQ(pass.selected, -1);
}

TEST_F(UnitPlacementToolTest, APickRayThatMissesTheGroundPicksAndMovesNothing) {
    BattleUnit& unit = Unit(0, 640.0f, 360.0f);
    frame.pointer = {};
    frame.pointer.triggered = 1;
    frame.pointer.held = 1;
    frame.pointerField.reset();
    tool.Step(frame);
    EXPECT_EQ(tool.selected, -1);
    Press(ScreenField(640.0f, 360.0f));
    ASSERT_EQ(tool.selected, 0);
    const UnitPlacement before = unit.placement;
    frame.pointer = {};
    frame.pointer.held = 1;
    frame.pointer.wheel = 120;
    frame.pointerField.reset();
    tool.Step(frame);
    EXPECT_FLOAT_EQ(unit.placement.nx, before.nx);
    EXPECT_EQ(unit.placement.turn, before.turn);
    EXPECT_EQ(tool.selected, 0) << "the drag goes on";
}

TEST_F(UnitPlacementToolTest, HoldOrDisabledStopsTheDragAndNoBattleStopsTheStep) {
    Unit(0, 640.0f, 360.0f);
    Press(ScreenField(640.0f, 360.0f));
    ASSERT_EQ(tool.selected, 0);
    layout.hold = true;
    tool.Step(frame);
    EXPECT_EQ(tool.selected, -1);
    EXPECT_EQ(tool.dragState, -1);
    layout.hold = false;
    frame.team = nullptr;
    frame.pointer.triggered = 1;
    tool.Step(frame);
    EXPECT_EQ(tool.selected, -1);
    EXPECT_EQ(tool.virtualScreen, (std::array<int32_t, 2>{1280, 720}));
}

TEST(DeckIdHolder, FillCopiesTheSideRowsAndTheHolderOwnsTheTool) {
    DeckIdHolder holder;
    EXPECT_EQ(DeckIdHolder::GetInstance(), &holder);
    ASSERT_NE(holder.GetTool(), nullptr);
    EXPECT_EQ(UnitPlacementTool::GetInstance(), holder.GetTool());
    EXPECT_EQ(holder.deckIds[0][0], -1);
    holder.Fill();
    EXPECT_EQ(holder.deckIds[0], (std::array<int32_t, 8>{10148, 11011, 10758, 10150, 10049, 9058, 10160, -1}));
    EXPECT_EQ(holder.deckIds[1], (std::array<int32_t, 8>{10359, 10860, 10759, 10460, 10159, 10502, 10751, -1}));
}

} // namespace
} // namespace Vantor::Velk
