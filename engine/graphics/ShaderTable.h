#pragma once
// The shader tables: the vertex-shader table and the pixel-shader table, each a growable array of
// named entries holding one reference on a compiled shader object. Names are looked up from the end,
// so a later entry with the name of an earlier one takes its place in lookups while indices stay
// stable. Used from the main thread only; no lock.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class GpuObject;

// One shader of a table.
struct ShaderEntry {
    static constexpr uint32_t kNameLength = 32; // at most 31 characters kept

    GpuObject* shader = nullptr; // one reference, owned; may be null
    uint32_t inputFlags = 0;     // vertex inputs the shader reads (0 for pixel shaders)
    char name[kNameLength] = {};
};

class ShaderTable {
public:
    ShaderTable(const ShaderTable&) = delete;
    ShaderTable& operator=(const ShaderTable&) = delete;
    virtual ~ShaderTable();

    // Empties the table, reserves its initial capacity and takes what it holds from now on as the
    // built-in set (built-in count = count).
    void Initialize();
    // Releases every entry's shader object and deletes the entries; count 0, built-in count -1.
    void ClearTable();

    // Appends an entry named after `name` up to its first "." (at most 31 characters), taking over one
    // reference on `shader` (which may be null). 0, or -4 for a null name.
    int32_t AddEntry(GpuObject* shader, const char* name, uint32_t inputFlags);
    // Index of the last entry whose name equals `name` (case-sensitive, first 32 characters); -1 when
    // absent or name is null.
    int32_t Find(const char* name) const;
    // Entry i, or null when i is out of range. Entries stay where they are until ClearTable.
    const ShaderEntry* GetEntry(int32_t index) const;

    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    int32_t GetBuiltInCount() const { return m_builtInCount; }
    uint32_t GetInitialCapacity() const { return m_initialCapacity; }
    size_t GetCapacity() const { return m_entries.capacity(); }

protected:
    explicit ShaderTable(uint32_t initialCapacity) : m_initialCapacity(initialCapacity) {}

private:
    std::vector<std::unique_ptr<ShaderEntry>> m_entries;
    int32_t m_builtInCount = -1;
    uint32_t m_initialCapacity;
};

class VertexShaderTable final : public ShaderTable {
public:
    static constexpr uint32_t kInitialCapacity = 25;
    static VertexShaderTable& GetInstance();

private:
    VertexShaderTable() : ShaderTable(kInitialCapacity) {}
};

class PixelShaderTable final : public ShaderTable {
public:
    static constexpr uint32_t kInitialCapacity = 36;
    static PixelShaderTable& GetInstance();

private:
    PixelShaderTable() : ShaderTable(kInitialCapacity) {}
};

} // namespace Vantor
