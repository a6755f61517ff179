#include "game/menu/widgets/ScrollList.h"

#include "engine/core/input/InputManager.h"
#include "engine/core/input/MouseDevice.h"
#include "engine/graphics/RenderTargetTable.h"
#include "game/menu/widgets/MenuWidgetTestSupport.h"
#include "game/menu/widgets/ScrollBar.h"
#include "game/resource/UiButtonLatch.h"
#include "game/resource/layout/GameInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace Vantor::Velk::Menu {
namespace {

using WidgetTesting::TestCell;
using WidgetTesting::KeysDouble;
using WidgetTesting::TestList;

class ScrollListTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiButtonLatch::GetInstance().Clear();
        GameInput::SetTriggerSource(&keys);
        GameInputLock = 0;
        mouse = InputManager::GetInstance().GetMouse().GetOrCreateState(nullptr);
        ASSERT_NE(mouse, nullptr);
        mouse->pointer = MouseState{};
    }
    void TearDown() override {
        mouse->pointer = MouseState{};
        GameInput::SetTriggerSource(nullptr);
    }
    // One frame with a key triggered.
    void Press(ScrollList& list, uint64_t key) {
        keys.keys = {key};
        list.Update();
        keys.keys.clear();
    }
    // One frame with the mouse at (x, y): pressed this frame, held, or released this frame.
    void Pointer(ScrollList& list, int32_t x, int32_t y, bool down, bool changed) {
        const uint32_t held = down ? 1u : 0u;
        mouse->pointer = MouseState{x, y, 0, 0, held, down && changed ? 1u : 0u, !down && changed ? 1u : 0u, 0};
        list.Update();
        mouse->pointer = MouseState{x, y, 0, 0, held, 0, 0, 0};
    }

    KeysDouble keys;
    MouseWindowState* mouse = nullptr;
};

// A vertical list at (100, 100)-(300, 300): view 200, items 50 high, page 4.
std::unique_ptr<TestList> MakeList(int32_t count, float extent = 50.0f) {
    return std::make_unique<TestList>(100, 100, 300, 300, 1, 4, count, extent);
}

TEST_F(ScrollListTest, PoolRangeAndBuild) {
    auto list = MakeList(10);
    EXPECT_EQ(list->poolSize, 7u);
    TestList bigMinimum(0, 0, 100, 100, 1, 4, 10, 50.0f);
    EXPECT_EQ(bigMinimum.poolSize, 7u);
    list->Build();
    EXPECT_EQ(list->created, 7);
    EXPECT_EQ(list->GetCells().size(), 7u);
    EXPECT_EQ(list->needsRedraw, 1);
    // Lead (7 - 4) / 2 = 1: the pool covers item -1 to 5.
    std::vector<int32_t> indices;
    for (ListItemBase* cell : list->GetCells()) {
        indices.push_back(cell->index);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, 5}));
    float range[2];
    list->GetScrollRange(range);
    EXPECT_FLOAT_EQ(range[0], 0.0f);
    EXPECT_FLOAT_EQ(range[1], 300.0f);
    list->endMargin = 20.0f;
    list->GetScrollRange(range);
    EXPECT_FLOAT_EQ(range[1], 320.0f);
    list->clampMode = 0;
    list->GetScrollRange(range);
    EXPECT_FLOAT_EQ(range[0], -1.0f);
    EXPECT_FLOAT_EQ(range[1], -1.0f);
    auto fits = MakeList(3);
    fits->GetScrollRange(range);
    EXPECT_FLOAT_EQ(range[1], 0.0f);
    // Offsets: a boundary belongs to the item ending there; negative items lie before item 0.
    EXPECT_EQ(list->IndexAtOffset(50.0f), 0);
    EXPECT_EQ(list->IndexAtOffset(50.5f), 1);
    EXPECT_EQ(list->IndexAtOffset(-0.5f), -1);
    EXPECT_EQ(list->IndexAtOffset(-50.0f), -1);
    EXPECT_EQ(list->IndexAtOffset(-50.5f), -2);
    EXPECT_FLOAT_EQ(list->ItemOffset(-2), -100.0f);
}

