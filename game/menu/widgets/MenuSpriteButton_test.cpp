#include "game/menu/widgets/MenuSpriteButton.h"

#include "game/menu/widgets/MenuDrawLayers.h"
#include "game/menu/widgets/MenuSpriteObject.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/LayoutTestSupport.h"
#include "game/resource/layout/SpriteSheets.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

class MenuSpriteButtonTest : public LayoutTesting::LayoutModuleTest {
protected:
    void SetUp() override {
        LayoutTesting::LayoutModuleTest::SetUp();
        MenuDrawLayers::Instance().ResetLayers();
        sheet = registry->FixedId(NamedResourceRegistry::kBattleSprites);
    }
    void TearDown() override {
        MenuDrawLayers::Instance().ResetLayers();
        LayoutTesting::LayoutModuleTest::TearDown();
    }
    std::unique_ptr<MenuSpriteButton> Make(const std::string& text) {
        auto button = std::make_unique<MenuSpriteButton>(sheet, 1, 0, text, 0, false, true);
        button->StartLoad();
        EXPECT_TRUE(button->IsReady());
        button->Build();
        return button;
    }
    // The only label of the layer after drawing it, or null.
    const TextLabelEntry* LabelOf(int32_t layer) {
        MenuDrawLayers::Instance().DrawLayer(recorder.context, layer);
        TextLabelRegistry* registry = MenuDrawLayers::Instance().GetRegistry(layer);
        if (registry->GetCount() == 0) {
            return nullptr;
        }
        for (int i = 0; i < 1 << 20; ++i) {
            if (const TextLabelEntry* label = registry->Find(std::to_string(i))) {
                return label;
            }
        }
        return nullptr;
    }

    int32_t sheet = 0;
    LayoutTesting::RecordingDrawContext recorder;
};

TEST_F(MenuSpriteButtonTest, SelectPlaysOnceThenLoopsTheQueuedRange) {
    auto button = Make("");
    MenuSpriteButton::StateAnim& select = button->GetStateAnims()[MenuSpriteButton::kSelect];
    select = {100.0f, 140.0f, false, false, true, 120.0f, 140.0f};
    button->Select();
    LayoutAnimSlot* slot = button->GetSprite()->GetSlot();
    const LayoutAnim* record = LayoutAnim::FromHandle(slot->handle);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->rangeStart, 100.0f);
    EXPECT_FLOAT_EQ(record->rangeEnd, 140.0f);
    EXPECT_EQ(record->flags & LayoutAnimFlag::Loop, 0u);
    EXPECT_EQ(slot->queuedAction, LayoutAnimSlotAction::LoopRange);
    for (int frame = 0; frame < 60 && slot->queuedAction != LayoutAnimSlotAction::None; ++frame) {
        Pool().Update();
        button->Update();
    }
    EXPECT_EQ(slot->queuedAction, LayoutAnimSlotAction::None);
    EXPECT_FLOAT_EQ(record->loopStart, 120.0f);
    EXPECT_FLOAT_EQ(record->loopEnd, 140.0f);
    EXPECT_GE(record->frame, 120.0f);
    EXPECT_NE(record->flags & LayoutAnimFlag::Loop, 0u);
}

