#include "game/menu/missionedit/CreationMissionData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Vantor::Velk {
namespace {

TEST(CreationMissionData, ClearGivesTheDefaultRecord) {
    CreationMissionData mission;
    mission.SetCardIdx(3, 12);
    mission.SetMissionName("x");
    mission.Clear();
    float place[4];
    mission.GetCardPlace(0, 0, place);
    EXPECT_EQ(place[0], -4.5f);
    EXPECT_EQ(place[1], 0.0f);
    uint32_t zBits;
    std::memcpy(&zBits, &place[2], 4);
    EXPECT_EQ(zBits, 0xC0A9978Du);
    mission.GetCardPlace(6, 4, place);
    EXPECT_EQ(place[0], 4.5f);
    EXPECT_EQ(mission.GetCardIdx(3), -1);
    EXPECT_EQ(mission.GetAccessoryId(6, 3), -1);
    EXPECT_EQ(mission.GetCiType(2), 1);
    EXPECT_EQ(mission.GetCiLevel(2), 1);
    EXPECT_EQ(mission.GetRound(), 5);
    EXPECT_EQ(mission.GetBgId(), 2);
    EXPECT_EQ(mission.GetBgmStrategy(), 1);
    EXPECT_EQ(mission.GetBgmBattle(), 1);
    EXPECT_EQ(mission.GetRewardType(), 1);
    EXPECT_EQ(mission.GetDataVersion(), 1001);
    EXPECT_EQ(mission.GetFlag4(), 1);
    EXPECT_EQ(mission.GetFlag3(), 0);
    EXPECT_EQ(mission.GetAvatarCardId(), -1);
    EXPECT_EQ(mission.GetCustomCardTexts(4)[25], -1);
    EXPECT_EQ(mission.GetCustomCardValue(4, 12), 0);
    EXPECT_EQ(mission.GetMissionName(), "");
    EXPECT_TRUE(mission.IsEmpty(false));
    EXPECT_FALSE(mission.HasPlayLimit());

    // The same defaults land in the exported record.
    std::vector<uint8_t> image(CreationMissionData::kImageSize);
    mission.ExportRecord(image.data());
    uint32_t flag;
    std::memcpy(&flag, image.data() + 1388, 4);
    EXPECT_EQ(flag, 0x10u);
    int32_t avatarCard;
    std::memcpy(&avatarCard, image.data() + 1392, 4);
    EXPECT_EQ(avatarCard, -1);
    EXPECT_EQ(image[1155], 2);
}

TEST(CreationMissionData, IndexesOutOfRangeReadDefaultsAndSetNothing) {
    CreationMissionData mission;
    const CreationMissionData cleared;
    mission.SetCardIdx(7, 5);
    mission.SetCardIdx(-1, 5);
    mission.SetAccessoryId(0, 4, 5);
    mission.SetCiType(7, 5);
    mission.SetUnitName(7, "x");
    mission.SetLegendClearCharCardIdx(2, 5);
    mission.SetPlayLimitCharCardIdx(-1, 5);
    mission.SetFlag(6, 1);
    const float place[4] = {1, 2, 3, 4};
    mission.SetCardPlace(0, 5, place);
    mission.SetCustomCardValue(0, 344, 5);
    mission.SetCustomCardValue(0, 13, 5);
    EXPECT_TRUE(mission.Equals(cleared, false, false));
    std::vector<uint8_t> mine(CreationMissionData::kImageSize);
    std::vector<uint8_t> theirs(CreationMissionData::kImageSize);
    mission.ExportRecord(mine.data());
    cleared.ExportRecord(theirs.data());
    EXPECT_EQ(mine, theirs);

    EXPECT_EQ(mission.GetCardIdx(7), -1);
    EXPECT_EQ(mission.GetAccessoryId(7, 0), -1);
    EXPECT_EQ(mission.GetCiLevel(7), 0);
    EXPECT_EQ(mission.GetCharLimit(2), -1);
    EXPECT_EQ(mission.GetUnitName(-1), "");
    float out[4] = {9, 9, 9, 9};
    mission.GetCardPlace(7, 0, out);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[3], 0.0f);
    // Unsigned fields read zero-extended; the signed reader gives the marker back.
    EXPECT_EQ(mission.GetLegendClearCharCardIdx(0), 65535);
    EXPECT_EQ(mission.GetPlayLimitCharCardIdx(1), 65535);
    EXPECT_EQ(mission.GetCharLimit(1), -1);
    mission.SetCiType(0, 300);
    EXPECT_EQ(mission.GetCiType(0), 300 & 0xFF);
}

