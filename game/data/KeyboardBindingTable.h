#pragma once
// The keyboard side of the key bindings: the fixed panel map and two sets of game-action keys, each
// key kept as its scan code (set 1) and translated to a virtual key when a query first needs it after
// the bindings changed (the key layout is fixed for the process); plus the registry of every key ever
// bound. Main thread only.

#include "engine/core/input/KeyboardDevice.h"

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

namespace Vantor::Velk {

// The game action family: bit 60 and one of 18 low bits.
constexpr uint64_t kGameActionBit = uint64_t{1} << 60;
constexpr int32_t kGameActionCount = 18;
constexpr int32_t kPanelActionCount = 16;
// The game action of stored position i (0..17).
constexpr uint64_t GameAction(int32_t i) {
    return kGameActionBit | (uint64_t{1} << i);
}

// The virtual key of a scan code: fixed answers for 31 codes, else the keyboard layout's mapping.
int32_t ScanCodeToVirtualKey(int32_t scanCode);

class KeyboardBindingTable {
public:
    struct KeyRecord {
        int32_t scanCode = 0;
        int32_t virtualKey = 0; // at binding time
        int32_t reserved = -1;
    };

    KeyboardBindingTable() { SetDefaults(); }

    // The default sets and the panel map.
    void SetDefaults();
    // Scan code 0 removes the action from the set; else the action gets RegisterKey (scanCode).
    // A set other than 0 and 1 changes nothing.
    void Bind(int32_t set, uint64_t action, int32_t scanCode);
    KeyRecord RegisterKey(int32_t scanCode);
    // The scan code bound, or 0.
    int32_t GetKey(int32_t set, uint64_t action) const;
    // The first binding of set 0, then set 1, with that scan code; false when none.
    bool FindActionByKey(int32_t scanCode, int32_t* set, uint64_t* action) const;
    // The virtual keys bound to the mask: with bit 60 every key of both sets whose action shares a
    // bit with the mask, without it the panel map's keys.
    std::vector<int32_t> CollectKeys(uint64_t mask) const;
    // CollectKeys without the keys of no key (0), kept per mask until the bindings change: the key
    // queries run every frame.
    std::span<const int32_t> ResolvedKeys(uint64_t mask) const {
        // Each mask has an entry of its own, so the generation alone tells whether it is current.
        ResolvedEntry& entry = CacheEntry(mask);
        return entry.generation == m_generation ? entry.Keys() : Resolve(entry, mask);
    }
    bool IsActionDown(uint64_t mask, const KeyboardDeviceBase& keyboard) const {
        for (int32_t key : ResolvedKeys(mask)) {
            if (keyboard.IsKeyDown(key) != 0) {
                return true;
            }
        }
        return false;
    }
    bool IsActionPressed(uint64_t mask, const KeyboardDeviceBase& keyboard) const;
    bool IsActionReleased(uint64_t mask, const KeyboardDeviceBase& keyboard) const;
    // The icon of the key bound to the action: its position in the key icon list, 102 + the position
    // of a special first character of the key's name instead, or -1.
    int32_t GetKeyIconIndex(int32_t set, uint64_t action) const;

    const std::map<int32_t, int32_t>& Registry() const { return m_registry; }

private:
    // Entries stay where they are made (a fixed array, the map's nodes), so `keys` may point into one.
    struct ResolvedEntry {
        static constexpr uint32_t kInlineKeys = 4;
        uint32_t generation = 0; // 0: never resolved
        uint32_t count = 0;
        const int32_t* keys = nullptr;                 // inlineKeys or moreKeys
        std::array<int32_t, kInlineKeys> inlineKeys{}; // the keys while they fit
        std::vector<int32_t> moreKeys;                 // else all of them
        std::span<const int32_t> Keys() const { return {keys, count}; }

        ResolvedEntry() = default;
        // A copy starts unresolved: its key pointer would point into the original.
        ResolvedEntry(const ResolvedEntry&) {}
        ResolvedEntry& operator=(const ResolvedEntry&) {
            generation = 0;
            count = 0;
            keys = nullptr;
            moreKeys.clear();
            return *this;
        }
    };
    // The cache entry of a mask: a fixed slot for a single game action or panel action, else the map.
    ResolvedEntry& CacheEntry(uint64_t mask) const {
        const uint64_t bits = mask & ~kGameActionBit;
        const bool game = bits != mask;
        if (bits != 0 && (bits & (bits - 1)) == 0) {
            const int32_t bit = std::countr_zero(bits);
            if (bit < (game ? kGameActionCount : kPanelActionCount)) {
                return m_singleActions[static_cast<size_t>(game ? bit : kGameActionCount + bit)];
            }
        }
        return OtherEntry(mask);
    }
    ResolvedEntry& OtherEntry(uint64_t mask) const;
    std::span<const int32_t> Resolve(ResolvedEntry& entry, uint64_t mask) const;
    void BindingsChanged() { ++m_generation; }

    std::map<uint64_t, KeyRecord> m_panel;
    std::map<uint64_t, KeyRecord> m_sets[2];
    std::map<int32_t, int32_t> m_registry;
    uint32_t m_generation = 1;
    mutable std::array<ResolvedEntry, kGameActionCount + kPanelActionCount> m_singleActions;
    mutable std::unordered_map<uint64_t, ResolvedEntry> m_otherMasks;
};

} // namespace Vantor::Velk