TEST_F(MenuSpriteButtonTest, StatesSetTheSpriteColourAndTheText) {
    auto button = Make("Go");
    button->GetStateAnims()[MenuSpriteButton::kDeselect] = {9.0f, 9.0f, true, false, false, 0.0f, 0.0f};
    button->Open();
    EXPECT_TRUE(button->IsActive());
    EXPECT_TRUE(button->textShown);
    button->Deselect();
    EXPECT_EQ(button->GetSprite()->colour, MenuSpriteButton::kDeselectedColour);
    button->SetDecided();
    EXPECT_EQ(button->GetSprite()->colour, MenuSpriteButton::kSelectedColour);
    EXPECT_TRUE(button->IsJustDecided());

    // The text: queued on every draw call, on the sprite's layer, at the anchor scene's position.
    float anchor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    GetLayoutScenePosition(sheet, 1, 0, anchor, false);
    button->GetSprite()->SetPosition(10.0f, 20.0f, 0.0f);
    button->textOffset[0] = 1.0f;
    for (int32_t layer = 0; layer < 9; ++layer) {
        button->Draw(recorder.context, layer);
    }
    EXPECT_EQ(MenuDrawLayers::Instance().QueuedCount(2), 9u);
    MenuDrawLayers::Instance().ResetLayers();
    button->Draw(recorder.context, 5);
    const TextLabelEntry* label = LabelOf(2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Go");
    EXPECT_EQ(label->styleIndex, 22);
    const float given[4] = {10.0f + anchor[0] + 1.0f, 20.0f + anchor[1], 0.0f, 0.0f}; // style 22: no y adjustment
    float placed[4];
    ApplyTextStyleAlignment(given, 22, placed);
    EXPECT_FLOAT_EQ(label->position[0], placed[0]);
    EXPECT_FLOAT_EQ(label->position[1], placed[1]);
    EXPECT_FLOAT_EQ(label->colour[3], 1.0f);
    MenuDrawLayers::Instance().ResetLayers();

    // Deactivated: the inactive colour.
    button->Deactivate();
    button->Draw(recorder.context, 2);
    label = LabelOf(2);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->colour[3], 0x55 / 255.0f, 1e-6);
    MenuDrawLayers::Instance().ResetLayers();

    // Hidden: no text, the sprite stays visible for the hide animation.
    button->Hide();
    EXPECT_FALSE(button->IsActive());
    EXPECT_TRUE(button->GetSprite()->visible);
    button->Draw(recorder.context, 2);
    EXPECT_EQ(MenuDrawLayers::Instance().QueuedCount(2), 0u);
    // Shown again, then made invisible: no text either.
    button->Show();
    button->SetVisible(false);
    EXPECT_FALSE(LayoutAnim::IsVisible(button->GetSprite()->GetSlot()->handle));
    button->Draw(recorder.context, 2);
    EXPECT_EQ(MenuDrawLayers::Instance().QueuedCount(2), 0u);
}

TEST_F(MenuSpriteButtonTest, TheHitTestIsTheSpriteShape) {
    auto button = Make("");
    Pool().Update();
    // The scene's first node: a rectangle (-10, -5) to (10, 5) around its position.
    float anchor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(GetLayoutScenePosition(sheet, 1, 0, anchor, false));
    const float x = anchor[0];
    const float y = anchor[1];
    const bool inside = button->HitTest(x, y);
    EXPECT_EQ(inside, LayoutAnim::HitTest(button->GetSprite()->GetSlot()->handle, x, y) != 0);
    EXPECT_FALSE(button->HitTest(-5000.0f, -5000.0f));
    button->Deactivate();
    EXPECT_FALSE(button->HitTest(x, y));
    button->Activate();
    button->SetVisible(false);
    EXPECT_FALSE(button->HitTest(x, y));
}

TEST_F(MenuSpriteButtonTest, InASinglePassTheTextsOfTheDrawnCallsSitAtThatPassAnchor) {
    auto button = Make("Pass");
    MenuDrawLayers& layers = MenuDrawLayers::Instance();
    TextLabelRegistry* registry = layers.GetRegistry(2);
    int first = 0;
    for (const int32_t scene : {0, 1, 0}) {
        button->anchorScene = scene;
        float anchor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        GetLayoutScenePosition(sheet, 1, scene, anchor, false);
        layers.BeginSinglePass();
        for (int32_t layer = 0; layer < 9; ++layer) {
            button->Draw(recorder.context, layer);
            layers.DrawLayer(recorder.context, layer);
        }
        // The calls for layers 0-2 became labels; the later ones were dropped.
        ASSERT_EQ(registry->GetCount(), 3u) << scene;
        while (registry->Find(std::to_string(first)) == nullptr && first < 1 << 20) {
            ++first;
        }
        const float given[4] = {anchor[0], anchor[1], 0.0f, 0.0f};
        float placed[4];
        ApplyTextStyleAlignment(given, 22, placed);
        for (int i = 0; i < 3; ++i) {
            const TextLabelEntry* label = registry->Find(std::to_string(first + i));
            ASSERT_NE(label, nullptr) << scene << " " << i;
            EXPECT_EQ(label->text, "Pass");
            EXPECT_FLOAT_EQ(label->position[0], placed[0]) << scene;
            EXPECT_FLOAT_EQ(label->position[1], placed[1]) << scene;
        }
        first += 3;
        layers.ResetLayers();
    }
}

} // namespace
} // namespace Vantor::Velk::Menu
