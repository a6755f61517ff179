#include "game/resource/DigitDisplay.h"

#include "game/resource/GameData.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

class DigitDisplayDouble : public DigitDisplay {
public:
    LayoutAnim& Record(int32_t index) { return records[static_cast<size_t>(index)]; }
    bool Hidden(int32_t index) { return (Record(index).flags & LayoutAnimFlag::Hidden) != 0; }

    std::array<LayoutAnim, kHandleCount> records{};
    std::vector<int32_t> createdScenes;

protected:
    LayoutAnimHandle CreateAnim(int32_t, int32_t, int32_t, int32_t scene) override {
        createdScenes.push_back(scene);
        const size_t index = createdScenes.size() - 1;
        // Creation order 0, 1, 2, 3, 8, 7, 6, 5, 4, 13, 12, 11, 10, 9, 14..20.
        const int32_t order[kHandleCount] = {0, 1, 2, 3, 8, 7, 6, 5, 4, 13, 12, 11, 10, 9, 14, 15, 16, 17, 18, 19, 20};
        LayoutAnim& record = records[static_cast<size_t>(order[index])];
        record = LayoutAnim{};
        return LayoutAnim::ToHandle(&record);
    }
};

class DigitDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDataFile data;
        ASSERT_TRUE(data.Parse("[CardCharacterCounts]\nRow.1.Name = Aster\nRow.1.Kind = 2\nRow.1.Count = 2\n"
                               "Row.2.Name = Brin\nRow.2.Kind = 1\nRow.2.Count = 1\n"));
        GameData::Install(std::move(data));
    }
    void TearDown() override { GameData::Reset(); }
};

TEST_F(DigitDisplayTest, NumbersShowWithoutLeadingZeros) {
    DigitDisplayDouble display;
    display.Create(0, 5);
    EXPECT_EQ(16, display.createdScenes[4]); // handle 8 is made fifth
    display.SetNumbers(7, 1234, 3);
    EXPECT_FLOAT_EQ(7.0f, display.Record(4).frame);
    for (int32_t h : {5, 6, 7, 8}) {
        EXPECT_TRUE(display.Hidden(h)) << h;
    }
    const float second[4] = {4, 3, 2, 1};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(second[i], display.Record(9 + i).frame);
        EXPECT_FALSE(display.Hidden(9 + i));
    }
    EXPECT_TRUE(display.Hidden(13));
    EXPECT_FLOAT_EQ(3.0f, display.Record(19).frame);
    display.SetNumbers(123456, 0, 0); // five lowest digits
    const float first[5] = {6, 5, 4, 3, 2};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(first[i], display.Record(4 + i).frame);
        EXPECT_FALSE(display.Hidden(4 + i));
    }
}

TEST_F(DigitDisplayTest, VisibilityKeepsAlternatesHiddenAndRedrawsDigits) {
    DigitDisplayDouble display;
    display.Create(0, 5);
    display.SetNumbers(12, 5, 0);
    display.SetVisible(false);
    for (int32_t h = 0; h < DigitDisplay::kHandleCount; ++h) {
        EXPECT_TRUE(display.Hidden(h)) << h;
    }
    display.showExtra = 1;
    display.SetVisible(true);
    for (int32_t h : {1, 15, 17}) {
        EXPECT_TRUE(display.Hidden(h)) << h;
    }
    EXPECT_FALSE(display.Hidden(20));
    EXPECT_FALSE(display.Hidden(5));  // the tens digit of 12
    EXPECT_TRUE(display.Hidden(6));   // above the number's length
    EXPECT_TRUE(display.Hidden(10));
    display.SetPosition(10.0f, 20.0f);
    display.SetEnlarged();
    EXPECT_NE(0u, display.Record(3).flags & LayoutAnimFlag::Offset);
    EXPECT_FLOAT_EQ(20.0f, display.Record(3).offset[1]);
    EXPECT_FLOAT_EQ(1.2f, display.Record(19).scaleX);
}

TEST_F(DigitDisplayTest, CharacterCountsAndCardsWithoutABattleType) {
    EXPECT_EQ(2, DigitDisplay::FindCharacterCount("Aster", 2));
    EXPECT_EQ(0, DigitDisplay::FindCharacterCount("Aster", 1));
    EXPECT_EQ(0, DigitDisplay::FindCharacterCount("Nobody", 2));
    DigitDisplayDouble display;
    display.SetCard(12345, 0, 5, 0); // no card database: no battle type
    for (int32_t h : {0, 1, 2}) {
        EXPECT_TRUE(display.Hidden(h)) << h;
    }
    EXPECT_FLOAT_EQ(0.0f, display.Record(16).frame); // no count row
    EXPECT_FALSE(display.Hidden(16));
    EXPECT_TRUE(display.Hidden(17));
    EXPECT_TRUE(display.Hidden(20));
}

} // namespace
} // namespace Vantor::Velk