TEST(CreationMissionData, TextsAreCutToTheirFields) {
    CreationMissionData mission;
    const struct {
        std::function<void(const std::string&)> set;
        std::function<std::string()> get;
        size_t kept;
    } texts[] = {
        {[&](const std::string& t) { mission.SetMissionName(t); }, [&] { return mission.GetMissionName(); }, 95},
        {[&](const std::string& t) { mission.SetMissionComment(t); }, [&] { return mission.GetMissionComment(); }, 79},
        {[&](const std::string& t) { mission.SetMissionCode(t); }, [&] { return mission.GetMissionCode(); }, 27},
        {[&](const std::string& t) { mission.SetUnitName(6, t); }, [&] { return mission.GetUnitName(6); }, 59},
    };
    for (const auto& text : texts) {
        text.set(std::string(200, 'n'));
        EXPECT_EQ(text.get(), std::string(text.kept, 'n'));
        text.set("short");
        EXPECT_EQ(text.get(), "short") << "a shorter text leaves nothing of the longer one";
    }
    mission.ClearUnitNames();
    EXPECT_EQ(mission.GetUnitName(6), "");
}

TEST(CreationMissionData, PlayLimits) {
    CreationMissionData mission;
    mission.SetCharLimits(-1, 12);
    EXPECT_TRUE(mission.HasPlayLimit());
    EXPECT_FALSE(mission.HasCharLimit(0));
    EXPECT_TRUE(mission.HasCharLimit(1));
    EXPECT_TRUE(mission.HasCharLimit(5));
    mission.ResetPlayLimits();
    EXPECT_FALSE(mission.HasPlayLimit());
    mission.SetCardNumLimit(200);
    EXPECT_FALSE(mission.HasCardNumLimit()) << "the card count reads signed";
    mission.SetCardNumLimit(3);
    EXPECT_TRUE(mission.HasPlayLimit());
    mission.ResetPlayLimits();
    mission.SetRareLimit(4);
    EXPECT_TRUE(mission.HasRareLimit());
    EXPECT_EQ(mission.GetPlayLimitCardRareFlag(), 4);
}

TEST(CreationMissionData, EqualsComparesWhatItShould) {
    using Change = std::function<void(CreationMissionData&)>;
    const struct {
        const char* name;
        Change change;
        bool equalIgnoringCode;
        bool equalIgnoringPresentation;
    } cases[] = {
        {"code", [](CreationMissionData& m) { m.SetMissionCode("ABC"); }, true, false},
        {"stage", [](CreationMissionData& m) { m.SetBgId(4); }, false, true},
        {"music", [](CreationMissionData& m) { m.SetBgmBattle(3); }, false, true},
        {"music lock", [](CreationMissionData& m) { m.SetBgmLock(1); }, false, true},
        {"name", [](CreationMissionData& m) { m.SetMissionName("n"); }, false, true},
        {"reward", [](CreationMissionData& m) { m.SetRewardType(2); }, false, true},
        {"comment", [](CreationMissionData& m) { m.SetMissionComment("c"); }, false, false},
        {"round", [](CreationMissionData& m) { m.SetRound(3); }, false, false},
        {"difficulty", [](CreationMissionData& m) { m.SetDifficulty(2); }, false, false},
        {"flag", [](CreationMissionData& m) { m.SetFlag3(1); }, false, false},
        {"card", [](CreationMissionData& m) { m.SetCardIdx(6, 1); }, false, false},
        {"accessory", [](CreationMissionData& m) { m.SetAccessoryId(2, 3, 8); }, false, false},
        {"unit name", [](CreationMissionData& m) { m.SetUnitName(1, "u"); }, false, false},
        {"place",
         [](CreationMissionData& m) {
             const float p[4] = {0, 0, 0, 1};
             m.SetCardPlace(3, 4, p);
         },
         false, false},
        {"custom card field", [](CreationMissionData& m) { m.SetCustomCardValue(5, 336, 1); }, false, false},
        {"custom card text", [](CreationMissionData& m) {
             CreationMissionData::CustomCardTexts texts = m.GetCustomCardTexts(0);
             texts[13] = 4;
             m.SetCustomCardTexts(0, texts);
         }, false, false},
        {"legend character", [](CreationMissionData& m) { m.SetLegendClearCharCardIdx(1, 2); }, false, false},
        {"play limit", [](CreationMissionData& m) { m.SetEditCardLimit(1); }, false, false},
        {"avatar card id", [](CreationMissionData& m) { m.SetAvatarCardId(77); }, true, true},
        {"data version", [](CreationMissionData& m) { m.SetDataVersion(1002); }, true, true},
        {"custom card field not compared", [](CreationMissionData& m) { m.SetCustomCardValue(5, 0, 1); }, true, true},
    };
    const CreationMissionData base;
    for (const auto& c : cases) {
        CreationMissionData changed;
        c.change(changed);
        EXPECT_EQ(changed.Equals(base, true, false), c.equalIgnoringCode) << c.name;
        EXPECT_EQ(base.Equals(changed, false, true), c.equalIgnoringPresentation) << c.name;
        const bool same = c.equalIgnoringCode && c.equalIgnoringPresentation;
        EXPECT_EQ(changed.Equals(base, false, false), same) << c.name;
    }
    CreationMissionData coded;
    coded.SetMissionCode("ABC");
    EXPECT_TRUE(coded.IsEmpty(true));
    EXPECT_FALSE(coded.IsEmpty(false));
}

