#include "platform/window/SystemParameters.h"

#include "platform/window/WindowTestSupport.h"

namespace Platform::Window {
namespace {

class SystemParametersTest : public Testing::WindowTest {};

TEST_F(SystemParametersTest, DefaultsHaveTheFeaturesOffAndTheirShortcutsActive) {
    StickyKeys sticky;
    ToggleKeys toggle;
    FilterKeys filter;
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kGetStickyKeys, sizeof(sticky), &sticky, 0));
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kGetToggleKeys, sizeof(toggle), &toggle, 0));
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kGetFilterKeys, sizeof(filter), &filter, 0));
    for (uint32_t flags : {sticky.flags, toggle.flags, filter.flags}) {
        EXPECT_EQ(flags & AccessibilityFlag::kOn, 0u);
        EXPECT_NE(flags & AccessibilityFlag::kHotKeyActive, 0u);
        EXPECT_NE(flags & AccessibilityFlag::kConfirmHotKey, 0u);
    }
    int32_t trails = -1;
    int32_t saver = -1;
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kGetMouseTrails, 0, &trails, 0));
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kGetScreenSaveActive, 0, &saver, 0));
    EXPECT_EQ(trails, 0);
    EXPECT_EQ(saver, 1);
    EXPECT_TRUE(Harness::SystemParameterWrites().empty());
}

TEST_F(SystemParametersTest, WritesChangeTheStateAndAreRecordedWithTheirProfileFlags) {
    StickyKeys sticky;
    sticky.flags = AccessibilityFlag::kAvailable;
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kSetStickyKeys, sizeof(sticky), &sticky, ProfileUpdate::kNone));
    FilterKeys filter;
    filter.flags = 0x7E;
    filter.waitMilliseconds = 300;
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kSetFilterKeys, sizeof(filter), &filter,
                                     ProfileUpdate::kUpdateIniFile | ProfileUpdate::kSendChange));
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kSetMouseTrails, 1, nullptr, 0));
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kSetScreenSaveActive, 0, nullptr, 0));

    Harness::SystemParameterState state = Harness::GetSystemParameterState();
    EXPECT_EQ(state.stickyKeys.flags, AccessibilityFlag::kAvailable);
    EXPECT_EQ(state.filterKeys.waitMilliseconds, 300u);
    EXPECT_EQ(state.mouseTrails, 1);
    EXPECT_FALSE(state.screenSaverActive);

    auto writes = Harness::SystemParameterWrites();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[0].action, SystemParameter::kSetStickyKeys);
    EXPECT_EQ(writes[0].profileUpdate, ProfileUpdate::kNone);
    EXPECT_EQ(writes[1].profileUpdate, ProfileUpdate::kUpdateIniFile | ProfileUpdate::kSendChange);
}

TEST_F(SystemParametersTest, WrongSizesAndUnknownActionsFailWithoutChange) {
    StickyKeys sticky;
    sticky.flags = 0;
    EXPECT_FALSE(SystemParametersInfo(SystemParameter::kSetStickyKeys, 4, &sticky, 0));
    sticky.size = 4;
    EXPECT_FALSE(SystemParametersInfo(SystemParameter::kSetStickyKeys, sizeof(sticky), &sticky, 0));
    EXPECT_FALSE(SystemParametersInfo(SystemParameter::kGetStickyKeys, sizeof(sticky), &sticky, 0));
    EXPECT_FALSE(SystemParametersInfo(SystemParameter::kGetToggleKeys, sizeof(ToggleKeys), nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(SystemParameter::kGetMouseTrails, 0, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfo(0x9999, 0, nullptr, 0));
    EXPECT_NE(Harness::GetSystemParameterState().stickyKeys.flags, 0u);
    EXPECT_TRUE(Harness::SystemParameterWrites().empty());
}

TEST_F(SystemParametersTest, HarnessSetsTheStateTheCallsRead) {
    Harness::SystemParameterState state = Harness::GetSystemParameterState();
    state.toggleKeys.flags = AccessibilityFlag::kOn | AccessibilityFlag::kHotKeyActive;
    Harness::SetSystemParameterState(state);
    ToggleKeys toggle;
    ASSERT_TRUE(SystemParametersInfo(SystemParameter::kGetToggleKeys, sizeof(toggle), &toggle, 0));
    EXPECT_EQ(toggle.flags, AccessibilityFlag::kOn | AccessibilityFlag::kHotKeyActive);
}

} // namespace
} // namespace Platform::Window