TEST_F(ScrollListTest, InertiaFromTwentyEndsOnFrame26AndAClampStopsIt) {
    auto list = MakeList(1000);
    list->StartInertia(20.0f);
    int frames = 0;
    while (list->inertiaActive != 0 && frames < 100) {
        list->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 26);
    EXPECT_LT(std::fabs(list->velocity), 0.5f);
    list->StartInertia(0.4f);
    EXPECT_EQ(list->inertiaActive, 0); // below half a pixel: no inertia
    // Against the start of the range: the clamp stops it at once.
    list->position = 0.0f;
    list->previousPosition = 0.0f;
    list->StartInertia(-20.0f);
    list->Update();
    EXPECT_EQ(list->inertiaActive, 0);
    EXPECT_FLOAT_EQ(list->position, 0.0f);
    // Without clamping the position runs below the range.
    list->clampMode = 0;
    list->StartInertia(-20.0f);
    list->Update();
    EXPECT_LT(list->position, 0.0f);
}

TEST_F(ScrollListTest, TimedScrollsStepASixtiethPerFrame) {
    auto list = MakeList(1000);
    list->ScrollTo(160.0f, 0.16f);
    int frames = 0;
    while (list->timedActive != 0 && frames < 100) {
        list->Update();
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_FLOAT_EQ(list->position, 160.0f);
    struct Case {
        float seconds;
        bool animated;
        bool jumps;
    };
    const Case cases[] = {{-1.0f, false, false}, {std::numeric_limits<float>::quiet_NaN(), false, false},
                          {0.0f, false, true},   {0.0f, true, true},
                          {-1.0f, true, true},   {0.5f, true, false}};
    for (const Case& c : cases) {
        list->position = 0.0f;
        if (c.animated) {
            list->ScrollToAnimated(100.0f, c.seconds);
        } else {
            list->ScrollTo(100.0f, c.seconds);
        }
        EXPECT_EQ(list->timedActive == 0, c.jumps) << c.seconds << " " << c.animated;
        EXPECT_EQ(list->position == 100.0f, c.jumps);
        if (!c.animated && !c.jumps) {
            EXPECT_FLOAT_EQ(list->timedDuration, 0.16f);
        }
    }
}

TEST_F(ScrollListTest, CursorKeysMoveScrollAndWrap) {
    auto list = MakeList(10);
    std::vector<int32_t> cursorCalls;
    list->SetCursorCallback([&](int32_t i) { cursorCalls.push_back(i); });
    list->Build();
    cursorCalls.clear();
    // Down from 0: 0 and 1 are not both ends, so a timed move (none needed here: 1 is inside the view).
    Press(*list, ScrollList::kDown);
    EXPECT_EQ(list->cursor, 1);
    // To item 8 with a timed move into view.
    for (int i = 0; i < 7; ++i) {
        Press(*list, ScrollList::kDown);
    }
    EXPECT_EQ(list->cursor, 8);
    // 8 -> 9 starts a timed scroll; the wrap to 0 (both ends) jumps at once, measured from its target.
    list->position = 150.0f;
    list->previousPosition = 150.0f;
    list->timedActive = 0;
    Press(*list, ScrollList::kDown);
    EXPECT_EQ(list->cursor, 9);
    EXPECT_EQ(list->timedActive, 1);
    EXPECT_FLOAT_EQ(list->timedTarget, 300.0f);
    Press(*list, ScrollList::kDown);
    EXPECT_EQ(list->cursor, 0);
    EXPECT_EQ(list->timedActive, 0);
    EXPECT_FLOAT_EQ(list->position, 0.0f);
    // Up on 0 wraps to 9.
    Press(*list, ScrollList::kUp);
    EXPECT_EQ(list->cursor, 9);
    // Without wrap, Up on item 0 reports a move to 0: the callback runs again.
    list->wrap = 0;
    list->SetCursor(0);
    cursorCalls.clear();
    Press(*list, ScrollList::kUp);
    EXPECT_EQ(list->cursor, 0);
    EXPECT_EQ(cursorCalls, std::vector<int32_t>{0});
    // A horizontal key does nothing to a vertical list; skipped unselectable items.
    list->wrap = 1;
    list->unselectable = {1, 2};
    Press(*list, ScrollList::kRight);
    EXPECT_EQ(list->cursor, 0);
    Press(*list, ScrollList::kDown);
    EXPECT_EQ(list->cursor, 3);
}

TEST_F(ScrollListTest, PagingDecideAndCancelKeys) {
    auto list = MakeList(10);
    int decided = -1;
    int cancels = 0;
    list->SetDecideCallback([&](int32_t i) { decided = i; });
    list->cancelCallback = [&] { ++cancels; };
    list->Build();
    Press(*list, ScrollList::kPageNext);
    EXPECT_EQ(list->cursor, 4);
    Press(*list, ScrollList::kPageNext);
    Press(*list, ScrollList::kPageNext);
    EXPECT_EQ(list->cursor, 9); // limited to the last item
    list->unselectable = {1, 2, 3, 4, 5};
    Press(*list, ScrollList::kPagePrevious);
    EXPECT_EQ(list->cursor, 0); // 5 and below 1..4 are not selectable: the backward search finds 0
    Press(*list, ScrollList::kDecide);
    EXPECT_EQ(decided, 0);
    Press(*list, ScrollList::kCancel);
    EXPECT_EQ(cancels, 1);
    // Paging off: PagePrevious falls through to decide/cancel.
    list->pagingEnabled = 0;
    keys.keys = {ScrollList::kPagePrevious, ScrollList::kCancel};
    list->Update();
    keys.keys.clear();
    EXPECT_EQ(cancels, 2);
    // A locked input takes no decide key.
    GameInputLock = 1;
    decided = -1;
    Press(*list, ScrollList::kDecide);
    EXPECT_EQ(decided, -1);
    GameInputLock = 0;
    // PageDown from an owner: ignored in a frame in which its key triggered.
    list->pagingEnabled = 1;
    list->unselectable.clear();
    list->SetCursor(0);
    keys.keys = {ScrollList::kPageNext};
    list->PageDown();
    keys.keys.clear();
    EXPECT_EQ(list->cursor, 0);
    list->PageDown();
    EXPECT_EQ(list->cursor, 4);
    list->PageUp();
    EXPECT_EQ(list->cursor, 0);
}

TEST_F(ScrollListTest, NoSelectableItemAndNoItems) {
    auto list = MakeList(5);
    list->unselectable = {0, 1, 2, 3, 4};
    std::vector<int32_t> calls;
    list->SetCursorCallback([&](int32_t i) { calls.push_back(i); });
    list->cursor = 2;
    Press(*list, ScrollList::kDown);
    EXPECT_EQ(list->cursor, 2);
    EXPECT_EQ(calls, std::vector<int32_t>{2}); // reported as a move, the cursor stays
    Press(*list, ScrollList::kPageNext);
    EXPECT_EQ(list->cursor, 2);

    auto empty = MakeList(0);
    calls.clear();
    empty->SetCursorCallback([&](int32_t i) { calls.push_back(i); });
    for (uint64_t key : {ScrollList::kDown, ScrollList::kUp, ScrollList::kPageNext, ScrollList::kPagePrevious}) {
        Press(*empty, key);
    }
    empty->PageDown();
    empty->PageUp();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(empty->cursor, 0);
}

TEST_F(ScrollListTest, TouchHighlightsPressesDecidesAndMoves) {
    auto list = MakeList(10);
    std::vector<std::string> events;
    list->touchDownCallback = [&](int32_t i) { events.push_back("down " + std::to_string(i)); };
    list->touchUpCallback = [&](int32_t i) { events.push_back("up " + std::to_string(i)); };
    int decided = -1;
    list->SetDecideCallback([&](int32_t i) { decided = i; });
    list->Build();
    list->position = 25.0f; // item 0 is partly above the rectangle
    list->previousPosition = 25.0f;
    list->RelayoutCells();
    // A press above the rectangle on the part of item 0 outside it: highlighted, not pressed.
    Pointer(*list, 150, 90, true, true);
    EXPECT_EQ(events, std::vector<std::string>{"down 0"});
    EXPECT_EQ(list->pressed, 0);
    Pointer(*list, 150, 90, false, true);
    EXPECT_EQ(events.back(), "up 0");
    // Press and release on item 2 (not the cursor): the cursor moves there.
    list->position = 0.0f;
    list->previousPosition = 0.0f;
    Pointer(*list, 150, 210, true, true);
    EXPECT_EQ(list->pressed, 1);
    Pointer(*list, 150, 210, false, true);
    EXPECT_EQ(list->cursor, 2);
    EXPECT_EQ(decided, -1);
    // Again on the cursor's cell: decides.
    Pointer(*list, 150, 210, true, true);
    Pointer(*list, 150, 210, false, true);
    EXPECT_EQ(decided, 2);
    // A new press while a cell is still highlighted first releases it.
    events.clear();
    Pointer(*list, 150, 110, true, true);
    Pointer(*list, 150, 160, true, true); // a second "began" without a release in between
    EXPECT_EQ(events, (std::vector<std::string>{"down 0", "up 0", "down 1"}));
    Pointer(*list, 150, 160, false, true);
}

TEST_F(ScrollListTest, DragFlingsAndRebindsEveryCell) {
    auto list = MakeList(40);
    list->Build();
    int32_t cursorBefore = list->cursor;
    Pointer(*list, 150, 280, true, true);
    Pointer(*list, 150, 278, true, false); // 2 px: not yet a drag
    EXPECT_EQ(list->dragging, 0);
    EXPECT_FLOAT_EQ(list->position, 0.0f);
    Pointer(*list, 150, 270, true, false); // 10 px from the press: a drag, 8 px this frame
    EXPECT_EQ(list->dragging, 1);
    EXPECT_FLOAT_EQ(list->position, 8.0f);
    Pointer(*list, 150, 250, true, false);
    EXPECT_FLOAT_EQ(list->position, 28.0f);
    Pointer(*list, 150, 250, false, true); // released: the last movement (20) becomes the velocity
    EXPECT_EQ(list->cursor, cursorBefore); // a fling only
    EXPECT_EQ(list->inertiaActive, 1);
    while (list->inertiaActive != 0) {
        list->Update();
    }
    // Every cell covers one item from lead 1 before the first visible one, at that item's offset.
    const int32_t first = list->IndexAtOffset(list->position) - 1;
    int32_t expected = first;
    for (ListItemBase* cell : list->GetCells()) {
        EXPECT_EQ(cell->index, expected);
        EXPECT_FLOAT_EQ(cell->offset, 50.0f * static_cast<float>(expected));
        ++expected;
    }
    EXPECT_GT(first, 0);
    // A fling whose last movement is below half a pixel starts no inertia.
    list->StartInertia(0.0f);
    Pointer(*list, 150, 200, true, true);
    Pointer(*list, 150, 190, true, false);
    Pointer(*list, 150, 190, true, false);
    Pointer(*list, 150, 190, false, true);
    EXPECT_EQ(list->inertiaActive, 0);
}

TEST_F(ScrollListTest, SetRectMovesOnlyTheQuadAndABadExtentStopsTheWalk) {
    auto list = MakeList(10);
    list->SetRect(0.0f, 0.0f, 640.0f, 360.0f, 1);
    EXPECT_FLOAT_EQ(list->quad[3].x, 640.0f);
    EXPECT_FLOAT_EQ(list->quad[3].u, 0.5f);
    EXPECT_FLOAT_EQ(list->quad[3].v, 0.5f);
    EXPECT_EQ(list->Contains({150, 150}), 1);
    EXPECT_EQ(list->Contains({50, 50}), 0);
    list->SetRect(100.0f, 100.0f, 200.0f, 200.0f, 0);
    EXPECT_FLOAT_EQ(list->quad[0].u, 100.0f / 1280.0f);
    EXPECT_FLOAT_EQ(list->quad[3].v, 300.0f / 720.0f);

    auto flat = MakeList(10, 0.0f);
    EXPECT_EQ(flat->IndexAtOffset(100.0f), 0);
    EXPECT_EQ(flat->IndexAtOffset(-100.0f), -1);
}

TEST_F(ScrollListTest, ResetKeepsTheCells) {
    auto list = MakeList(10);
    list->Build();
    list->SetCursorCallback([](int32_t) {});
    list->cursor = 5;
    list->position = 100.0f;
    list->Reset();
    EXPECT_EQ(list->cursor, 0);
    EXPECT_FLOAT_EQ(list->position, 0.0f);
    EXPECT_FALSE(list->cursorCallback);
    EXPECT_EQ(list->GetCells().size(), 7u);
}

// ---- drawing ---------------------------------------------------------------------------------------------

class ScrollListDrawTest : public ScrollListTest {
protected:
    void SetUp() override {
        ScrollListTest::SetUp();
        render = std::make_unique<WidgetTesting::RenderFixture>();
        ASSERT_TRUE(render->deviceReady);
    }
    void TearDown() override {
        render.reset();
        ScrollListTest::TearDown();
    }
    std::unique_ptr<WidgetTesting::RenderFixture> render;
};

TEST_F(ScrollListDrawTest, TheOffScreenPassDrawsTheEnabledCellsIntoItsTargets) {
    auto list = MakeList(3);
    list->Build();
    ASSERT_EQ(list->needsRedraw, 1);
    list->Draw();
    ASSERT_NE(list->colourTarget, -1);
    ASSERT_NE(list->depthTarget, -1);
    ASSERT_NE(list->sampler, -1);
    EXPECT_EQ(list->hasImage, 1);
    EXPECT_EQ(list->needsRedraw, 0);
    const RenderTarget* depth =
        RenderManager::GetInstance().GetRenderTargetTable()->Get(static_cast<uint32_t>(list->depthTarget));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->kind, 3);
    int draws = 0;
    for (ListItemBase* cell : list->GetCells()) {
        draws += static_cast<TestCell*>(cell)->draws;
        EXPECT_EQ(static_cast<TestCell*>(cell)->draws, cell->IsEnabled() != 0 ? 1 : 0);
    }
    EXPECT_EQ(draws, 3);
    const std::vector<uint32_t> ops = WidgetTesting::Opcodes(render->Begin(), render->End());
    auto at = [&](PacketOpcode op) {
        return std::find(ops.begin(), ops.end(), static_cast<uint32_t>(op)) - ops.begin();
    };
    // Targets, viewport, clear, then the neutral state, then the view targets at the end.
    EXPECT_LT(at(PacketOpcode::SetRenderTargetView), at(PacketOpcode::Clear));
    EXPECT_LT(at(PacketOpcode::SetDepthTargetView), at(PacketOpcode::Clear));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), static_cast<uint32_t>(PacketOpcode::SetCullMode)), 2);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), static_cast<uint32_t>(PacketOpcode::SetStencilTest)), 2);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), static_cast<uint32_t>(PacketOpcode::SetViewTargets)), 1);
    EXPECT_GT(at(PacketOpcode::SetViewTargets), at(PacketOpcode::SetCullMode));
    EXPECT_GT(at(PacketOpcode::SetCullMode), at(PacketOpcode::Clear));
    // Nothing changed: no second pass.
    render->Clear();
    list->Draw();
    EXPECT_EQ(render->Count(PacketOpcode::Clear), 0);

    // The composite: one quad of four 20-byte vertices with the target bound as texture 0.
    render->Clear();
    list->DrawItems(render->Context());
    EXPECT_EQ(render->Count(PacketOpcode::Clear), 1);
    EXPECT_EQ(render->Count(PacketOpcode::DrawUser), 1);
    EXPECT_EQ(render->Count(PacketOpcode::SetShaderResourceNative), 1);
    EXPECT_EQ(render->Count(PacketOpcode::SetBlend), 2);
    list->active = 0;
    render->Clear();
    list->DrawItems(render->Context());
    EXPECT_EQ(render->Count(PacketOpcode::DrawUser), 0);
}

TEST_F(ScrollListDrawTest, ARefusedViewportOrTargetLeavesTheImageDue) {
    auto list = MakeList(3);
    list->Build();
    Kestra::EmDrawContext* held = nullptr;
    PlayerViewport* viewport = PlayerViewportHolder::GetInstance()->GetViewport();
    ASSERT_TRUE(viewport->Begin(0, &held, -1));
    list->Draw();
    EXPECT_EQ(list->hasImage, 0);
    EXPECT_EQ(list->needsRedraw, 1);
    EXPECT_EQ(viewport->GetCurrentPlayer(), 0); // the other pass keeps its viewport
    viewport->End();
    list->Draw();
    EXPECT_EQ(list->hasImage, 1);
    EXPECT_EQ(list->needsRedraw, 0);

    // Without a render-target table the targets cannot be made: nothing is drawn, retried later.
    auto other = MakeList(3);
    other->Build();
    render->Clear();
    RenderManager::GetInstance().Shutdown();
    other->Draw();
    EXPECT_EQ(other->colourTarget, -1);
    EXPECT_EQ(other->needsRedraw, 1);
    EXPECT_EQ(other->hasImage, 0);
}

} // namespace
} // namespace Vantor::Velk::Menu
