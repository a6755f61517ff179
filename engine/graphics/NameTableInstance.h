#pragma once
// The name-table instance of a model resource: one 144-byte entry per name of the resource's name
// list, with a name look-up structure built behind the entries. One engine-heap block.

#include "engine/core/NameLookup.h"

#include <cstdint>

namespace Vantor {

struct NameTableEntry {
    const char* name = nullptr;
    uint32_t zero = 0;
    uint8_t reserved[128] = {};
};
static_assert(sizeof(NameTableEntry) == 144, "name-table entries are 144 bytes");

struct NameTableInstance final : NameAccessor {
    int32_t GetNameCount() const override { return static_cast<int32_t>(count); }
    const char* GetName(int32_t index) const override {
        return index >= 0 && static_cast<uint32_t>(index) < count ? entries[index].name : nullptr;
    }
    // The entry index of the name, or -1.
    int32_t Find(const char* name) const { return lookup != nullptr ? lookup->Find(name, *this) : -1; }

    const char* const* source = nullptr; // the resource's names (not owned)
    uint32_t count = 0;
    NameTableEntry* entries = nullptr;
    NameLookup* lookup = nullptr;
};

// An instance over `count` names (null for null names with a count, or when memory runs out).
NameTableInstance* InstantiateNameTable(const char* const* names, uint32_t count);
void ReleaseNameTable(NameTableInstance* instance);

} // namespace Vantor
