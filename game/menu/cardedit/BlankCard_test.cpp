#include "game/menu/cardedit/BlankCard.h"

#include "game/data/CreationData.h"
#include "game/data/PlayerPossessions.h"
#include "game/resource/MessageFile.h"
#include "game/resource/MessageTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

namespace Vantor::Velk {
namespace {

class BlankCardTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPossessions::SetInstance(&m_possessions); }
    void TearDown() override { PlayerPossessions::SetInstance(nullptr); }

    void Own(std::initializer_list<int32_t> ids) {
        for (int32_t id : ids) {
            BlankCard card;
            card.id = id;
            m_creation->blankCards.push_back(card);
        }
    }

    PlayerPossessions m_possessions;
    std::unique_ptr<CreationData> m_creation = std::make_unique<CreationData>();
};

TEST_F(BlankCardTest, AnEmptyCard) {
    BlankCard card;
    EXPECT_EQ(card.id, -1);
    EXPECT_TRUE(card.rarity.empty());
    EXPECT_EQ(card.param, 0);
    EXPECT_EQ(card.battleType, -1);
    EXPECT_EQ(card.ciDefault, 0);
    EXPECT_EQ(card.enableAbility2, 0);
    EXPECT_EQ(card.isNew, 0);
}

TEST_F(BlankCardTest, NextFreeIdFollowsTheHighest) {
    EXPECT_EQ(NextFreeBlankCardId(), 1);
    Own({1, 2, 7});
    EXPECT_EQ(NextFreeBlankCardId(), 8);
    m_creation->blankCards.clear();
    Own({INT_MAX, 1, 2});
    EXPECT_EQ(NextFreeBlankCardId(), 3); // the highest cannot grow: the lowest free id
    m_creation.reset();
    EXPECT_EQ(NextFreeBlankCardId(), -1);
}

TEST_F(BlankCardTest, AddingACopyMarksItNew) {
    Own({4});
    BlankCard card;
    card.rarity = "R";
    card.param = 1200;
    card.battleType = 2;
    EXPECT_EQ(card.AddToPlayerCards(), 5);
    ASSERT_EQ(m_creation->blankCards.size(), 2u);
    EXPECT_EQ(m_creation->blankCards[1].id, 5);
    EXPECT_EQ(m_creation->blankCards[1].isNew, 1);
    EXPECT_EQ(m_creation->blankCards[1].rarity, "R");
    EXPECT_TRUE(m_possessions.changed);
    EXPECT_EQ(card.id, -1); // the original is not changed
    m_creation.reset();
    EXPECT_EQ(card.AddToPlayerCards(), -1);
}

TEST_F(BlankCardTest, PlayCounterIsTheCreationPointPool) {
    m_creation->pointPool = 77;
    EXPECT_EQ(GetCurrentPlayCounter(), 77u);
    m_creation.reset();
    EXPECT_EQ(GetCurrentPlayCounter(), 0u);
}

// A message file image with one text at entry 23 (every other entry empty).
std::vector<uint8_t> CreationCardFile(const std::string& text) {
    constexpr uint32_t kCount = 24;
    std::vector<uint8_t> image;
    auto put32 = [&image](size_t at, uint32_t value) { std::memcpy(image.data() + at, &value, 4); };
    const uint32_t labelTable = 24;
    const uint32_t entryTable = labelTable + kCount * 16;
    const uint32_t variantTable = entryTable + kCount * 8;
    const uint32_t strings = variantTable + kCount * 16;
    image.resize(strings);
    put32(8, kCount);
    put32(12, labelTable);
    put32(20, entryTable);
    for (uint32_t entry = 0; entry < kCount; ++entry) {
        const std::string label = "L" + std::to_string(entry);
        const std::string body = entry == 23 ? text : "";
        const uint32_t labelOffset = static_cast<uint32_t>(image.size());
        image.insert(image.end(), label.begin(), label.end());
        image.push_back(0);
        const uint32_t textOffset = static_cast<uint32_t>(image.size());
        image.insert(image.end(), body.begin(), body.end());
        image.push_back(0);
        put32(labelTable + entry * 16, labelOffset);
        put32(entryTable + entry * 8, 1);
        put32(entryTable + entry * 8 + 4, variantTable + entry * 16);
        put32(variantTable + entry * 16, textOffset);
    }
    return image;
}

TEST(FormatEditCardAbilityText, ReplacesTypeAndBudget) {
    MessageTable& messages = MessageTable::GetInstance();
    if (!messages.IsLoaded()) {
        messages.LoadAll(static_cast<int32_t>(Language::English));
    }
    const std::vector<uint8_t> image = CreationCardFile("[<bt>] <pp_max> / <pp_max>");
    std::string error;
    std::optional<MessageFile> file = MessageFile::Open(image.data(), image.size(), &error);
    ASSERT_TRUE(file.has_value()) << error;
    messages.SetFile(static_cast<int32_t>(MessageFileId::CreationCard), &*file);

    struct Case {
        int32_t battleType;
        const char* text;
    };
    for (const Case& c : {Case{0, "[EL] 3600 / 3600"}, Case{1, "[HR] 3600 / 3600"}, Case{2, "[BS] 3600 / 3600"},
                          Case{-1, "[] 3600 / 3600"}, Case{5, "[] 3600 / 3600"}}) {
        BlankCard card;
        card.battleType = c.battleType;
        card.param = 3600;
        EXPECT_EQ(FormatEditCardAbilityText(card), c.text) << c.battleType;
    }
    messages.SetFile(static_cast<int32_t>(MessageFileId::CreationCard), nullptr);
}

} // namespace
} // namespace Vantor::Velk
