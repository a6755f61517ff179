#include "game/battle/ItemEntry.h"

namespace Vantor::Velk {

void ItemEntry::Build(ItemKind kind, uint16_t id) {
    Clear();
    flags = static_cast<uint32_t>(kind) & kItemKindMask;
    itemId = id;
}

void MakeDefaultAppEntry(ItemEntry* out, int32_t appId) {
    if (out == nullptr) {
        return;
    }
    ItemEntry entry;
    entry.Build(ItemKind::App, static_cast<uint16_t>(appId));
    *out = entry;
}

} // namespace Vantor::Velk
