#include "game/data/KeyBindings.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "game/data/SaveSteamConfigData.h"
#include "game/menu/widgets/InputIconSprites.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

// The scan codes whose press marks the keyboard as the device used last.
constexpr int32_t kLastDevicePollKeys[] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  42,  43,  44,
    45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  87,  88,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  156,
    157, 181, 184, 197, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 40,  115, 125, 13};
static_assert(sizeof(kLastDevicePollKeys) / sizeof(kLastDevicePollKeys[0]) == 102);
constexpr int32_t kLastDevicePadButtons = 32;

struct ButtonMapEntry {
    int32_t group;
    int32_t item;
    uint64_t low;
};
constexpr ButtonMapEntry kButtonMap[] = {
    {0, 0, 0x1},     {1, 1, 0x2},     {2, 2, 0x4},     {2, 3, 0x8},     {3, 3, 0x8},     {4, 7, 0x2000},
    {4, 5, 0x400},   {5, 6, 0x1000},  {5, 4, 0x200},   {6, 2, 0x4},     {7, 2, 0x4},     {7, 0, 0x1},
    {8, 3, 0x8},     {8, 12, 0x10},   {9, 3, 0x8},     {10, 3, 0x8},    {12, 12, 0x10},  {13, 3, 0x8},
    {14, 2, 0x4},    {16, 3, 0x8},    {16, 2, 0x4},    {17, 3, 0x8},    {18, 2, 0x4},    {20, 3, 0x8},
    {21, 13, 0x800}, {22, 2, 0x4},    {23, 0, 0x1},    {25, 3, 0x8},    {26, 12, 0x10},  {27, 3, 0x8},
    {28, 3, 0x8},    {29, 5, 0x400},  {30, 4, 0x200},  {31, 2, 0x4},    {32, 3, 0x8},    {33, 2, 0x4},
    {34, 13, 0x800}, {35, 13, 0x800}, {36, 13, 0x800}, {37, 2, 0x4},    {38, 2, 0x4},    {38, 12, 0x10},
    {41, 2, 0x4},    {41, 13, 0x800}, {42, 2, 0x4},    {15, 2, 0x4},    {39, 2, 0x4},    {43, 0, 0x1},
    {44, 2, 0x4},    {45, 2, 0x4},    {46, 13, 0x800}};
static_assert(sizeof(kButtonMap) / sizeof(kButtonMap[0]) == 51);

constexpr int32_t kLargestScanCode = 255;
constexpr int32_t kLargestButton = 31;

struct StoredEntry {
    uint64_t action = 0;
    int32_t value = 0;
};

StoredEntry ReadEntry(const uint8_t* image, size_t area, int32_t i) {
    StoredEntry entry;
    const uint8_t* at = image + area + KeyBindings::kEntrySize * static_cast<size_t>(i);
    std::memcpy(&entry.action, at, sizeof(entry.action));
    std::memcpy(&entry.value, at + 8, sizeof(entry.value));
    return entry;
}

void WriteEntry(uint8_t* image, size_t area, int32_t i, uint64_t action, int32_t value) {
    uint8_t* at = image + area + KeyBindings::kEntrySize * static_cast<size_t>(i);
    std::memset(at, 0, KeyBindings::kEntrySize);
    std::memcpy(at, &action, sizeof(action));
    std::memcpy(at + 8, &value, sizeof(value));
}

} // namespace

KeyBindings::KeyBindings() : m_iconSprites(std::make_unique<Menu::InputIconSprites>()) {
    for (const ButtonMapEntry& entry : kButtonMap) {
        m_buttonMap[{entry.group, entry.item}] = kGameActionBit | entry.low;
    }
    InstanceSlot<KeyBindings>::SetInstance(this);
}

KeyBindings::~KeyBindings() {
    InstanceSlot<KeyBindings>::ClearInstance(this);
}

KeyBindings* KeyBindings::GetInstance() {
    return InstanceSlot<KeyBindings>::GetInstance();
}

bool KeyBindings::IsActionDown(uint64_t mask) const {
    return IsActionDown(mask, InputManager::GetInstance().GetKeyboard());
}

uint64_t KeyBindings::FindButtonMapAction(int32_t group, int32_t item) const {
    const auto found = m_buttonMap.find({group, item});
    return found != m_buttonMap.end() ? found->second : 0;
}

void KeyBindings::LoadFromSave() {
    const SaveSteamConfigData* block = SaveSteamConfigData::GetInstance();
    const uint8_t* image = block != nullptr ? block->Image().Data() : nullptr;
    if (image == nullptr) {
        m_keyboard.SetDefaults();
        m_pad.SetDefaults();
        return;
    }
    const size_t keyAreas[2] = {SaveSteamConfigData::kKeyboardSet0, SaveSteamConfigData::kKeyboardSet1};
    if (ReadEntry(image, keyAreas[0], 0).action != 0) {
        for (int32_t set = 0; set < kKeyboardSets; ++set) {
            for (int32_t i = 0; i < kActionCount; ++i) {
                const StoredEntry entry = ReadEntry(image, keyAreas[set], i);
                int32_t scanCode = entry.value;
                if (scanCode < 0 || scanCode > kLargestScanCode) {
                    LogPrint("Input", "stored key %d of action %d refused; the action is unbound", scanCode, i);
                    scanCode = 0;
                }
                m_keyboard.Bind(set, entry.action, scanCode);
            }
        }
    } else {
        m_keyboard.SetDefaults();
    }
    if (ReadEntry(image, SaveSteamConfigData::kPadSet, 0).action != 0) {
        for (int32_t i = 0; i < kActionCount; ++i) {
            const StoredEntry entry = ReadEntry(image, SaveSteamConfigData::kPadSet, i);
            int32_t button = entry.value;
            if (button < -1 || button > kLargestButton) {
                LogPrint("Input", "stored pad button %d of action %d refused; the action is unbound", button, i);
                button = -1;
            }
            m_pad.Bind(entry.action, button);
        }
    } else {
        m_pad.SetDefaults();
    }
}

void KeyBindings::StoreToSave() const {
    SaveSteamConfigData* block = SaveSteamConfigData::GetInstance();
    if (block == nullptr) {
        return;
    }
    uint8_t* image = block->Image().Data();
    for (int32_t i = 0; i < kActionCount; ++i) {
        const uint64_t action = GameAction(i);
        WriteEntry(image, SaveSteamConfigData::kKeyboardSet0, i, action, m_keyboard.GetKey(0, action));
        WriteEntry(image, SaveSteamConfigData::kKeyboardSet1, i, action, m_keyboard.GetKey(1, action));
        WriteEntry(image, SaveSteamConfigData::kPadSet, i, action, m_pad.GetButton(action));
    }
}

int32_t KeyBindings::DetectLastDevice() {
    InputManager& input = InputManager::GetInstance();
    return DetectLastDevice(input.GetKeyboard(), input.GetPad());
}

int32_t KeyBindings::DetectLastDevice(const KeyboardDeviceBase& keyboard, const PadDeviceBase& pad) {
    for (int32_t scanCode : kLastDevicePollKeys) {
        const int32_t virtualKey = ScanCodeToVirtualKey(scanCode);
        if (virtualKey != 0 && keyboard.IsKeyPressed(virtualKey) != 0) {
            m_lastDevice = 1;
            break;
        }
    }
    const uint32_t pressed = pad.GetInputState(0, 0)->pressed;
    for (int32_t button = 0; button < kLastDevicePadButtons; ++button) {
        if ((pressed & (1u << button)) != 0) {
            m_lastDevice = 0;
            break;
        }
    }
    return m_lastDevice;
}

} // namespace Vantor::Velk
