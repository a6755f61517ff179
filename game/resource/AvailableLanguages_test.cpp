#include "game/resource/AvailableLanguages.h"

#include "game/resource/AddOnManager.h"
#include "platform/steam/AddOns.h"

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

TEST(AvailableLanguages, WithoutAddOnManagerEveryLanguageButJapanese) {
    ASSERT_EQ(AddOnManager::GetInstance(), nullptr);
    EXPECT_EQ(GetAvailableLanguages(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(IsLanguageAvailable(0));
    EXPECT_TRUE(IsLanguageAvailable(1));
    EXPECT_TRUE(IsLanguageAvailable(8));
    EXPECT_FALSE(IsLanguageAvailable(9));
    EXPECT_FALSE(IsLanguageAvailable(-1));
}

TEST(AvailableLanguages, LanguagePacksAppendTheirLanguageOnce) {
    Platform::Steam::Harness::ResetAddOns();
    SteamAddOnManager manager;
    // A Japanese pack makes Japanese available after 8; a pack of a listed language adds nothing.
    manager.SetLanguagePacks({{6, 4709340}, {0, 4709341}, {0, 4709340}});
    EXPECT_EQ(GetAvailableLanguages(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_TRUE(IsLanguageAvailable(0));
}

} // namespace
} // namespace Vantor::Velk
