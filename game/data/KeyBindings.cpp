#include "game/data/KeyBindings.h"

#include "game/menu/widgets/InputIconSprites.h"

namespace Vantor::Velk {

namespace {

KeyBindings* g_keyBindings = nullptr;

// Scan codes of the default keys (0 = none) and the default pad buttons (-1 = none), in action order.
constexpr KeyBindings::KeySet kDefaultKeyboard0 = {28, 14, 19, 33, 44, 200, 208, 203, 205,
                                                   16, 18, 15, 2,  4,  0,   0,   0,   0};
constexpr KeyBindings::KeySet kDefaultKeyboard1 = {57, 1, 36, 37, 38, 17, 31, 30, 32, 59, 60, 23, 61, 62, 0, 0, 0, 0};
constexpr KeyBindings::KeySet kDefaultPad = {16, 17, 18, 19, 23, 12, 13, 14, 15, 20, 21, 22, 26, 27, -1, -1, -1, -1};

} // namespace

KeyBindings::KeyBindings()
    : m_keyboard{kDefaultKeyboard0, kDefaultKeyboard1}, m_pad(kDefaultPad),
      m_iconSprites(std::make_unique<Menu::InputIconSprites>()) {
    g_keyBindings = this;
}

KeyBindings::~KeyBindings() {
    if (g_keyBindings == this) {
        g_keyBindings = nullptr;
    }
}

KeyBindings* KeyBindings::GetInstance() {
    return g_keyBindings;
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

} // namespace Vantor::Velk
