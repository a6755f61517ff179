#include "game/resource/TextStyle.h"

#include "game/resource/MessageTable.h"
#include "game/resource/TextLayout.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(TextStyleTest, RowsAsGiven) {
    const struct {
        int32_t row;
        float baseW, baseH, ruby;
        int32_t alignment;
        float rubyOffset, pitch, linePitch;
    } cases[] = {
        {0, 40, 40, 16, 0, 8, 31, -1},   {1, 40, 40, 16, 1, 8, 31, -1},  {8, 48, 48, 19, 1, 6, 38, -1},
        {19, 26, 26, 0, 0, -1, 21, 29},  {20, 26, 26, 0, 0, -1, 21, 23}, {49, 26, 26, 12, 0, 6, 21, 31},
        {55, 30, 30, 12, 4, 5, 21, 36},  {80, 13, 13, 0, 0, 0, 9, 14},   {81, 19, 19, 0, 0, 0, 13, 22},
        {96, 28, 30, 12, 0, 5, 21, -1},  {101, 34, 34, 12, 1, 5, 25, 40},
    };
    for (const auto& c : cases) {
        const TextStyle* style = TextStyleTable::Get(c.row);
        ASSERT_NE(nullptr, style) << c.row;
        EXPECT_FLOAT_EQ(c.baseW, style->baseCell[0]) << c.row;
        EXPECT_FLOAT_EQ(c.baseH, style->baseCell[1]) << c.row;
        EXPECT_FLOAT_EQ(c.ruby, style->rubyCell[0]) << c.row;
        EXPECT_FLOAT_EQ(c.ruby, style->rubyCell[1]) << c.row;
        EXPECT_EQ(c.alignment, style->alignment) << c.row;
        EXPECT_FLOAT_EQ(c.rubyOffset, style->rubyOffset) << c.row;
        EXPECT_FLOAT_EQ(c.pitch, style->pitch) << c.row;
        EXPECT_FLOAT_EQ(c.linePitch, style->linePitch) << c.row;
    }
    EXPECT_EQ(nullptr, TextStyleTable::Get(-1));
    EXPECT_EQ(nullptr, TextStyleTable::Get(102));
}

TEST(TextStyleTest, RowEightLaysLinesSixtySevenApart) {
    const int32_t saved = MessageTable::GetInstance().language;
    MessageTable::GetInstance().language = static_cast<int32_t>(Language::Japanese);
    TextLayout layout;
    layout.SetText(nullptr, "あ\nい", nullptr, false);
    const TextStyle* style = TextStyleTable::Get(8);
    EXPECT_FLOAT_EQ(2 * 67.0f, layout.Measure(style->baseCell, style->pitch, style->rubyCell, style->linePitch).second);
    MessageTable::GetInstance().language = saved;
}

} // namespace
} // namespace Vantor::Velk
