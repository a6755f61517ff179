#include "game/data/LoadingTips.h"

#include "engine/core/RandomGenerator.h"
#include "engine/graphics/SpriteRenderer.h"
#include "game/data/MasterDataRandom.h"
#include "game/data/MasterTableTestSupport.h"
#include "game/data/TipsTables.h"
#include "game/menu/widgets/AccessIndicator.h"
#include "game/resource/MessageTable.h"
#include "game/resource/NamedResourceRegistry.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/LayoutAnimPool.h"
#include "platform/os/Text.h"
#include "tools/ShaderPackWriter.h"
#include "tools/LayoutFileWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

using TestSupport::MasterTableXml;
using Rows = std::vector<::Velk::Tools::XmlTableWriter::Columns>;

// The tips table in a test archive, a tip window of 100 frames (sheet 7, layout 5) and a seeded
// generator.
class LoadingTipsTest : public TestSupport::MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        MasterDataRandom::SetGenerator(&m_random);
        SpriteRenderer::GetInstance().Initialize(nullptr);
    }
    void TearDown() override {
        m_manager.reset();
        m_registry.reset();
        SpriteRenderer::GetInstance().Finalize();
        MasterDataRandom::SetGenerator(nullptr);
        MasterTableTest::TearDown();
    }
    void Write(const Rows& rows) {
        using ::Velk::Tools::BuildEmbContainer;
        std::vector<::Velk::Tools::EmbEntry> layouts;
        std::vector<::Velk::Tools::EmbEntry> textures;
        for (int i = 0; i < 6; ++i) {
            // Layout 5, the tip window: element 0 the title box, element 1 the description box.
            ::Velk::Tools::LayoutFileSpec spec = ::Velk::Tools::MakeSimpleLayout({"Tips", "Desc"}, 100);
            spec.nodes[0].rect = {-300.0f, -200.0f, 300.0f, -150.0f};
            spec.nodes[1].rect = {-320.0f, -100.0f, 330.0f, 180.0f};
            layouts.push_back({"", ::Velk::Tools::WriteLayoutFile(spec)});
            textures.push_back({"", BuildEmbContainer({{"", TestSupport::Bytes("image")}}, false)});
        }
        const std::vector<uint8_t> layoutPack = BuildEmbContainer(layouts, false);
        const std::vector<uint8_t> texturePack = BuildEmbContainer(textures, false);
        WriteMox7({
            {"common/data/LoadingTipsDataTable.xml", MasterTableXml("LoadingTipsDataTable", rows)},
            {"pack/title.emb", std::string(layoutPack.begin(), layoutPack.end())},
            {"pack/title_tex.emb", std::string(texturePack.begin(), texturePack.end())},
        });
        m_registry = std::make_unique<NamedResourceRegistry>();
        m_registry->FixedId(NamedResourceRegistry::kTitleSprites) = m_registry->Acquire("mox7/pack/title", 0, 0);
        m_manager = std::make_unique<LayoutAnimManager>();
        m_manager->AttachPool(std::make_unique<LayoutAnimPool>());
        ASSERT_TRUE(m_tips.Load());
    }
    // Steps the animations and the tips one frame.
    void Frame() {
        m_manager->GetPool()->Update();
        m_tips.Update();
    }
    std::string Title() const {
        const Menu::TextLabelEntry* label = m_tips.GetLabels().Find(LoadingTips::kTitleLabel);
        return label != nullptr ? label->text : "(none)";
    }

    RandomGenerator m_random;
    std::unique_ptr<NamedResourceRegistry> m_registry;
    std::unique_ptr<LayoutAnimManager> m_manager;
    Menu::AccessIndicator m_indicator;
    LoadingTips m_tips;
};

const Rows kLoadingTipsRows = {
    {{"id", "1"}, {"view_type", "0"}, {"title_msg_id", "T1"}, {"desc_msg_id", "D1"}},
    {{"id", "2"}, {"view_type", "1"}, {"title_msg_id", "T2"}, {"desc_msg_id", "D2"}},
    {{"id", "3"}, {"view_type", "2"}, {"title_msg_id", "T3"}, {"desc_msg_id", "D3"}},
    {{"id", "4"}, {"view_type", "1"}, {"title_msg_id", "T4"}, {"desc_msg_id", "D4"}},
};

TEST_F(LoadingTipsTest, CandidatesFitTheKindAndViewTypeTwoFitsBoth) {
    Write(kLoadingTipsRows);
    struct Case {
        int32_t kind;
        std::vector<int32_t> candidates;
    };
    const Case cases[] = {{0, {0, 2}}, {1, {1, 2, 3}}, {5, {2}}};
    for (const Case& c : cases) {
        m_random.SetSeed(9);
        m_tips.Show(c.kind);
        EXPECT_EQ(m_tips.GetCandidates(), c.candidates) << c.kind;
        const uint32_t draw = RandomGenerator::Step(9);
        EXPECT_EQ(m_tips.GetPosition(), static_cast<int32_t>(draw % c.candidates.size())) << c.kind;
        EXPECT_EQ(m_tips.GetCurrentRow(), c.candidates[static_cast<size_t>(m_tips.GetPosition())]);
        m_tips.Hide();
    }
}

