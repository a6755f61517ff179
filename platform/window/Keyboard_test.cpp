#include "platform/window/Keyboard.h"

#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTestSupport.h"

#include <vector>

namespace Platform::Window {
namespace {

using ::testing::ElementsAre;

class KeyboardTest : public Testing::WindowTest {
protected:
    void TearDown() override {
        s_hookLog.clear();
        Testing::WindowTest::TearDown();
    }

    struct HookCall {
        int which;
        uint64_t message;
        KeyboardHookRecord record;
    };
    static inline std::vector<HookCall> s_hookLog;
    static inline HookHandle s_windowsKeyHook = nullptr;
    static inline HookHandle s_olderHook = nullptr;

    // Swallows the down and up messages of the Windows keys, as a game that locks them does.
    static int64_t WindowsKeyHook(int32_t code, uint64_t wParam, int64_t lParam) {
        const auto* record = reinterpret_cast<const KeyboardHookRecord*>(lParam);
        s_hookLog.push_back({1, wParam, *record});
        if (code == kHookAction && (wParam == Msg::kKeyDown || wParam == Msg::kKeyUp) &&
            (record->vkCode == Vk::kLWin || record->vkCode == Vk::kRWin)) {
            return 1;
        }
        return CallNextHookEx(s_windowsKeyHook, code, wParam, lParam);
    }
    static int64_t OlderHook(int32_t code, uint64_t wParam, int64_t lParam) {
        s_hookLog.push_back({2, wParam, *reinterpret_cast<const KeyboardHookRecord*>(lParam)});
        return CallNextHookEx(s_olderHook, code, wParam, lParam);
    }
};

TEST_F(KeyboardTest, KeyMessagesCarryScanCodeExtendedAndRepeatBits) {
    WindowHandle window = MakeActiveWindow();
    Harness::InjectKey(Vk::kReturn, 0x1C, true, true); // keypad Enter
    Harness::InjectKey(Vk::kReturn, 0x1C, true, true); // held: a repeat
    Harness::InjectKey(Vk::kReturn, 0x1C, true, false);
    std::vector<Message> pumped = Drain();
    ASSERT_THAT(CodesOf(pumped), ElementsAre(Msg::kKeyDown, Msg::kKeyDown, Msg::kKeyUp));
    for (const Message& m : pumped) {
        EXPECT_EQ(m.window, window);
        EXPECT_EQ(m.wParam, Vk::kReturn);
        EXPECT_EQ((m.lParam >> 16) & 0xFF, 0x1C);
        EXPECT_NE(m.lParam & KeyBits::kExtended, 0);
        EXPECT_EQ(m.lParam & 0xFFFF, 1);
    }
    EXPECT_EQ(pumped[0].lParam & KeyBits::kPrevious, 0);
    EXPECT_NE(pumped[1].lParam & KeyBits::kPrevious, 0);
    EXPECT_NE(pumped[2].lParam & KeyBits::kTransition, 0);
}

TEST_F(KeyboardTest, AltEnterIsASystemKeyWithTheContextBitAndF10TooButNotControlAlt) {
    MakeActiveWindow();
    Harness::InjectKey(Vk::kMenu, 0x38, false, true);
    Harness::InjectKeyPress(Vk::kReturn, 0x1C);
    Harness::InjectKey(Vk::kMenu, 0x38, false, false);
    Harness::InjectKeyPress(Vk::kF10, 0x44);
    Harness::InjectKey(Vk::kControl, 0x1D, false, true);
    Harness::InjectKey(Vk::kMenu, 0x38, false, true);
    Harness::InjectKeyPress('K');
    std::vector<Message> pumped = Drain();
    ASSERT_THAT(CodesOf(pumped),
                ElementsAre(Msg::kSysKeyDown, Msg::kSysKeyDown, Msg::kSysKeyUp, Msg::kSysKeyUp, Msg::kSysKeyDown,
                            Msg::kSysKeyUp, Msg::kKeyDown, Msg::kKeyDown, Msg::kKeyDown, Msg::kKeyUp));
    EXPECT_EQ(pumped[0].wParam, Vk::kMenu);
    EXPECT_EQ(pumped[1].wParam, Vk::kReturn);
    EXPECT_NE(pumped[1].lParam & KeyBits::kContext, 0);
    EXPECT_EQ(pumped[1].lParam & KeyBits::kPrevious, 0); // first press
    EXPECT_EQ(pumped[4].lParam & KeyBits::kContext, 0);  // F10 without Alt
}

TEST_F(KeyboardTest, AsyncStateChangesAtOnceAndThreadStateWhenTheMessageIsRemoved) {
    MakeActiveWindow();
    Harness::InjectKey('W', 0x11, false, true);
    EXPECT_NE(GetAsyncKeyState('W') & 0x8000, 0);
    EXPECT_EQ(GetKeyState('W') & 0x8000, 0);
    Drain();
    EXPECT_NE(GetKeyState('W') & 0x8000, 0);
    uint8_t keys[256];
    ASSERT_TRUE(GetKeyboardState(keys));
    EXPECT_NE(keys['W'] & 0x80, 0);
    EXPECT_NE(keys['W'] & 0x01, 0); // toggled by the press

    Harness::InjectKey('W', 0x11, false, false);
    Drain();
    EXPECT_EQ(GetAsyncKeyState('W'), 0);
    EXPECT_EQ(GetKeyState('W') & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(300), 0);
    EXPECT_FALSE(GetKeyboardState(nullptr));
}

TEST_F(KeyboardTest, ModifiersKeepTheirSidesButReportGenericCodes) {
    MakeActiveWindow();
    Harness::InjectKey(Vk::kShift, Vk::kScanRightShift, false, true);
    Harness::InjectKey(Vk::kControl, 0x1D, true, true);
    Harness::InjectKey(Vk::kLMenu, 0x38, false, true);
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 3u);
    EXPECT_EQ(pumped[0].wParam, Vk::kShift);
    EXPECT_EQ(pumped[1].wParam, Vk::kControl);
    EXPECT_EQ(pumped[2].wParam, Vk::kMenu);
    uint8_t keys[256];
    GetKeyboardState(keys);
    EXPECT_NE(keys[Vk::kRShift] & 0x80, 0);
    EXPECT_EQ(keys[Vk::kLShift] & 0x80, 0);
    EXPECT_NE(keys[Vk::kShift] & 0x80, 0);
    EXPECT_NE(keys[Vk::kRControl] & 0x80, 0);
    EXPECT_NE(keys[Vk::kLMenu] & 0x80, 0);
    EXPECT_NE(keys[Vk::kMenu] & 0x80, 0);
    EXPECT_NE(GetAsyncKeyState(Vk::kRShift) & 0x8000, 0);
}

TEST_F(KeyboardTest, WithoutForegroundWindowKeysChangeStateButQueueNothing) {
    WindowHandle window = MakeActiveWindow();
    Harness::InjectActivate(window, false);
    Drain();
    Harness::InjectKey('E', 0x12, false, true);
    EXPECT_TRUE(Drain().empty());
    EXPECT_NE(GetAsyncKeyState('E') & 0x8000, 0);
}

TEST_F(KeyboardTest, HookSwallowsWindowsKeysAndPassesOthersDownTheChain) {
    MakeActiveWindow();
    s_olderHook = SetWindowsHookEx(HookKind::kKeyboardLowLevel, &OlderHook, GetModuleHandle(nullptr), 0);
    s_windowsKeyHook = SetWindowsHookEx(HookKind::kKeyboardLowLevel, &WindowsKeyHook, GetModuleHandle(nullptr), 0);
    ASSERT_NE(s_olderHook, nullptr);
    ASSERT_NE(s_windowsKeyHook, nullptr);
    ASSERT_EQ(Harness::Hooks().size(), 2u);

    EXPECT_FALSE(Harness::InjectKey(Vk::kLWin, 0x5B, true, true));
    EXPECT_FALSE(Harness::InjectKey(Vk::kLWin, 0x5B, true, false));
    EXPECT_TRUE(Harness::InjectKey('A', 0x1E, false, true));
    EXPECT_EQ(GetAsyncKeyState(Vk::kLWin), 0); // swallowed keys never change the state
    std::vector<Message> pumped = Drain();
    ASSERT_EQ(pumped.size(), 1u);
    EXPECT_EQ(pumped[0].wParam, 'A');

    ASSERT_EQ(s_hookLog.size(), 4u);
    EXPECT_EQ(s_hookLog[0].which, 1);
    EXPECT_EQ(s_hookLog[0].record.vkCode, Vk::kLWin);
    EXPECT_NE(s_hookLog[0].record.flags & HookFlag::kExtended, 0u);
    EXPECT_EQ(s_hookLog[1].record.flags & HookFlag::kUp, HookFlag::kUp);
    EXPECT_EQ(s_hookLog[2].which, 1); // newest first ...
    EXPECT_EQ(s_hookLog[3].which, 2); // ... then the older one through CallNextHookEx

    EXPECT_TRUE(UnhookWindowsHookEx(s_windowsKeyHook));
    EXPECT_FALSE(UnhookWindowsHookEx(s_windowsKeyHook));
    EXPECT_TRUE(Harness::InjectKey(Vk::kLWin, 0x5B, true, true));
}

TEST_F(KeyboardTest, SystemKeyFormsOfTheWindowsKeyReachTheHookAsSystemMessages) {
    MakeActiveWindow();
    s_windowsKeyHook = SetWindowsHookEx(HookKind::kKeyboardLowLevel, &WindowsKeyHook, nullptr, 0);
    Harness::InjectKey(Vk::kMenu, 0x38, false, true);
    // With Alt held the key arrives as a system key, which the hook lets through.
    EXPECT_TRUE(Harness::InjectKey(Vk::kLWin, 0x5B, true, true));
    ASSERT_EQ(s_hookLog.size(), 2u);
    EXPECT_EQ(s_hookLog[1].message, Msg::kSysKeyDown);
    EXPECT_NE(s_hookLog[1].record.flags & HookFlag::kAltDown, 0u);
    EXPECT_EQ(s_hookLog[0].record.vkCode, Vk::kLMenu); // side-specific in the hook record
}

TEST_F(KeyboardTest, OnlyDesktopWideLowLevelKeyboardHooksAreAvailable) {
    EXPECT_EQ(SetWindowsHookEx(2, &OlderHook, nullptr, 0), nullptr);
    EXPECT_EQ(SetWindowsHookEx(HookKind::kKeyboardLowLevel, &OlderHook, nullptr, 17), nullptr);
    EXPECT_EQ(SetWindowsHookEx(HookKind::kKeyboardLowLevel, nullptr, nullptr, 0), nullptr);
    EXPECT_TRUE(Harness::Hooks().empty());
}

TEST(KeyNameText, NamesKeysByScanCodeInUsEnglish) {
    const struct {
        int32_t scanCode;
        const char* name;
    } cases[] = {{1, "Esc"},     {2, "1"},          {13, "="},        {16, "Q"},        {28, "Enter"},
                 {41, "`"},      {43, "\\"},       {54, "Right Shift"}, {57, "Space"}, {71, "Num 7"},
                 {88, "F12"},    {156, "Num Enter"}, {200, "Up"},     {211, "Delete"}, {0, ""},
                 {84, ""},       {89, ""},          {255, ""},        {-1, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyNameText(c.scanCode), c.name) << c.scanCode;
    }
}

} // namespace
} // namespace Platform::Window
