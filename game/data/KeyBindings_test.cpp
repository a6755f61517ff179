#include "game/data/KeyBindings.h"

#include "engine/core/LogTestSupport.h"
#include "game/data/SaveDataManager.h"
#include "game/data/SaveFolder.h"
#include "game/data/SaveSteamConfigData.h"
#include "game/resource/KeySettings.h"
#include "platform/os/TempFolder.h"

#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "platform/window/Keyboard.h"

#include <cstring>
#include <set>
#include <thread>

#include <gtest/gtest.h>

namespace Vantor::Velk {
namespace {

// A keyboard whose pressed keys and a pad whose pad-1 presses the test sets.
class KeyBindingsTestKeyboard : public KeyboardDeviceBase {
public:
    int32_t IsKeyDown(int32_t virtualKey) const override { return down.count(virtualKey) != 0 ? 1 : 0; }
    int32_t IsKeyPressed(int32_t virtualKey) const override { return pressed.count(virtualKey) != 0 ? 1 : 0; }
    int32_t IsKeyReleased(int32_t virtualKey) const override { return released.count(virtualKey) != 0 ? 1 : 0; }
    std::set<int32_t> down;
    std::set<int32_t> pressed;
    std::set<int32_t> released;
};

class KeyBindingsTestPad : public PadDeviceBase {
public:
    const PadState* GetInputState(int32_t index, int32_t) const override { return index == 0 ? &pad1 : &other; }
    PadState pad1;
    PadState other;
};

constexpr uint64_t kDecide = GameAction(0);
constexpr uint64_t kCancel = GameAction(1);
constexpr uint64_t kUp = GameAction(5);
constexpr uint64_t kDown = GameAction(6);

TEST(KeyBindings, DefaultsOfBothSetsThePadAndThePanel) {
    KeyBindings bindings;
    EXPECT_EQ(KeyBindings::GetInstance(), &bindings);
    const KeyboardBindingTable& keys = bindings.Keyboard();
    EXPECT_EQ(keys.GetKey(0, kDecide), 28);
    EXPECT_EQ(keys.GetKey(1, kCancel), 1);
    EXPECT_EQ(keys.GetKey(0, GameAction(13)), 4);
    EXPECT_EQ(keys.GetKey(0, GameAction(14)), 0) << "unbound";
    EXPECT_EQ(keys.GetKey(2, kDecide), 0) << "no third set";
    EXPECT_EQ(bindings.Pad().GetButton(kDown), 13);
    EXPECT_EQ(bindings.Pad().GetButton(GameAction(17)), -1);
    EXPECT_EQ(keys.CollectKeys(0x4000), (std::vector<int32_t>{'T'})) << "panel 0x4000: T";
    EXPECT_EQ(bindings.Pad().CollectButtons(0x8000), 1u << 25);
    EXPECT_EQ(bindings.Pad().CollectButtons(0x100 | 0x200), (1u << 12) | (1u << 13));
    EXPECT_EQ(bindings.FindButtonMapAction(46, 13), GameAction(11));
    EXPECT_EQ(bindings.FindButtonMapAction(0, 0), kDecide);
    EXPECT_EQ(bindings.FindButtonMapAction(11, 0), 0u);
    EXPECT_FALSE(bindings.IconSprites().HasFile());
}

TEST(KeyBindings, QueriesByMaskOverBothSetsAndThePad) {
    KeyBindings bindings;
    KeyBindingsTestKeyboard keyboard;
    KeyBindingsTestPad pad;
    keyboard.down = {'W'}; // set 1 of "up"
    EXPECT_TRUE(bindings.IsActionDown(kUp, keyboard));
    EXPECT_FALSE(bindings.IsActionDown(kDown, keyboard));
    EXPECT_TRUE(bindings.IsActionDown(kDown | kUp, keyboard)) << "any action of the mask";
    EXPECT_FALSE(bindings.IsActionDown(0x100, keyboard)) << "panel up is the Up key only";
    keyboard.down = {0x26}; // the Up key
    EXPECT_TRUE(bindings.IsActionDown(0x100, keyboard));
    keyboard.pressed = {0x0D};
    keyboard.released = {0x08};
    EXPECT_TRUE(bindings.Keyboard().IsActionPressed(kDecide, keyboard));
    EXPECT_TRUE(bindings.Keyboard().IsActionReleased(kCancel, keyboard));
    EXPECT_FALSE(bindings.Keyboard().IsActionReleased(kDecide, keyboard));

    pad.pad1.buttons = 1u << 16;
    pad.pad1.pressed = 1u << 13;
    EXPECT_TRUE(bindings.Pad().IsActionDown(kDecide, pad));
    EXPECT_TRUE(bindings.Pad().IsActionPressed(kDown, pad));
    EXPECT_FALSE(bindings.Pad().IsActionReleased(kDown, pad));
    EXPECT_FALSE(bindings.Pad().IsActionDown(GameAction(14), pad)) << "unbound";
}

TEST(KeyBindings, QueriesFollowEveryChangeOfTheBindings) {
    KeyBindings bindings;
    KeyboardBindingTable& keys = bindings.Keyboard();
    KeyBindingsTestKeyboard keyboard;
    keyboard.down = {'W'};
    // Each query form once, so that its keys are resolved before the change.
    const uint64_t masks[] = {kUp, kUp | kDown, 0x100};
    for (uint64_t mask : masks) {
        bindings.IsActionDown(mask, keyboard);
    }
    ASSERT_TRUE(bindings.IsActionDown(kUp, keyboard));
    keys.Bind(1, kUp, 0);
    EXPECT_FALSE(bindings.IsActionDown(kUp, keyboard)) << "unbound";
    EXPECT_FALSE(bindings.IsActionDown(kUp | kDown, keyboard));
    keys.Bind(1, kDown, 17); // W
    EXPECT_TRUE(bindings.IsActionDown(kUp | kDown, keyboard)) << "a mask of several actions";
    EXPECT_TRUE(bindings.IsActionDown(kDown, keyboard));
    keys.SetDefaults();
    EXPECT_TRUE(bindings.IsActionDown(kUp, keyboard));
    EXPECT_FALSE(bindings.IsActionDown(kDown, keyboard));
    for (uint64_t mask : {kUp, kUp | kDown | kDecide | kCancel, uint64_t{0x100}, uint64_t{0xFFFF}}) {
        const std::span<const int32_t> resolved = keys.ResolvedKeys(mask);
        EXPECT_EQ(std::vector<int32_t>(resolved.begin(), resolved.end()), keys.CollectKeys(mask)) << mask;
    }
    // A copy resolves its own keys and follows its own changes.
    KeyboardBindingTable copy = keys;
    copy.Bind(1, kUp, 0);
    EXPECT_FALSE(copy.IsActionDown(kUp, keyboard));
    EXPECT_TRUE(keys.IsActionDown(kUp, keyboard));
    const std::span<const int32_t> many = copy.ResolvedKeys(kUp | kDown | kDecide | kCancel);
    EXPECT_EQ(std::vector<int32_t>(many.begin(), many.end()), copy.CollectKeys(kUp | kDown | kDecide | kCancel));
}

TEST(KeyBindings, BindingKeysAndPadButtons) {
    KeyBindings bindings;
    KeyboardBindingTable& keys = bindings.Keyboard();
    keys.Bind(0, kDecide, 0);
    EXPECT_EQ(keys.GetKey(0, kDecide), 0);
    EXPECT_EQ(keys.GetKey(1, kDecide), 57) << "the other set stays";
    keys.Bind(1, kCancel, 29); // Left Control
    EXPECT_EQ(keys.Registry().at(162), 29);
    int32_t set = -1;
    uint64_t action = 0;
    ASSERT_TRUE(keys.FindActionByKey(29, &set, &action));
    EXPECT_EQ(set, 1);
    EXPECT_EQ(action, kCancel);
    EXPECT_FALSE(keys.FindActionByKey(99, &set, &action));

    PadBindings& pad = bindings.Pad();
    pad.Bind(kDown, 1);
    EXPECT_EQ(pad.GetButton(kDown), 13);
    EXPECT_EQ(pad.CollectButtons(kDown), 1u << 13);
    pad.alternate = true;
    EXPECT_EQ(pad.CollectButtons(kDown), 1u << 1) << "the alternate of a direction";
    EXPECT_EQ(pad.CollectButtons(kDecide), 1u << 16) << "other buttons have none";
    pad.alternate = false;
    pad.Bind(kUp, 12);
    ASSERT_TRUE(pad.FindActionByButton(0, &action));
    EXPECT_EQ(action, kUp);
    pad.Bind(kUp, -1);
    EXPECT_EQ(pad.GetButton(kUp), -1);
    pad.Bind(GameAction(14), 30);
    EXPECT_EQ(pad.CollectButtons(GameAction(14)), 1u << 30);
}

TEST(KeyBindings, ScanCodeTranslationAndIcons) {
    EXPECT_EQ(ScanCodeToVirtualKey(29), 162);
    EXPECT_EQ(ScanCodeToVirtualKey(203), 37);
    EXPECT_EQ(ScanCodeToVirtualKey(69), 0);
    EXPECT_EQ(ScanCodeToVirtualKey(30), 'A') << "the layout's mapping";
    KeyBindings bindings;
    KeyboardBindingTable& keys = bindings.Keyboard();
    struct Case {
        int32_t scanCode;
        int32_t icon;
    };
    const Case cases[] = {
        {1, 0},       // Esc: first in the list
        {30, 11},     // A
        {28, 50},     // Enter
        {13, 105},    // "=": special character 3
        {40, 106},    // "'": special character 4
        {41, 118},    // "`": special character 16
        {91, -1},     // no virtual key in the list
        {200, 80},    // Up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scanCode);
        keys.Bind(0, kDecide, c.scanCode);
        EXPECT_EQ(keys.GetKeyIconIndex(0, kDecide), c.icon);
    }
    keys.Bind(0, kDecide, 0);
    EXPECT_EQ(keys.GetKeyIconIndex(0, kDecide), -1) << "unbound";

    EXPECT_EQ(PadButtonIconIndex(65536, 0), 121);
    EXPECT_EQ(PadButtonIconIndex(1, 0), 125);
    EXPECT_EQ(PadButtonIconIndex(1, 7), 125) << "second column row 4";
    EXPECT_EQ(PadButtonIconIndex(1u << 20, 2), 133);
    EXPECT_EQ(PadButtonIconIndex(1u << 20, -1), 141) << "unknown family: second column, row 20";
    EXPECT_EQ(PadButtonIconIndex(4096, 0), 125);
    EXPECT_EQ(PadButtonIconIndex(32768, 0), 128);
    EXPECT_EQ(PadButtonIconIndex(uint64_t{1} << 40, 0), -1);
}

TEST(KeyBindings, TheDeviceUsedLastIsTheOneWithAPressThePadWinningTies) {
    KeyBindings bindings;
    KeyBindingsTestKeyboard keyboard;
    KeyBindingsTestPad pad;
    EXPECT_EQ(bindings.GetLastDevice(), 1) << "the keyboard at start";
    struct Case {
        std::set<int32_t> keys;
        uint32_t pad1;
        uint32_t otherPad;
        int32_t device;
    };
    const Case cases[] = {
        {{}, 0x1, 0, 0},                 // a pad-1 button
        {{}, 0, 0, 0},                   // nothing pressed: kept
        {{'A'}, 0, 0, 1},                // a key of the poll list
        {{}, 0, 0x4, 1},                 // another pad does not count
        {{'Q'}, 0x80000000u, 0, 0},      // both in one frame: the pad
        {{0x5B}, 0, 0, 0},               // the Windows key is not polled
        {{0x0D}, 0, 0, 1},               // Enter (scan codes 28 and 156)
    };
    for (const Case& c : cases) {
        keyboard.pressed = c.keys;
        pad.pad1.pressed = c.pad1;
        pad.other.pressed = c.otherPad;
        EXPECT_EQ(bindings.DetectLastDevice(keyboard, pad), c.device);
        EXPECT_EQ(bindings.GetLastDevice(), c.device);
    }
}

TEST(KeyBindings, ScanCodesTranslateToVirtualKeysOfTheUsLayout) {
    struct Case {
        int32_t scanCode;
        int32_t virtualKey;
    };
    const Case cases[] = {{1, 0x1B}, {2, '1'}, {11, '0'}, {16, 'Q'}, {30, 'A'}, {44, 'Z'}, {57, 0x20},
                          {59, 0x70}, {88, 0x7B}, {200, 0x26}, {203, 0x25}, {156, 0x0D}, {0, 0}, {-1, 0},
                          {256, 0}, {0x6F, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::Window::ScanCodeToVirtualKey(c.scanCode), c.virtualKey) << c.scanCode;
    }
}

TEST(KeyBindings, LoadingStoredAreas) {
    SaveSteamConfigData block;
    KeyBindings bindings;
    // Nothing stored: the defaults.
    bindings.Keyboard().Bind(0, kDecide, 0);
    bindings.Pad().Bind(kDecide, -1);
    bindings.LoadFromSave();
    EXPECT_EQ(bindings.Keyboard().GetKey(0, kDecide), 28);
    EXPECT_EQ(bindings.Pad().GetButton(kDecide), 16);

    bindings.StoreToSave();
    uint8_t* image = block.Image().Data();
    const auto value = [image](size_t area, int32_t i) -> int32_t* {
        return reinterpret_cast<int32_t*>(image + area + 16 * static_cast<size_t>(i) + 8);
    };
    EXPECT_EQ(*value(SaveSteamConfigData::kKeyboardSet1, 0), 57);
    EXPECT_EQ(*value(SaveSteamConfigData::kPadSet, 17), -1);
    *value(SaveSteamConfigData::kKeyboardSet0, 1) = 0;     // cancel's set-0 key removed
    *value(SaveSteamConfigData::kKeyboardSet1, 2) = 300;   // outside data: unbound, logged
    *value(SaveSteamConfigData::kPadSet, 3) = 40;          // likewise
    *value(SaveSteamConfigData::kPadSet, 4) = 2;           // a direction button
    const int before = Testing::LogCount("Input", "refused");
    bindings.LoadFromSave();
    EXPECT_EQ(bindings.Keyboard().GetKey(0, kCancel), 0);
    EXPECT_EQ(bindings.Keyboard().GetKey(1, kCancel), 1);
    EXPECT_EQ(bindings.Keyboard().GetKey(1, GameAction(2)), 0);
    EXPECT_EQ(bindings.Pad().GetButton(GameAction(3)), -1);
    EXPECT_EQ(bindings.Pad().GetButton(GameAction(4)), 14);
    EXPECT_EQ(Testing::LogCount("Input", "refused"), before + 2);

    // A keyboard area whose first action is 0 counts as not stored: both sets take the defaults.
    std::memset(image + SaveSteamConfigData::kKeyboardSet0, 0, 8);
    bindings.LoadFromSave();
    EXPECT_EQ(bindings.Keyboard().GetKey(0, kCancel), 14);
    EXPECT_EQ(bindings.Keyboard().GetKey(1, GameAction(2)), 36);
    EXPECT_EQ(bindings.Pad().GetButton(GameAction(4)), 14) << "the pad area is still stored";
}

TEST(KeyBindings, AChangedBindingSurvivesASaveAndAFreshManager) {
    ASSERT_NE(KeySettings::Installed(), nullptr);
    Platform::Os::TestSupport::TempFolder folder{"velk-bindings"};
    SaveFolder::Set(folder.Path().string());
    {
        SaveDataManager manager;
        KeyBindings bindings;
        bindings.Keyboard().Bind(0, kDecide, 44); // Z
        bindings.Pad().Bind(kCancel, 5);
        bindings.StoreToSave();
        manager.RequestSave(SaveDataManager::kAllBlocks);
        while (manager.IsBusy()) {
            manager.Update();
            std::this_thread::yield();
        }
        EXPECT_EQ(manager.GetLastError(), SaveDataManager::kNoError);
    }
    {
        SaveDataManager manager;
        manager.LoadCommonBlock();
        manager.LoadAll();
        ASSERT_FALSE(manager.IsLoadFailed());
        KeyBindings bindings;
        EXPECT_EQ(bindings.Keyboard().GetKey(0, kDecide), 28) << "defaults until loaded";
        bindings.LoadFromSave();
        EXPECT_EQ(bindings.Keyboard().GetKey(0, kDecide), 44);
        EXPECT_EQ(bindings.Keyboard().GetKey(1, kDecide), 57);
        EXPECT_EQ(bindings.Pad().GetButton(kCancel), 5);
    }
    SaveFolder::Set("");
}

} // namespace
} // namespace Vantor::Velk
