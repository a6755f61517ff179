#pragma once
// The equipped-item entry: the 16-byte code of one item a player equips for battle (a function, a
// badge or an app), and the builder of default app entries.

#include <array>
#include <cstdint>

namespace Vantor::Velk {

// The kind in bits 0-1 of the flags word.
enum class ItemKind : uint32_t {
    Function = 0,
    Badge = 1,
    App = 2,
};

// Layout of the flags word: bits 0-1 the kind, then three 10-bit parameters.
constexpr uint32_t kItemKindMask = 0x3;
constexpr uint32_t kItemParameterMask = 0x3FF;
constexpr uint32_t kItemParameterAShift = 2;
constexpr uint32_t kItemParameterBShift = 12;
constexpr uint32_t kItemParameterCShift = 22;

struct ItemEntry {
    uint32_t flags = 0;                // kind and parameters
    uint16_t itemId = 0;               // bytes 4-5
    std::array<uint8_t, 10> values{};  // bytes 6-15: per-kind values

    // Every byte 0.
    void Clear() { *this = ItemEntry{}; }
    // Clears the entry and makes it an item of that kind and id.
    void Build(ItemKind kind, uint16_t id);

    ItemKind Kind() const { return static_cast<ItemKind>(flags & kItemKindMask); }
};
static_assert(sizeof(ItemEntry) == 16);

// Clears *out and builds it as the app of that id. Does nothing when out is null.
void MakeDefaultAppEntry(ItemEntry* out, int32_t appId);

} // namespace Vantor::Velk
