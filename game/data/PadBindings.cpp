#include "game/data/PadBindings.h"

#include "engine/core/input/PadDeviceBase.h"
#include "game/data/KeyboardBindingTable.h"

namespace Vantor::Velk {

namespace {

constexpr int32_t kDefaultButtons[kGameActionCount] = {16, 17, 18, 19, 23, 12, 13, 14, 15,
                                                       20, 21, 22, 26, 27, -1, -1, -1, -1};
constexpr int32_t kPanelButtons[kPanelActionCount] = {16, 17, 18, 19, 20, 21, 26, 27,
                                                      12, 13, 15, 14, 22, 23, 24, 25};
constexpr int32_t kFirstDirection = 12;
constexpr int32_t kLastDirection = 15;
constexpr int32_t kButtonCount = 32;

constexpr uint32_t kPadMaskFirstColumn[16] = {65536, 131072, 262144, 524288, 1,        2,        4,         8,
                                              16777216, 33554432, 67108864, 134217728, 1048576, 2097152, 4194304, 8388608};
constexpr uint32_t kPadMaskSecondColumn[16] = {0, 0, 0, 0, 1, 2, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t kFirstPadIcon = 121;
constexpr int32_t kFirstExtraIcon = 125;

// Pad 1's state of the first stage.
const PadState& PadOne(const PadDeviceBase& pad) {
    return *pad.GetInputState(0, 0);
}

} // namespace

void PadBindings::SetDefaults() {
    m_panel.clear();
    for (int32_t i = 0; i < kPanelActionCount; ++i) {
        m_panel[uint64_t{1} << i] = kPanelButtons[i];
    }
    m_game.clear();
    for (int32_t i = 0; i < kGameActionCount; ++i) {
        Bind(GameAction(i), kDefaultButtons[i]);
    }
}

void PadBindings::Bind(uint64_t action, int32_t button) {
    if (button == -1) {
        m_game.erase(action);
        return;
    }
    Binding binding{button, -1};
    if (button >= 0 && button <= 3) {
        binding = {button + kFirstDirection, button};
    } else if (button >= kFirstDirection && button <= kLastDirection) {
        binding = {button, button - kFirstDirection};
    }
    m_game[action] = binding;
}

int32_t PadBindings::GetButton(uint64_t action) const {
    const auto found = m_game.find(action);
    return found != m_game.end() ? found->second.button : -1;
}

bool PadBindings::FindActionByButton(int32_t button, uint64_t* action) const {
    for (const auto& [bound, binding] : m_game) {
        if (binding.button == button || binding.alternate == button) {
            *action = bound;
            return true;
        }
    }
    return false;
}

uint32_t PadBindings::CollectButtons(uint64_t mask) const {
    uint32_t buttons = 0;
    const auto add = [&buttons](int32_t button) {
        if (button >= 0 && button < kButtonCount) {
            buttons |= 1u << button;
        }
    };
    if ((mask & kGameActionBit) != 0) {
        const uint64_t bits = mask & ~kGameActionBit;
        for (const auto& [action, binding] : m_game) {
            if ((action & bits) == 0) {
                continue;
            }
            const bool direction = binding.button >= kFirstDirection && binding.button <= kLastDirection;
            add(alternate && direction && binding.alternate >= 0 ? binding.alternate : binding.button);
        }
    } else {
        for (const auto& [action, button] : m_panel) {
            if ((action & mask) != 0) {
                add(button);
            }
        }
    }
    return buttons;
}

bool PadBindings::IsActionDown(uint64_t mask, const PadDeviceBase& pad) const {
    return (CollectButtons(mask) & PadOne(pad).buttons) != 0;
}

bool PadBindings::IsActionPressed(uint64_t mask, const PadDeviceBase& pad) const {
    return (CollectButtons(mask) & PadOne(pad).pressed) != 0;
}

bool PadBindings::IsActionReleased(uint64_t mask, const PadDeviceBase& pad) const {
    return (CollectButtons(mask) & PadOne(pad).released) != 0;
}

int32_t PadButtonIconIndex(uint64_t mask, int32_t family) {
    const bool firstColumn = family >= 0 && family <= 3;
    for (int32_t row = 0; row < kButtonCount; ++row) {
        const uint64_t entry = row >= 16 ? uint64_t{1} << row
                                         : (firstColumn ? kPadMaskFirstColumn[row] : kPadMaskSecondColumn[row]);
        if (entry == mask) {
            return kFirstPadIcon + row;
        }
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (mask == uint64_t{4096} << i) {
            return kFirstExtraIcon + i;
        }
    }
    return -1;
}

} // namespace Vantor::Velk
