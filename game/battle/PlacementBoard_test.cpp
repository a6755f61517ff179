#include "game/battle/PlacementBoard.h"

#include "game/battle/BattleInputServices.h"
#include "game/battle/BattleTeam.h"
#include "game/battle/ability/AbilityTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantor::Velk {
namespace {

class PlacementTestInput : public BattleInputServices {
public:
    PlacementTestInput() { SetBattleInputServices(this); }
    ~PlacementTestInput() override { SetBattleInputServices(nullptr); }
    Input::PointerState GetPointer() override { return pointer; }
    bool HitTest(uint64_t, float, float) override { return false; }
    bool IsVoicePlaying() override { return false; }
    void StopVoice() override {}
    void Press(int32_t x, int32_t y) {
        pointer.x = x;
        pointer.y = y;
        pointer.held = 1;
    }
    Input::PointerState pointer;
};

class TestPiece final : public PlacementPiece {
public:
    bool IsSelectable() override { return selectable; }
    bool selectable = true;
};

std::unique_ptr<PlacementPiece> MakeTestPiece() {
    return std::make_unique<TestPiece>();
}

class PlacementBoardTest : public TestSupport::AbilityBattleFixture {
protected:
    void SetUp() override {
        AbilityBattleFixture::SetUp();
        RegisterPlacementPieceClass(5, &MakeTestPiece);
        SetSelectedPlacementPiece(-1);
    }
    void TearDown() override {
        RegisterPlacementPieceClass(5, nullptr);
        SetSelectedPlacementPiece(-1);
        AbilityBattleFixture::TearDown();
    }
    // A team-0 unit at a normalised position.
    BattleUnit* Unit(int32_t slot, float x, float y) {
        BattleUnit* unit = AddUnit(0, slot);
        unit->ownPosition = 1;
        unit->ownX = x;
        unit->ownY = y;
        return unit;
    }
    PlacementTestInput input;
    PlacementBoard board;
};

TEST_F(PlacementBoardTest, BindStatesAndCounts) {
    BattleUnit* ready = Unit(0, 0.1f, 0.1f);
    BattleUnit* tired = Unit(1, 0.2f, 0.1f);
    BattleUnit* down = Unit(2, 0.3f, 0.1f);
    tired->stamina.stamina = 0;
    down->chara.specialKind = 3;
    ready->chara.battleType = 2;
    board.SetType(5);
    board.BindTeam(false);
    EXPECT_EQ(board.boundCount, 3);
    EXPECT_EQ(board.readyCount, 1);
    EXPECT_EQ(board.GetPiece(0)->state, 1);
    EXPECT_EQ(board.GetPiece(0)->markRequest.value, 2);
    const PlacementPiece* exhausted = board.GetPiece(1);
    EXPECT_EQ(exhausted->state, 2);
    EXPECT_EQ(exhausted->mainRequest.file, 24);
    EXPECT_EQ(exhausted->mainRequest.scene, 62);
    EXPECT_EQ(exhausted->mainRequest.value, 0);
    EXPECT_EQ(board.GetPiece(2)->state, 5);
    EXPECT_FALSE(board.GetPiece(3)->IsBound());
    // A type without a piece class leaves the slots empty; the board's calls skip them.
    board.SetType(7);
    EXPECT_EQ(board.GetPiece(0), nullptr);
    board.BindTeam(false);
    board.SetPiecesVisible(1);
    board.Reset();
    board.ArrangeZone(1, true);
    EXPECT_EQ(board.boundCount, 0);
}

TEST_F(PlacementBoardTest, GrabReachIsStrictAndTheLowerIndexWins) {
    Unit(0, 0.0f, 0.0f);
    Unit(1, 0.0f, 0.0f);
    board.SetType(5);
    board.BindTeam(false);
    board.GetPiece(0)->manual = 1;
    board.GetPiece(1)->manual = 1;
    board.GetPiece(0)->position = {500.0f, 300.0f, 0.0f, 1.0f};
    board.GetPiece(1)->position = {500.0f, 300.0f, 0.0f, 1.0f};
    input.Press(540, 300); // 40 px beside: too far
    EXPECT_FALSE(board.UpdateDrag(nullptr));
    input.pointer.held = 0;
    board.UpdateDrag(nullptr);
    input.Press(539, 389); // 39 in x, 89 in y
    EXPECT_TRUE(board.UpdateDrag(nullptr));
    EXPECT_EQ(board.selected, 0);
    EXPECT_EQ(GetSelectedPlacementPiece(), 0);
    // Dragging moves the piece with the grab offset and writes the unit's own position.
    input.Press(600, 400);
    EXPECT_TRUE(board.UpdateDrag(nullptr));
    EXPECT_FLOAT_EQ(board.GetPiece(0)->position[0], 561.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(0)->position[1], 311.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(0)->unit->ownX, (561.0f - 260.0f) / 750.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(0)->unit->ownY, (311.0f - 100.0f) / 460.0f);
    input.pointer.held = 0;
    EXPECT_FALSE(board.UpdateDrag(nullptr));
    EXPECT_EQ(board.selected, -1);
    // A piece of another unit, or one that refuses, is not picked.
    board.GetPiece(1)->position = {800.0f, 300.0f, 0.0f, 1.0f};
    static_cast<TestPiece*>(board.GetPiece(1))->selectable = false;
    input.Press(800, 300);
    EXPECT_FALSE(board.UpdateDrag(nullptr));
}

TEST_F(PlacementBoardTest, ClampedDragMovesOnlyTheUnit) {
    BattleUnit* unit = Unit(0, 0.5f, 0.5f);
    board.SetType(5);
    board.BindTeam(false);
    PlacementPiece* piece = board.GetPiece(0);
    piece->fixed = 1; // only the bound check applies
    piece->position = {300.0f, 150.0f, 0.0f, 1.0f};
    input.Press(310, 160);
    board.UpdateDragClamped();
    EXPECT_EQ(board.selected, 0);
    input.Press(100, 1000);
    board.UpdateDragClamped();
    EXPECT_FLOAT_EQ(unit->ownX, 0.0f);
    EXPECT_FLOAT_EQ(unit->ownY, 1.0f);
    EXPECT_FLOAT_EQ(piece->position[0], 300.0f) << "the piece is not moved";
}

TEST_F(PlacementBoardTest, ZonesAndArrangement) {
    Unit(0, 0.1f, 0.5f);
    Unit(1, 0.9f, 0.5f);
    Unit(2, 0.5f, 0.1f);
    board.SetType(5);
    board.BindTeam(false);
    board.zones = {{0.5f, 0.5f, 0.5f, 0.2f, 3}, {0.5f, 0.1f, 0.5f, 0.05f, 1}};
    for (int32_t i = 0; i < 3; ++i) {
        board.GetPiece(i)->allowedZones = {1, 2};
    }
    board.UpdateZones();
    EXPECT_EQ(board.GetPiece(0)->zone, 1);
    EXPECT_EQ(board.GetPiece(1)->zone, 1);
    EXPECT_EQ(board.GetPiece(2)->zone, 2);
    board.GetPiece(2)->RemoveAllowedZone(2);
    EXPECT_TRUE(board.GetPiece(2)->UpdateZone());
    EXPECT_EQ(board.GetPiece(2)->zone, 0);
    board.ArrangeZone(1, true);
    EXPECT_FLOAT_EQ(board.GetPiece(0)->position[0], 385.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(1)->position[0], 885.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(1)->position[1], 460.0f * 0.875f + 100.0f);
    EXPECT_FLOAT_EQ(board.GetPiece(1)->unit->ownX, (885.0f - 260.0f) / 750.0f);
    std::vector<PlacementPiece*> zoneOne;
    board.CollectZoneOne(&zoneOne);
    ASSERT_EQ(zoneOne.size(), 2u);
    EXPECT_EQ(zoneOne[0], board.GetPiece(0));
    // A zone of capacity 1 holding two pieces is left alone; zones outside the list do nothing.
    board.zones[0].capacity = 1;
    board.GetPiece(0)->position = {1.0f, 1.0f, 0.0f, 1.0f};
    board.ArrangeZone(1, false);
    EXPECT_FLOAT_EQ(board.GetPiece(0)->position[0], 1.0f);
    board.ArrangeZone(0, false);
    board.ArrangeZone(3, false);
}

} // namespace
} // namespace Vantor::Velk
