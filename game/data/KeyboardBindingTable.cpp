#include "game/data/KeyboardBindingTable.h"

#include "engine/core/input/KeyboardDevice.h"
#include "platform/window/Keyboard.h"

#include <algorithm>
#include <string>

namespace Vantor::Velk {

namespace {

struct ScanVirtual {
    int32_t scan;
    int32_t virtualKey;
};

constexpr ScanVirtual kFixedVirtualKeys[] = {
    {29, 162},  {42, 160},  {54, 161},  {56, 164},  {58, 20},   {69, 0},    {70, 145},  {71, 103},
    {72, 104},  {73, 105},  {75, 100},  {76, 101},  {77, 102},  {79, 97},   {80, 98},   {81, 99},
    {82, 96},   {157, 163}, {181, 111}, {184, 165}, {197, 19},  {199, 36},  {200, 38},  {201, 33},
    {203, 37},  {205, 39},  {207, 35},  {208, 40},  {209, 34},  {210, 45},  {211, 46}};
static_assert(sizeof(kFixedVirtualKeys) / sizeof(kFixedVirtualKeys[0]) == 31);

// Scan codes of the defaults in stored order (0 none).
constexpr int32_t kDefaultSet0[kGameActionCount] = {28, 14, 19, 33, 44, 200, 208, 203, 205,
                                                    16, 18, 15, 2,  4,  0,   0,   0,   0};
constexpr int32_t kDefaultSet1[kGameActionCount] = {57, 1, 36, 37, 38, 17, 31, 30, 32, 59, 60, 23, 61, 62, 0, 0, 0, 0};
constexpr int32_t kPanelKeys[kPanelActionCount] = {14, 28, 33, 19, 16, 18, 2, 4, 200, 208, 205, 203, 15, 44, 20, 21};

constexpr int32_t kKeyIcons[] = {
    27,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,
    75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  189, 222, 220, 192, 219,
    187, 186, 221, 188, 190, 191, 226, 32,  13,  112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
    9,   162, 163, 164, 165, 20,  160, 161, 145, 19,  8,   45,  36,  33,  46,  35,  34,  38,  39,  37,  40,
    144, 96,  97,  98,  99,  100, 101, 102, 103, 104, 105, 111, 106, 109, 107, 110, 46,  13};
static_assert(sizeof(kKeyIcons) / sizeof(kKeyIcons[0]) == 102);
constexpr int32_t kSpecialCharacters[] = {36, 117, 33, 61, 39, 105, 101, 111, 97, 115,
                                          180, 117, 111, 97, 35, 105, 96, 110, 99};
constexpr int32_t kFirstSpecialIcon = 102;

using KeyTest = int32_t (KeyboardDeviceBase::*)(int32_t) const;

bool AnyKey(std::span<const int32_t> keys, const KeyboardDeviceBase& keyboard, KeyTest test) {
    for (int32_t key : keys) {
        if ((keyboard.*test)(key) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

int32_t ScanCodeToVirtualKey(int32_t scanCode) {
    for (const ScanVirtual& fixed : kFixedVirtualKeys) {
        if (fixed.scan == scanCode) {
            return fixed.virtualKey;
        }
    }
    return Platform::Window::ScanCodeToVirtualKey(scanCode);
}

void KeyboardBindingTable::SetDefaults() {
    BindingsChanged();
    m_panel.clear();
    for (int32_t i = 0; i < kPanelActionCount; ++i) {
        m_panel[uint64_t{1} << i] = RegisterKey(kPanelKeys[i]);
    }
    m_sets[0].clear();
    m_sets[1].clear();
    for (int32_t i = 0; i < kGameActionCount; ++i) {
        Bind(0, GameAction(i), kDefaultSet0[i]);
        Bind(1, GameAction(i), kDefaultSet1[i]);
    }
}

KeyboardBindingTable::KeyRecord KeyboardBindingTable::RegisterKey(int32_t scanCode) {
    KeyRecord record;
    record.scanCode = scanCode;
    record.virtualKey = ScanCodeToVirtualKey(scanCode);
    m_registry[record.virtualKey] = scanCode;
    return record;
}

void KeyboardBindingTable::Bind(int32_t set, uint64_t action, int32_t scanCode) {
    if (set < 0 || set > 1) {
        return;
    }
    BindingsChanged();
    if (scanCode == 0) {
        m_sets[set].erase(action);
    } else {
        m_sets[set][action] = RegisterKey(scanCode);
    }
}

int32_t KeyboardBindingTable::GetKey(int32_t set, uint64_t action) const {
    if (set < 0 || set > 1) {
        return 0;
    }
    const auto found = m_sets[set].find(action);
    return found != m_sets[set].end() ? found->second.scanCode : 0;
}

bool KeyboardBindingTable::FindActionByKey(int32_t scanCode, int32_t* set, uint64_t* action) const {
    for (int32_t s = 0; s < 2; ++s) {
        for (const auto& [bound, record] : m_sets[s]) {
            if (record.scanCode == scanCode) {
                *set = s;
                *action = bound;
                return true;
            }
        }
    }
    return false;
}

std::vector<int32_t> KeyboardBindingTable::CollectKeys(uint64_t mask) const {
    std::vector<int32_t> keys;
    if ((mask & kGameActionBit) != 0) {
        const uint64_t bits = mask & ~kGameActionBit;
        for (const auto& set : m_sets) {
            for (const auto& [action, record] : set) {
                if ((action & bits) != 0) {
                    keys.push_back(ScanCodeToVirtualKey(record.scanCode));
                }
            }
        }
    } else {
        for (const auto& [action, record] : m_panel) {
            if ((action & mask) != 0) {
                keys.push_back(ScanCodeToVirtualKey(record.scanCode));
            }
        }
    }
    return keys;
}

KeyboardBindingTable::ResolvedEntry& KeyboardBindingTable::OtherEntry(uint64_t mask) const {
    return m_otherMasks[mask];
}

std::span<const int32_t> KeyboardBindingTable::Resolve(ResolvedEntry& entry, uint64_t mask) const {
    // The key layout is fixed for the process, so the virtual keys only change with the bindings.
    std::vector<int32_t> keys = CollectKeys(mask);
    keys.erase(std::remove(keys.begin(), keys.end(), 0), keys.end());
    entry.count = static_cast<uint32_t>(keys.size());
    std::copy_n(keys.begin(), std::min<size_t>(keys.size(), ResolvedEntry::kInlineKeys), entry.inlineKeys.begin());
    entry.moreKeys = entry.count > ResolvedEntry::kInlineKeys ? std::move(keys) : std::vector<int32_t>();
    entry.keys = entry.count > ResolvedEntry::kInlineKeys ? entry.moreKeys.data() : entry.inlineKeys.data();
    entry.generation = m_generation;
    return entry.Keys();
}

bool KeyboardBindingTable::IsActionPressed(uint64_t mask, const KeyboardDeviceBase& keyboard) const {
    return AnyKey(ResolvedKeys(mask), keyboard, &KeyboardDeviceBase::IsKeyPressed);
}

bool KeyboardBindingTable::IsActionReleased(uint64_t mask, const KeyboardDeviceBase& keyboard) const {
    return AnyKey(ResolvedKeys(mask), keyboard, &KeyboardDeviceBase::IsKeyReleased);
}

int32_t KeyboardBindingTable::GetKeyIconIndex(int32_t set, uint64_t action) const {
    const int32_t scanCode = GetKey(set, action);
    const int32_t virtualKey = ScanCodeToVirtualKey(scanCode);
    const int32_t* icon = std::find(std::begin(kKeyIcons), std::end(kKeyIcons), virtualKey);
    if (icon == std::end(kKeyIcons)) {
        return -1;
    }
    const std::string name = Platform::Window::GetKeyNameText(scanCode);
    if (!name.empty()) {
        const int32_t first = static_cast<unsigned char>(name[0]);
        const int32_t* special = std::find(std::begin(kSpecialCharacters), std::end(kSpecialCharacters), first);
        if (special != std::end(kSpecialCharacters)) {
            return kFirstSpecialIcon + static_cast<int32_t>(special - std::begin(kSpecialCharacters));
        }
    }
    return static_cast<int32_t>(icon - std::begin(kKeyIcons));
}

} // namespace Vantor::Velk
