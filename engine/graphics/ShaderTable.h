#pragma once
// The shader tables: the vertex-shader table and the pixel-shader table, each a growable array of
// named entries holding one reference on a compiled shader object. Names are looked up from the end,
// so a later entry with the name of an earlier one takes its place in lookups while indices stay
// stable. Used from the main thread only; no lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class GpuObject;

// One shader of a table.
struct ShaderEntry {
    static constexpr uint32_t kNameLength = 32; // at most 31 characters kept

    virtual ~ShaderEntry() = default;

    GpuObject* shader = nullptr; // one reference, owned; may be null
    uint32_t inputFlags = 0;     // vertex inputs the shader reads (0 for pixel shaders)
    char name[kNameLength] = {};
};

// Input flags of a vertex shader, one per recognised input semantic.
namespace ShaderInput {
constexpr uint32_t kPosition = 0x001;
constexpr uint32_t kNormal = 0x002;
constexpr uint32_t kTexCoord0 = 0x004; // 0x008, 0x010, 0x020 for texture coordinates 1-3
constexpr uint32_t kColor0 = 0x040;
constexpr uint32_t kTangent = 0x080;
constexpr uint32_t kBinormal = 0x100;
constexpr uint32_t kBlend = 0x200;
constexpr uint32_t kColor1 = 0x400;
} // namespace ShaderInput

// The input flags of a compiled vertex shader from its reflected input signature; 0 (logged) when
// the bytecode cannot be reflected.
uint32_t ReflectVertexInputFlags(const void* bytecode, uint64_t size);

class ShaderTable {
public:
    ShaderTable(const ShaderTable&) = delete;
    ShaderTable& operator=(const ShaderTable&) = delete;
    virtual ~ShaderTable();

    // The package of the table's built-in shaders (an EMB image with a name table, copied); kept
    // across ClearTable so that every LoadBuiltIn reads it again.
    void SetBuiltInPackage(const uint8_t* data, size_t size);
    // Whether the image is a shader package with names whose offsets and names lie inside it.
    static bool CheckPackage(const uint8_t* data, size_t size);
    bool HasBuiltInPackage() const { return !m_builtInPackage.empty(); }
    // Reserves room for the built-ins and adds every shader of the built-in package in order (the
    // vertex table stops at its first failure, the pixel table tries them all); the built-in count
    // becomes the table count. Without a package it adds nothing. 0, or the first error.
    int32_t LoadBuiltIn();
    // Empties the table, reserves its initial capacity and takes what it holds from now on as the
    // built-in set (built-in count = count). For a start without built-in shaders.
    void Initialize();
    // Releases every entry's shader object and deletes the entries and the package copies; count 0,
    // built-in count -1.
    void ClearTable();

    // Creates the stage's shader object from the bytecode (not copied: the caller keeps it alive)
    // and appends it under `name` up to its first "." (at most 31 characters). 0; -4 for a null
    // bytecode or name; the creation error otherwise (nothing is added).
    virtual int32_t AddShader(const void* bytecode, uint64_t size, const char* name) = 0;
    // Adds every shader of an EMB package (copied and kept for the table's life) in entry order,
    // names from the package's name table. -1 (logged, nothing added) when the magic is not "#EMB"
    // or any offset or size lies outside the data; else the first error (-1 for an entry whose name
    // lies outside the data), or 0.
    int32_t AddFromPackage(const uint8_t* data, size_t size);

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
    size_t GetPackageCount() const { return m_packages.size(); }

protected:
    ShaderTable(uint32_t initialCapacity, uint32_t builtInCapacity, bool stopAtFirstBuiltInFailure)
        : m_initialCapacity(initialCapacity), m_builtInCapacity(builtInCapacity),
          m_stopAtFirstBuiltInFailure(stopAtFirstBuiltInFailure) {}

private:
    int32_t AddPackageEntries(const uint8_t* data, size_t size, bool stopAtFailure);
    void Reserve(size_t more);

    std::vector<std::unique_ptr<ShaderEntry>> m_entries;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> m_packages; // copies the shaders point into
    std::vector<uint8_t> m_builtInPackage;
    int32_t m_builtInCount = -1;
    uint32_t m_initialCapacity;
    uint32_t m_builtInCapacity;
    bool m_stopAtFirstBuiltInFailure;
};

class VertexShaderTable final : public ShaderTable {
public:
    static constexpr uint32_t kInitialCapacity = 25;
    static constexpr uint32_t kBuiltInCapacity = 220;
    static VertexShaderTable& GetInstance();

    VertexShaderTable() : ShaderTable(kInitialCapacity, kBuiltInCapacity, true) {}
    // Also records the shader's input flags from reflection.
    int32_t AddShader(const void* bytecode, uint64_t size, const char* name) override;
    int32_t AddVertexShader(const void* bytecode, uint64_t size, const char* name) {
        return AddShader(bytecode, size, name);
    }
};

class PixelShaderTable final : public ShaderTable {
public:
    static constexpr uint32_t kInitialCapacity = 36;
    static constexpr uint32_t kBuiltInCapacity = 309;
    static PixelShaderTable& GetInstance();

    PixelShaderTable() : ShaderTable(kInitialCapacity, kBuiltInCapacity, false) {}
    int32_t AddShader(const void* bytecode, uint64_t size, const char* name) override;
    int32_t AddPixelShader(const void* bytecode, uint64_t size, const char* name) {
        return AddShader(bytecode, size, name);
    }
};

} // namespace Vantor