TEST_F(LoadingTipsTest, TheTextShowsAfterFrameThirteenAndChangesEvery241Frames) {
    Write(kLoadingTipsRows);
    m_random.SetSeed(0);
    m_tips.Show(LoadingTips::kKindBattle);
    ASSERT_NE(m_tips.GetWindow().handle, 0u);
    EXPECT_EQ(m_indicator.layer, 8);
    EXPECT_EQ(m_indicator.GetKind(), 2);
    const int32_t first = m_tips.GetPosition();
    EXPECT_FALSE(m_tips.AreLabelsShown());
    int32_t frames = 0;
    while (!m_tips.AreLabelsShown() && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_GT(m_tips.GetWindow().GetFrame(), 13.0f);
    EXPECT_LE(m_tips.GetWindow().GetFrame(), 15.0f);
    EXPECT_EQ(m_tips.GetTimer(), 0);
    for (int32_t i = 0; i < 240; ++i) {
        Frame();
    }
    EXPECT_EQ(m_tips.GetPosition(), first);
    Frame(); // the 241st frame
    EXPECT_EQ(m_tips.GetPosition(), (first + 1) % 3);
    EXPECT_EQ(m_tips.GetTimer(), 0);
    EXPECT_EQ(m_tips.GetCurrentRow(), m_tips.GetCandidates()[static_cast<size_t>(m_tips.GetPosition())]);

    // Hiding in the indicator's countdown waits for its minimum time.
    m_tips.Hide();
    EXPECT_FALSE(m_tips.IsShown());
    EXPECT_EQ(m_tips.GetWindow().handle, 0u);
    EXPECT_TRUE(m_tips.GetLabels().IsEmpty());
    EXPECT_TRUE(m_indicator.IsShown());
    EXPECT_TRUE(m_indicator.IsHidePending());
}

TEST_F(LoadingTipsTest, OneCandidateIsSetAgainAndNoCandidateShowsTheWindowWithoutText) {
    Write({{{"id", "1"}, {"view_type", "0"}, {"title_msg_id", "T1"}, {"desc_msg_id", "D1"}}});
    m_random.SetSeed(4);
    m_tips.Show(0);
    while (!m_tips.AreLabelsShown()) {
        Frame();
    }
    for (int32_t i = 0; i < 241; ++i) {
        Frame();
    }
    EXPECT_EQ(m_tips.GetPosition(), 0);
    EXPECT_EQ(m_tips.GetCurrentRow(), 0);
    m_tips.Hide();

    m_random.SetSeed(4);
    m_tips.Show(1); // no row of kind 1 and none for both
    EXPECT_TRUE(m_tips.GetCandidates().empty());
    EXPECT_EQ(m_random.GetSeed(), 4u) << "no number is drawn";
    EXPECT_TRUE(m_tips.IsShown());
    EXPECT_EQ(m_tips.GetCurrentRow(), -1);
    EXPECT_EQ(Title(), "");
    for (int32_t i = 0; i < 300; ++i) {
        Frame();
    }
    EXPECT_EQ(m_tips.GetCurrentRow(), -1);
}

TEST_F(LoadingTipsTest, TheLabelsSitOnTheWindowsTitleAndDescriptionBoxes) {
    Write(kLoadingTipsRows);
    m_tips.Show(LoadingTips::kKindBattle);
    const bool japanese = MessageTable::GetInstance().language == static_cast<int32_t>(Language::Japanese);
    struct Case {
        const char* label;
        int32_t alignment;
        std::array<float, 4> rect; // x, y, width, height
        bool titleStyle;
    };
    const Case cases[] = {
        {LoadingTips::kTitleLabel, 1, {-300.0f, -232.0f, 600.0f, 50.0f}, true},
        {LoadingTips::kDescriptionLabel, 0, {-340.0f, japanese ? -132.0f : -150.0f, 650.0f, 280.0f}, false},
    };
    for (const Case& c : cases) {
        const Menu::TextLabelEntry* label = m_tips.GetLabels().Find(c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(label->alignment, c.alignment) << c.label;
        EXPECT_EQ((std::array<float, 4>{label->position[0], label->position[1], label->position[2],
                                        label->position[3]}),
                  c.rect)
            << c.label;
        EXPECT_EQ(label->glyphSize[0], 31.0f); // the tip size
        EXPECT_EQ(label->glyphSize[1], 31.0f);
        EXPECT_EQ(label->advance, 8.0f); // the tip spacing
        EXPECT_EQ((std::array<float, 4>{label->colour[0], label->colour[1], label->colour[2], label->colour[3]}),
                  (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(label->markupFlag != 0, c.titleStyle); // the title style
        EXPECT_EQ(label->wrapWidth, c.titleStyle ? 0 : LoadingTips::kDescriptionWrap);
    }
}

TEST(LoadingTipsNoWindow, AWindowThatCannotBeMadeStartsTheTimerAtOnce) {
    Menu::AccessIndicator indicator;
    LoadingTips tips; // no table, no layout manager
    tips.Show(0);
    EXPECT_TRUE(tips.IsShown());
    EXPECT_EQ(indicator.layer, 8);
    tips.Update();
    EXPECT_EQ(tips.GetTimer(), 0);
    for (int32_t i = 0; i < Menu::AccessIndicator::kMinimumFrames; ++i) {
        indicator.Update();
    }
    tips.Hide();
    EXPECT_FALSE(indicator.IsShown()) << "the indicator hides at once when its time is over";
    EXPECT_EQ(indicator.layer, Menu::AccessIndicator::kDefaultLayer);
}

} // namespace
} // namespace Vantor::Velk
