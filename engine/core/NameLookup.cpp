#include "engine/core/NameLookup.h"

#include <cstring>
#include <new>

namespace Vantor {

uint32_t NameLookup::SubTableOf(const char* name) {
    uint32_t hash = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c) {
        hash = (hash ^ static_cast<uint8_t>(*c)) * 16777619u;
    }
    return hash % kSubTables;
}

size_t NameLookup::Size(const NameAccessor& names) {
    const int32_t count = names.GetNameCount();
    const size_t bytes = sizeof(NameLookup) + sizeof(uint32_t) * static_cast<size_t>(count > 0 ? count : 0);
    return (bytes + 15) / 16 * 16;
}

NameLookup* NameLookup::Build(void* memory, const NameAccessor& names) {
    if (memory == nullptr) {
        return nullptr;
    }
    auto* lookup = new (memory) NameLookup();
    const int32_t count = names.GetNameCount();
    lookup->m_count = count > 0 ? static_cast<uint32_t>(count) : 0;
    auto* indices = reinterpret_cast<uint32_t*>(lookup + 1);
    for (uint32_t i = 0; i < lookup->m_count; ++i) {
        const char* name = names.GetName(static_cast<int32_t>(i));
        if (name != nullptr) {
            ++lookup->m_size[SubTableOf(name)];
        }
    }
    uint32_t next = 0;
    for (uint32_t t = 0; t < kSubTables; ++t) {
        lookup->m_first[t] = next;
        next += lookup->m_size[t];
    }
    uint32_t filled[kSubTables] = {};
    for (uint32_t i = 0; i < lookup->m_count; ++i) {
        const char* name = names.GetName(static_cast<int32_t>(i));
        if (name != nullptr) {
            const uint32_t t = SubTableOf(name);
            indices[lookup->m_first[t] + filled[t]++] = i;
        }
    }
    return lookup;
}

int32_t NameLookup::Find(const char* name, const NameAccessor& names) const {
    if (name == nullptr) {
        return -1;
    }
    const auto* indices = reinterpret_cast<const uint32_t*>(this + 1);
    const uint32_t t = SubTableOf(name);
    for (uint32_t k = 0; k < m_size[t]; ++k) {
        const uint32_t index = indices[m_first[t] + k];
        const char* candidate = names.GetName(static_cast<int32_t>(index));
        if (candidate != nullptr && std::strcmp(candidate, name) == 0) {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

} // namespace Vantor