TEST(CreationMissionData, CopyFromCopiesAllButTheReserve) {
    CreationMissionData source;
    source.SetAvatarCardId(250001);
    source.SetUltraClearId(3);
    source.SetUltraClearParam(40);
    source.SetLegendClearId(2);
    source.SetLegendClearCharCardIdx(0, 17);
    source.SetRound(3);
    source.SetBgId(7);
    source.SetBattleSystem(1);
    source.SetBgmStrategy(4);
    source.SetBgmBattle(5);
    source.SetBgmLock(1);
    source.SetCardNumLimit(4);
    source.SetCharLimits(3, -1);
    source.SetAccessoryLimit(1);
    source.SetEditCardLimit(1);
    source.SetRareLimit(6);
    source.SetMissionCode("CODE");
    source.SetMissionName("name");
    source.SetMissionComment("comment");
    source.SetRewardType(2);
    source.SetDifficulty(5);
    source.SetDataVersion(1000);
    source.SetFlag0(1);
    source.SetFlag4(0);
    uint8_t avatar[CreationMissionData::kAvatarDataSize] = {};
    avatar[0] = 9;
    avatar[52] = 3;
    source.SetAvatarData(avatar);
    source.SetCardIdx(2, 44);
    source.SetAccessoryId(2, 1, 900);
    source.SetCiType(2, 3);
    source.SetCiLevel(2, 4);
    const float place[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    source.SetCardPlace(2, 4, place);
    source.SetUnitName(2, "unit");
    source.SetCustomCardValue(2, 104, 3000);
    CreationMissionData::CustomCardTexts texts = source.GetCustomCardTexts(2);
    texts[0] = 5;
    source.SetCustomCardTexts(2, texts);

    CreationMissionData copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.Equals(source, false, false));
    EXPECT_EQ(copy.GetAvatarCardId(), 250001);
    EXPECT_EQ(copy.GetDataVersion(), 1000);
    EXPECT_EQ(copy.GetFlag4(), 0);
    EXPECT_EQ(copy.GetCustomCardValue(2, 104), 3000);
    EXPECT_EQ(copy.GetUnitName(2), "unit");
}

TEST(CreationMissionData, RecordRoundTripsAndSupportedVersions) {
    CreationMissionData source;
    source.SetCardIdx(0, 12);
    source.SetMissionName("round trip");
    std::vector<uint8_t> image(CreationMissionData::kImageSize);
    source.ExportRecord(image.data());
    CreationMissionData copy;
    copy.ImportRecord(image.data());
    EXPECT_TRUE(copy.Equals(source, false, false));
    EXPECT_EQ(copy.GetMissionName(), "round trip");

    EXPECT_TRUE(copy.IsSupportedVersion());
    copy.SetDataVersion(1002);
    EXPECT_FALSE(copy.IsSupportedVersion());
}

} // namespace
} // namespace Vantor::Velk
