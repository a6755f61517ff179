#include "game/spine/CabinetIoBoard.h"

#include "engine/core/input/InputAction.h"
#include "engine/core/input/InputManager.h"

#include <algorithm>

namespace Vantor::Velk {

namespace {

struct ButtonRow {
    const char* name;
    int32_t key; // virtual-key code, 0 = not bound
};

constexpr ButtonRow kButtons[CabinetButton::kCount] = {
    {"Service", 36}, {"Test", 27},  {"Up", 38},    {"Down", 40},  {"Enter", 13}, {"LA", 90},    {"LB", 65},
    {"LC", 83},      {"L4", 0},     {"L5", 0},     {"L6", 0},     {"RA", 77},    {"RB", 74},    {"RC", 75},
    {"R4", 0},       {"R5", 0},     {"R6", 0},     {"EX_7", 0},   {"EX_8", 0},   {"EX_9", 0},   {"EX_10", 0},
    {"EX_11", 0},    {"EX_12", 0},  {"EX_13", 0},  {"EX_14", 0},  {"EX_15", 0},  {"EX_16", 0},  {"EX_17", 0},
    {"EX_18", 0},    {"EX_19", 0},  {"EX_20", 0},  {"LeverL", 0}, {"LeverR", 0}, {"LeverU", 0}, {"LeverD", 0},
    {"TILT_1", 0},   {"TILT_2", 0}, {"TILT_3", 0},
};

// The cabinet key list: virtual-key codes in packed-table order. A code that appears twice keeps
// the index of its first position.
constexpr int32_t kKeyList[kPackedKeyCount] = {
    162, 163, 160, 161, 164, 165, 27,  9,   13,  32,  8,   45,  46,  36,  35,  33,  34,  19,  3,   44,  112, 113,
    114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 38,  40,  37,  39,  65,  66,  67,  68,  69,  70,  71,  72,
    73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  48,  49,  50,  51,
    52,  53,  54,  55,  56,  57,  188, 190, 191, 189, 187, 222, 222, 192, 192, 219, 219, 186, 186, 220, 220, 25,
    25,  221, 226, 21,  28,  29,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 107, 109, 106, 111, 110, 108,
};

constexpr int32_t kKeysPerWord = 5;
constexpr int32_t kBitsPerKey = 3;
constexpr uint32_t kAllOutputs = (1u << kLampOutputCount) - 1u;

bool IsRow(int32_t row) {
    return row >= 0 && row < CabinetButton::kCount;
}

} // namespace

CabinetIoBoard::CabinetIoBoard(InputManager& input) : m_input(input) {}

CabinetIoBoard::~CabinetIoBoard() = default;

bool CabinetIoBoard::Open() {
    InputActionMap* map = m_input.CreateActionMap(kHardwareJvMapName);
    m_open = true;
    if (map == nullptr) {
        return true;
    }
    for (const ButtonRow& row : kButtons) {
        InputAction* action = map->FindOrCreateAction(row.name);
        if (action != nullptr && row.key != 0) {
            action->AddBinding(BindingKind::kKey, 0, row.key);
        }
    }
    if (InputAction* up = map->FindOrCreateAction(kSpeakerVolumeUpAction)) {
        up->AddBinding(BindingKind::kKey, 0, CabinetKey::kPageUp);
    }
    if (InputAction* down = map->FindOrCreateAction(kSpeakerVolumeDownAction)) {
        down->AddBinding(BindingKind::kKey, 0, CabinetKey::kPageDown);
    }
    return true;
}

void CabinetIoBoard::Close() {
    if (m_open) {
        m_input.DestroyActionMap(kHardwareJvMapName);
        m_open = false;
    }
}

void CabinetIoBoard::Update(float /*deltaSeconds*/) {
    int32_t volume = m_volume;
    if (GetAction(kSpeakerVolumeUpAction).IsRepeat() != 0 ||
        (GetPackedKeyBits(CabinetKey::kPageUp) & PackedKeyBit::kPressed) != 0) {
        ++volume;
    } else if (GetAction(kSpeakerVolumeDownAction).IsRepeat() != 0 ||
               (GetPackedKeyBits(CabinetKey::kPageDown) & PackedKeyBit::kPressed) != 0) {
        --volume;
    }
    SetSpeakerVolume(volume);
}

bool CabinetIoBoard::IsDown(int32_t row) const {
    if (!IsRow(row)) {
        return false;
    }
    return (GetPackedKeyBits(kButtons[row].key) & PackedKeyBit::kDown) != 0 || GetButtonAction(row).IsDown() != 0;
}

bool CabinetIoBoard::IsPressed(int32_t row) const {
    if (!IsRow(row)) {
        return false;
    }
    return (GetPackedKeyBits(kButtons[row].key) & PackedKeyBit::kPressed) != 0 || GetButtonAction(row).IsPressed() != 0;
}

bool CabinetIoBoard::IsReleased(int32_t row) const {
    if (!IsRow(row)) {
        return false;
    }
    return (GetPackedKeyBits(kButtons[row].key) & PackedKeyBit::kReleased) != 0 ||
           GetButtonAction(row).IsReleased() != 0;
}

bool CabinetIoBoard::IsRepeat(int32_t row) const {
    return IsRow(row) && GetButtonAction(row).IsRepeat() != 0;
}

const InputAction& CabinetIoBoard::GetButtonAction(int32_t row) const {
    if (!IsRow(row)) {
        return InputActionMap::EmptyAction();
    }
    return GetAction(kButtons[row].name);
}

const InputAction& CabinetIoBoard::GetAction(const char* name) const {
    // Looked up by name each time, so a map the input manager already destroyed is never touched.
    const InputActionMap* map = m_open ? m_input.FindActionMap(kHardwareJvMapName) : nullptr;
    if (map == nullptr || map->GetName() != kHardwareJvMapName) {
        return InputActionMap::EmptyAction();
    }
    return *map->FindAction(name);
}

void CabinetIoBoard::SetSpeakerVolume(int32_t volume) {
    m_volume = std::clamp(volume, kSpeakerVolumeMin, kSpeakerVolumeMax);
}

void CabinetIoBoard::SetOutput(int32_t output, bool on) {
    if (output < 0 || output >= kLampOutputCount) {
        return;
    }
    const uint32_t bit = 1u << output;
    m_outputs = on ? (m_outputs | bit) : (m_outputs & ~bit);
    m_outputs &= kAllOutputs;
}

bool CabinetIoBoard::GetOutput(int32_t output) const {
    return output >= 0 && output < kLampOutputCount && (m_outputs & (1u << output)) != 0;
}

uint16_t CabinetIoBoard::GetPackedKeyBits(int32_t virtualKey) const {
    const int32_t index = FindKeyIndex(virtualKey);
    if (index < 0) {
        return 0;
    }
    const uint16_t word = m_packedKeys[static_cast<size_t>(index / kKeysPerWord)];
    return static_cast<uint16_t>((word >> (kBitsPerKey * (index % kKeysPerWord))) & 0x7u);
}

int32_t CabinetIoBoard::FindKeyIndex(int32_t virtualKey) {
    const int32_t* end = kKeyList + kPackedKeyCount;
    const int32_t* found = std::find(kKeyList, end, virtualKey);
    return found != end ? static_cast<int32_t>(found - kKeyList) : -1;
}

const char* CabinetIoBoard::GetButtonName(int32_t row) {
    return IsRow(row) ? kButtons[row].name : nullptr;
}

int32_t CabinetIoBoard::GetButtonKey(int32_t row) {
    return IsRow(row) ? kButtons[row].key : 0;
}

} // namespace Vantor::Velk
