#pragma once
// A name look-up structure built in caller memory behind a table of names: the names' indices
// spread over 16 sub-tables by a hash of the name, so a look-up compares only the names of one
// sub-table. The names themselves stay with their owner, reached through an accessor. Read-only
// once built; any thread.

#include <cstddef>
#include <cstdint>

namespace Vantor {

class NameAccessor {
public:
    virtual ~NameAccessor() = default;
    virtual int32_t GetNameCount() const = 0;
    // Name i (null is never found).
    virtual const char* GetName(int32_t index) const = 0;
};

class NameLookup {
public:
    static constexpr uint32_t kSubTables = 16;

    // Bytes Build needs for the accessor's names, rounded to 16.
    static size_t Size(const NameAccessor& names);
    // Builds the structure in `memory` (Size bytes, 4-aligned); null for null memory.
    static NameLookup* Build(void* memory, const NameAccessor& names);

    // The index of the first name equal to `name`, or -1.
    int32_t Find(const char* name, const NameAccessor& names) const;

private:
    static uint32_t SubTableOf(const char* name);

    uint32_t m_count = 0;
    uint32_t m_first[kSubTables] = {};
    uint32_t m_size[kSubTables] = {};
    // m_count indices follow the structure.
};

} // namespace Vantor
