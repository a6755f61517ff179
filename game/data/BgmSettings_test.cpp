#include "game/data/BgmSettings.h"

#include "game/data/CreationData.h"
#include "game/data/SaveDataLinks.h"
#include "game/data/SavePatch0Data.h"

#include <gtest/gtest.h>

#include <deque>

namespace Vantor::Velk {
namespace {

// Answers the random values it was given, in order.
class BgmTestLinks : public SaveDataLinks {
public:
    void SetPlaySettingsValue(int32_t) override {}
    std::array<DeckSetupPosition, 7>* LocalDeckSetup() override { return nullptr; }
    void ClearDeckSummary() override {}
    void ClearLocalParty() override {}
    bool AppendLocalParty(int32_t) override { return false; }
    int32_t LocalPartyCount() const override { return 0; }
    DeckPlayState GetDeckPlayState() const override { return {}; }
    uint32_t NextGeneralRandom() override {
        ++draws;
        if (values.empty()) {
            return 0;
        }
        const uint32_t value = values.front();
        values.pop_front();
        return value;
    }
    std::deque<uint32_t> values;
    int draws = 0;
};

constexpr const char* kBgmTestTable = R"(<BgmSettingBgmListTable>
<Row id="1" order="1" name_msg_category="3" name_text_id="BGM_1" bgm_category="0" bgm_id="10"/>
<Row id="2" order="2" name_msg_category="3" name_text_id="BGM_2" bgm_category="2" bgm_id="20"/>
<Row id="3" order="3" name_msg_category="3" name_text_id="BGM_3" bgm_category="2" bgm_id="21"/>
<Row id="4" order="4" name_msg_category="3" name_text_id="BGM_4" bgm_category="3" bgm_id="30"/>
<Row id="5" order="5" name_msg_category="3" name_text_id="BGM_5" bgm_category="2" bgm_id="22"/>
</BgmSettingBgmListTable>)";

class BgmSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { SaveDataLinks::Install(&m_links); }
    void TearDown() override { SaveDataLinks::Install(nullptr); }
    BgmTestLinks m_links;
    SavePatch0Data m_patch;
    CreationData m_creation;
};

TEST_F(BgmSettingsTest, RandomTracksDrawTwoValuesFromTheGeneralGenerator) {
    BgmSettings settings;
    EXPECT_EQ(BgmSettings::GetInstance(), &settings);
    ASSERT_TRUE(settings.LoadTableText(kBgmTestTable));
    struct Case {
        int32_t kind;
        uint32_t r1;
        uint32_t r2;
        BgmSettings::Choice track;
    };
    const Case cases[] = {
        {1000, 5, 4, {2, 21}},  // kind 2: cues 20, 21, 22; 4 mod 3 = 1
        {1001, 0, 7, {3, 30}},
        {1002, 1, 0, {3, 30}},  // 1 mod 2 picks kind 3
        {1002, 2, 5, {2, 22}},
        {7, 0, 0, {-1, -1}},
        {-1, 0, 0, {-1, -1}},
    };
    for (const Case& c : cases) {
        m_links.values = {c.r1, c.r2};
        m_links.draws = 0;
        EXPECT_EQ(settings.PickRandomTrack(c.kind), c.track) << c.kind;
        EXPECT_EQ(m_links.draws, c.kind >= 1000 ? 2 : 0) << c.kind;
    }
}

TEST_F(BgmSettingsTest, AKindWithoutRowsGivesNoTrack) {
    BgmSettings settings;
    ASSERT_TRUE(settings.LoadTableText("<BgmSettingBgmListTable/>"));
    EXPECT_EQ(settings.PickRandomTrack(1000), (BgmSettings::Choice{-1, -1}));
    EXPECT_EQ(settings.PickRandomTrack(1002), (BgmSettings::Choice{-1, -1}));
}

TEST_F(BgmSettingsTest, SceneChoicesComeFromTheSaveBlockAndTheCreationData) {
    m_patch.SetBgmEntry(4, BgmSceneEntry{1, 12, 0});
    m_patch.SetBgmEntry(11, BgmSceneEntry{1002, 99, 0});
    m_creation.bgmKind9 = 2;
    m_creation.bgmCue9 = 21;
    EXPECT_EQ(BgmSettings::SceneChoice(4), (BgmSettings::Choice{1, 12}));
    EXPECT_EQ(BgmSettings::SceneChoice(9), (BgmSettings::Choice{2, 21}));
    EXPECT_EQ(BgmSettings::SceneChoice(10), (BgmSettings::Choice{-1, -1}));
    EXPECT_EQ(BgmSettings::SceneChoice(32), (BgmSettings::Choice{-1, -1}));
    EXPECT_EQ(BgmSettings::SceneChoice(-1), (BgmSettings::Choice{-1, -1}));

    BgmSettings settings;
    ASSERT_TRUE(settings.LoadTableText(kBgmTestTable));
    m_links.values = {0, 1, 1, 0};
    settings.PickRandomChoices(11, 4);
    EXPECT_EQ(settings.choice1, (BgmSettings::Choice{2, 21})) << "scene 11 stores 1002: a random track";
    EXPECT_EQ(settings.choice2, (BgmSettings::Choice{-1, -1})) << "kind 1 is not a random kind";
    // Without a sound manager nothing plays; a fallback of -1 gives -1.
    EXPECT_EQ(settings.PlayForScene(4, -1, 0), -1);
    EXPECT_EQ(settings.PlayBgm(-1, 3), -1);
}

} // namespace
} // namespace Vantor::Velk
