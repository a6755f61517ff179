#include "game/menu/widgets/MenuOperationGuide.h"

#include "game/menu/widgets/MarqueeTextGroup.h"
#include "game/menu/widgets/MenuSheetTestSupport.h"
#include "game/menu/widgets/TextLabelRegistry.h"
#include "game/resource/BitmapFont.h"
#include "game/resource/TextTestSupport.h"
#include "game/resource/layout/LayoutAnimSlot.h"
#include "game/resource/layout/SpriteSheets.h"

#include <gtest/gtest.h>

#include <string>

namespace Vantor::Velk::Menu {
namespace {

// The small test font measured in style 28 (scale 0.75): 'A' 15, 'B' 18, and 'A' before 'B' kerns by
// -1.5, so "A" + 52 x "B" measures 949.5 and 52 x "B" + "A" 951, either side of the 950 limit.
const std::string kFits = "A" + std::string(52, 'B');
const std::string kScrolls = std::string(52, 'B') + "A";

class MenuOperationGuideTest : public WidgetTesting::MenuSheetTest {
protected:
    void SetUp() override {
        MenuSheetTest::SetUp();
        const std::vector<uint8_t> bytes = TextTesting::SmallFontWriter().Write();
        ASSERT_EQ(0, GetMainFont().Parse(bytes.data(), bytes.size(), 0, 0));
        guide = std::make_unique<MenuOperationGuide>();
    }
    void TearDown() override {
        guide.reset();
        GetMainFont().Release();
        MenuSheetTest::TearDown();
    }
    MarqueeScroller* Scroller() { return guide->GetMarquee().GetScroller(MenuOperationGuide::kTextName); }
    std::string StripText() { return guide->GetMarquee().GetText(MenuOperationGuide::kTextName); }
    float PanelFrame() { return guide->GetPanel().anim->GetFrame(); }
    // Frames until the guide leaves the state (at most 60).
    int FramesWhile(int32_t state) {
        int frames = 0;
        while (guide->GetState() == state && frames < 60) {
            Frame();
            guide->Update();
            ++frames;
        }
        return frames;
    }

    WidgetTesting::TextLanguage english{Language::English};
    std::unique_ptr<MenuOperationGuide> guide;
};

TEST_F(MenuOperationGuideTest, TheTextSitsAtThePanelAnchorAndScrollsOnlyPastTheStrip) {
    EXPECT_EQ(MenuOperationGuide::GetInstance(), guide.get());
    ASSERT_FLOAT_EQ(MeasureTextStyled(kFits, 28, true), 949.5f);
    ASSERT_FLOAT_EQ(MeasureTextStyled(kScrolls, 28, true), 951.0f);

    guide->Show(kFits, false, true);
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kShown);
    EXPECT_EQ(StripText(), kFits);
    ASSERT_NE(Scroller(), nullptr);
    EXPECT_EQ(Scroller()->enabled, 0);
    EXPECT_EQ(Scroller()->minimum, 0.0f);
    EXPECT_EQ(Scroller()->waitStart, 100);
    EXPECT_EQ(Scroller()->waitEnd, 0);
    // Anchor: scene 1's first node + 4 on y, placed in style 28.
    float anchor[4];
    ASSERT_TRUE(GetLayoutScenePosition(7, 3, 1, anchor, true));
    anchor[1] += 4.0f;
    float placed[4];
    ApplyTextStyleAlignment(anchor, 28, placed);
    const TextLabelEntry* label =
        guide->GetMarquee().GetRegistry(MenuOperationGuide::kTextName)->Find(MenuOperationGuide::kTextName);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->position[0], placed[0]);
    EXPECT_FLOAT_EQ(label->position[1], placed[1]);
    EXPECT_TRUE(guide->GetPanel().anim->IsVisible());
    EXPECT_FLOAT_EQ(PanelFrame(), 5.0f);

    guide->Show(kScrolls, false, false);
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kShown) << "a new text on a shown strip replaces it at once";
    EXPECT_EQ(StripText(), kScrolls);
    EXPECT_EQ(Scroller()->enabled, 1);
    EXPECT_FLOAT_EQ(Scroller()->minimum, -(951.0f + 970.0f - 960.0f));
}

TEST_F(MenuOperationGuideTest, TheSameTextNeedsForceAndOnlyANewTextRestartsTheScroll) {
    guide->Show(kScrolls, false, true);
    Scroller()->phase = 1;
    Scroller()->offset = -50.0f;
    guide->Show(kScrolls, false, false);
    EXPECT_EQ(Scroller()->offset, -50.0f) << "nothing happens";
    guide->Show(kScrolls, true, false);
    EXPECT_EQ(Scroller()->offset, -50.0f) << "laid out again; the same text keeps scrolling";
    EXPECT_EQ(Scroller()->phase, 1);
    guide->Show(kScrolls + "A", false, false);
    EXPECT_EQ(Scroller()->offset, 0.0f);
    EXPECT_EQ(Scroller()->phase, 0);
}

TEST_F(MenuOperationGuideTest, OpeningWaitsForThePanelAndANewTextRestartsIt) {
    guide->Show("A", false, false);
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kOpening);
    EXPECT_EQ(StripText(), "");
    Frames(3);
    guide->Update();
    EXPECT_GT(PanelFrame(), 0.0f);
    guide->Show("B", false, false);
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kOpening);
    EXPECT_FLOAT_EQ(PanelFrame(), 0.0f);
    EXPECT_GE(FramesWhile(MenuOperationGuide::kOpening), 5);
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kShown);
    EXPECT_EQ(StripText(), "B");
}

TEST_F(MenuOperationGuideTest, HidingClosingAndReset) {
    guide->Hide();
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kHidden);
    guide->Show("A", false, false);
    Frames(2);
    guide->Hide(); // during the opening
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kClosing);
    EXPECT_FLOAT_EQ(PanelFrame(), 5.0f);
    FramesWhile(MenuOperationGuide::kClosing);
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kClosed);
    EXPECT_FALSE(guide->GetPanel().anim->IsVisible());
    guide->Hide();
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kClosed);

    guide->Show("B", false, true);
    EXPECT_EQ(StripText(), "B");
    guide->Hide();
    EXPECT_EQ(StripText(), "") << "the text vanishes at once";
    Frames(2);
    guide->layer = 6;
    guide->Reset();
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kHidden);
    EXPECT_EQ(guide->layer, MenuOperationGuide::kDefaultLayer);
    EXPECT_EQ(guide->GetPanel().anim->handle, 0u);
    EXPECT_FALSE(guide->GetMarquee().Has(MenuOperationGuide::kTextName));
    EXPECT_EQ(guide->GetText(), "");
}

TEST_F(MenuOperationGuideTest, WithoutLayoutsTheOpeningEndsInTheNextUpdate) {
    manager.reset();
    guide->Show("A", false, false);
    guide->Update();
    EXPECT_EQ(guide->GetState(), MenuOperationGuide::kShown);
    EXPECT_EQ(StripText(), "A");
}

} // namespace
} // namespace Vantor::Velk::Menu
