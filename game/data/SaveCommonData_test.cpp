#include "game/data/SaveCommonData.h"

#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace Vantor::Velk {
namespace {

TEST(SaveCommonData, ImageLayoutMatchesTheSaveFile) {
    EXPECT_EQ(offsetof(SaveCommonData::Image, stage), 0u);
    EXPECT_EQ(offsetof(SaveCommonData::Image, heroTownWords), 8u);
    EXPECT_EQ(offsetof(SaveCommonData::Image, language), 40u);
    EXPECT_EQ(offsetof(SaveCommonData::Image, bgmVolume), 44u);
    EXPECT_EQ(offsetof(SaveCommonData::Image, seVolume), 45u);
    EXPECT_EQ(offsetof(SaveCommonData::Image, vibrationLevel), 46u);
}

TEST(SaveCommonData, LanguageFromEveryUiLanguageName) {
    const struct {
        const char* uiName;
        int32_t language;
    } cases[] = {
        {"japanese", 1}, {"english", 1},   {"italian", 2}, {"french", 3},  {"german", 4}, {"spanish", 5},
        {"latam", 6},    {"brazilian", 7}, {"russian", 8}, {"koreana", 1}, {"", 1},       {"French", 1},
    };
    SaveCommonData save;
    for (const auto& c : cases) {
        save.SetLanguage(-5);
        save.InitLanguage(c.uiName);
        EXPECT_EQ(save.GetLanguage(), c.language) << c.uiName;
    }
}

TEST(SaveCommonData, ResetWritesTheDefaults) {
    SaveCommonData save;
    save.GetImage().stage = 9;
    save.GetImage().heroTownWords[2] = 77;
    save.SetBgmVolume(3);
    save.SetSeVolume(4);
    save.SetVibrationLevel(0);
    save.requestedLanguage = 5;
    save.InitLanguage("german");
    EXPECT_EQ(save.GetImage().stage, 1);
    EXPECT_EQ(save.GetImage().heroTownWords[2], 0u);
    EXPECT_EQ(save.GetLanguage(), 4);
    EXPECT_EQ(save.GetBgmVolume(), 50);
    EXPECT_EQ(save.GetSeVolume(), 50);
    EXPECT_EQ(save.GetVibrationLevel(), 2);
    EXPECT_EQ(save.requestedLanguage, -1);
}

TEST(SaveCommonData, VibrationLevelAboveThreeCountsAsThree) {
    SaveCommonData save;
    const uint8_t stored[] = {0, 1, 2, 3, 4, 200};
    const uint8_t read[] = {0, 1, 2, 3, 3, 3};
    for (size_t i = 0; i < sizeof(stored); ++i) {
        save.SetVibrationLevel(stored[i]);
        EXPECT_EQ(save.GetVibrationLevel(), read[i]) << int(stored[i]);
    }
}

TEST(SaveCommonData, ConstructionAsksThePlatformUiLanguage) {
    Platform::Steam::Harness::Reset();
    Platform::Steam::ClientConfig config = Platform::Steam::Harness::DefaultClient().Config();
    config.uiLanguage = "brazilian";
    Platform::Steam::Harness::DefaultClient().Configure(config);
    {
        // Not started: the platform cannot be asked, so English.
        SaveCommonData save;
        EXPECT_EQ(save.GetLanguage(), 1);
    }
    ASSERT_TRUE(Platform::Steam::Init());
    {
        SaveCommonData save;
        EXPECT_EQ(save.GetLanguage(), 7);
    }
    Platform::Steam::Shutdown();
    Platform::Steam::Harness::Reset();
}

TEST(SaveCommonData, LatestBlockIsTheProcessWideInstance) {
    EXPECT_EQ(SaveCommonData::GetInstance(), nullptr);
    {
        SaveCommonData first;
        EXPECT_EQ(SaveCommonData::GetInstance(), &first);
        {
            SaveCommonData second;
            EXPECT_EQ(SaveCommonData::GetInstance(), &second);
        }
        EXPECT_EQ(SaveCommonData::GetInstance(), nullptr);
    }
    EXPECT_EQ(SaveCommonData::GetInstance(), nullptr);
}

} // namespace
} // namespace Vantor::Velk
