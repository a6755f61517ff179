#include "engine/graphics/NameTableInstance.h"

#include "engine/core/Heap.h"

#include <new>

namespace Vantor {

namespace {

// The source names before the entries exist.
class NameTableSourceNames final : public NameAccessor {
public:
    NameTableSourceNames(const char* const* names, uint32_t count) : m_names(names), m_count(count) {}
    int32_t GetNameCount() const override { return static_cast<int32_t>(m_count); }
    const char* GetName(int32_t index) const override { return m_names[index]; }

private:
    const char* const* m_names;
    uint32_t m_count;
};

size_t NameTableAlign16(size_t value) {
    return (value + 15) / 16 * 16;
}

} // namespace

NameTableInstance* InstantiateNameTable(const char* const* names, uint32_t count) {
    if (names == nullptr && count != 0) {
        return nullptr;
    }
    const NameTableSourceNames source(names, count);
    const size_t header = NameTableAlign16(sizeof(NameTableInstance));
    const size_t entryBytes = NameTableAlign16(size_t{count} * sizeof(NameTableEntry));
    const size_t total = header + entryBytes + NameLookup::Size(source);
    auto* block = static_cast<uint8_t*>(Allocate(total, 16, 0, -1, 0));
    if (block == nullptr) {
        return nullptr;
    }
    auto* instance = new (block) NameTableInstance();
    instance->source = names;
    instance->count = count;
    instance->entries = reinterpret_cast<NameTableEntry*>(block + header);
    for (uint32_t i = 0; i < count; ++i) {
        new (&instance->entries[i]) NameTableEntry();
        instance->entries[i].name = names[i];
    }
    instance->lookup = NameLookup::Build(block + header + entryBytes, *instance);
    return instance;
}

void ReleaseNameTable(NameTableInstance* instance) {
    if (instance != nullptr) {
        instance->~NameTableInstance();
        Free(instance);
    }
}

} // namespace Vantor
