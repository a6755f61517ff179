#include "game/menu/widgets/TextLabelRegistry.h"

#include <gtest/gtest.h>

namespace Vantor::Velk::Menu {
namespace {

TEST(TextLabelRegistryTest, LabelsAreSetFoundChangedAndRemovedByName) {
    TextLabelRegistry labels;
    EXPECT_TRUE(labels.IsEmpty());
    TextLabel& title = labels.SetLabel("LoadingTipe_Title", u"Tip", 1);
    labels.SetLabel("LoadingTipe_Desc", u"Text", 2);
    EXPECT_EQ(&labels.SetLabel("LoadingTipe_Title", u"Tip 2", 3), &title); // same entry, kept in place
    EXPECT_EQ(labels.GetCount(), 2u);
    EXPECT_EQ(title.text, u"Tip 2");
    EXPECT_EQ(title.screen, 3);
    EXPECT_TRUE(title.drawn);
    labels.SetDrawFlag("LoadingTipe_Title", false);
    labels.SetMaxWidth("LoadingTipe_Title", 650);
    labels.SetDrawFlag("unknown", false);
    EXPECT_FALSE(title.drawn);
    EXPECT_EQ(title.maxWidth, 650);
    labels.Remove("LoadingTipe_Title");
    labels.Remove("unknown");
    EXPECT_EQ(labels.Find("LoadingTipe_Title"), nullptr);
    ASSERT_NE(labels.Find("LoadingTipe_Desc"), nullptr);
    EXPECT_EQ(labels.Find("LoadingTipe_Desc")->text, u"Text");
    labels.Clear();
    EXPECT_TRUE(labels.IsEmpty());
}

} // namespace
} // namespace Vantor::Velk::Menu
