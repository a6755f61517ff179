#include "game/data/KeyBindings.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/input/InputManager.h"
#include "engine/core/input/KeyboardDevice.h"
#include "engine/core/input/PadDeviceBase.h"
#include "game/menu/widgets/InputIconSprites.h"
#include "platform/window/Keyboard.h"

namespace Vantor::Velk {

namespace {

// Scan codes of the default keys (0 = none) and the default pad buttons (-1 = none), in action order.
constexpr KeyBindings::KeySet kDefaultKeyboard0 = {28, 14, 19, 33, 44, 200, 208, 203, 205,
                                                   16, 18, 15, 2,  4,  0,   0,   0,   0};
constexpr KeyBindings::KeySet kDefaultKeyboard1 = {57, 1, 36, 37, 38, 17, 31, 30, 32, 59, 60, 23, 61, 62, 0, 0, 0, 0};
// The scan codes whose press marks the keyboard as the device used last.
constexpr int32_t kLastDevicePollKeys[] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  14,  15,  16,  17,  18,  19,  20,  21,
    22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  42,  43,  44,
    45,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  87,  88,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  156,
    157, 181, 184, 197, 199, 200, 201, 203, 205, 207, 208, 209, 210, 211, 40,  115, 125, 13};
static_assert(sizeof(kLastDevicePollKeys) / sizeof(kLastDevicePollKeys[0]) == 102);
constexpr int32_t kLastDevicePadButtons = 32;

constexpr KeyBindings::KeySet kDefaultPad = {16, 17, 18, 19, 23, 12, 13, 14, 15, 20, 21, 22, 26, 27, -1, -1, -1, -1};

} // namespace

KeyBindings::KeyBindings()
    : m_keyboard{kDefaultKeyboard0, kDefaultKeyboard1}, m_pad(kDefaultPad),
      m_iconSprites(std::make_unique<Menu::InputIconSprites>()) {
    InstanceSlot<KeyBindings>::SetInstance(this);
}

KeyBindings::~KeyBindings() {
    InstanceSlot<KeyBindings>::ClearInstance(this);
}

KeyBindings* KeyBindings::GetInstance() {
    return InstanceSlot<KeyBindings>::GetInstance();
}

const KeyBindings::KeySet& KeyBindings::DefaultKeyboard(int32_t set) {
    return set == 1 ? kDefaultKeyboard1 : kDefaultKeyboard0;
}

const KeyBindings::KeySet& KeyBindings::DefaultPad() {
    return kDefaultPad;
}

void KeyBindings::Apply(const KeySet* keyboard0, const KeySet* keyboard1, const KeySet* pad) {
    m_keyboard[0] = keyboard0 != nullptr ? *keyboard0 : kDefaultKeyboard0;
    m_keyboard[1] = keyboard1 != nullptr ? *keyboard1 : kDefaultKeyboard1;
    m_pad = pad != nullptr ? *pad : kDefaultPad;
}

int32_t KeyBindings::KeyboardKey(int32_t set, int32_t action) const {
    if (set < 0 || set >= kKeyboardSets || action < 0 || action >= kActionCount) {
        return -1;
    }
    return m_keyboard[set][action];
}

int32_t KeyBindings::PadButton(int32_t action) const {
    return action >= 0 && action < kActionCount ? m_pad[action] : -1;
}

bool KeyBindings::IsKeyboardActionDown(int32_t action, const bool* keysDown, size_t keyCount) const {
    if (keysDown == nullptr) {
        return false;
    }
    for (int32_t set = 0; set < kKeyboardSets; ++set) {
        const int32_t key = KeyboardKey(set, action);
        if (key > 0 && static_cast<size_t>(key) < keyCount && keysDown[key]) {
            return true;
        }
    }
    return false;
}

bool KeyBindings::IsPadActionDown(int32_t action, uint32_t buttonsDown) const {
    const int32_t button = PadButton(action);
    return button >= 0 && button < 32 && (buttonsDown & (1u << button)) != 0;
}

int32_t KeyBindings::DetectLastDevice() {
    InputManager& input = InputManager::GetInstance();
    return DetectLastDevice(input.GetKeyboard(), input.GetPad());
}

int32_t KeyBindings::DetectLastDevice(const KeyboardDeviceBase& keyboard, const PadDeviceBase& pad) {
    for (int32_t scanCode : kLastDevicePollKeys) {
        const int32_t virtualKey = Platform::Window::ScanCodeToVirtualKey(scanCode);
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
