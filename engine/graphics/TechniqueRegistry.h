#pragma once
// The shader technique registry: named pairs of a vertex shader and a pixel shader of the shader
// tables, with the parameter masks the material code reads. Techniques are added from one-line
// definitions ("name vertex-shader pixel-shader [/MtxP|/GblP|/VsP|/PsP names ...]") and looked up
// by name from the end, so a later technique with the name of an earlier one wins lookups while
// indices stay stable. Used from the main thread only; no lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Vantor {

struct ShaderEntry;

namespace Kestra {
class EmDrawContext;
} // namespace Kestra

struct Technique {
    static constexpr uint32_t kNameLength = 32; // at most 31 characters kept

    virtual ~Technique() = default;

    // Writes SetVertexShader with the vertex entry's shader object, then SetPixelShader with the
    // pixel entry's, each only when the object exists (the packets take their references).
    void Bind(Kestra::EmDrawContext& context) const;

    char name[kNameLength] = {};
    int32_t id = -1; // the registry count when it was added
    int32_t vertexShaderIndex = -1;
    int32_t pixelShaderIndex = -1;
    const ShaderEntry* vertexShader = nullptr; // entries of the shader tables (not owned)
    const ShaderEntry* pixelShader = nullptr;
    // Matrix, global, vertex material (rows 0-31, 32-36) and pixel material (two words) masks.
    uint32_t masks[6] = {};
};

class TechniqueRegistry {
public:
    static constexpr size_t kInitialCapacity = 69;
    static constexpr size_t kBuiltInCapacity = 429;
    static constexpr size_t kMaxLineLength = 511;
    static constexpr int32_t kBadName = -3;
    static constexpr int32_t kBadParameter = -4;
    static constexpr int32_t kBadTable = -1;
    // Appended after the built-in table: the technique named ">".
    static constexpr const char* kClosingLine = "> Color_VS\tColor_PS\t/MtxP WVP";

    static TechniqueRegistry& GetInstance();

    TechniqueRegistry();
    virtual ~TechniqueRegistry() = default;
    TechniqueRegistry(const TechniqueRegistry&) = delete;
    TechniqueRegistry& operator=(const TechniqueRegistry&) = delete;

    // The image of the built-in technique table (the technique-table file format, copied); kept
    // across ClearTechniques so that every LoadBuiltIn reads it again.
    void SetBuiltInTable(const uint8_t* data, size_t size);
    // Whether the image is a technique table whose row offsets and rows lie inside it.
    static bool CheckTable(const uint8_t* data, size_t size);
    bool HasBuiltInTable() const { return !m_builtInTable.empty(); }
    // Reserves room for the built-ins, adds every line of the built-in table and then the ">" line,
    // ignoring failing lines, and makes the count the built-in count.
    void LoadBuiltIn();
    // Empties the registry, reserves room for the built-in techniques and takes what it holds from
    // now on as the built-in set (built-in count = count).
    void Initialize();
    // Deletes every technique; count 0, built-in count -1.
    void ClearTechniques();

    // Parses one definition line (at most 511 characters are read) against the shader tables and
    // the parameter-name tables and appends the technique. 0; kBadName for a null line or a
    // missing or unknown name or shader; kBadParameter for an unknown parameter, a parameter before
    // any list marker, or a trailing marker. A failing line adds nothing.
    int32_t AddTechnique(const char* line);
    // Adds each row of a technique-table image (row count at byte 12, row-offset table at byte 16,
    // rows zero-terminated) in row order. Stops at and returns the first failing row's error; a
    // table, offset or row outside the image is kBadTable (logged). 0 when all were added.
    int32_t AddFromTable(const uint8_t* data, size_t size);
    // Index of the last technique with that name, compared case-insensitively; -1 when absent
    // (logged once per name: whatever draws with it binds no shaders).
    int32_t Find(const char* name) const;
    // Binds technique `index`; an index outside the registry (-1 from Find included) writes nothing.
    void Bind(Kestra::EmDrawContext& context, int32_t index) const;
    // Technique i, or null when i is out of range.
    const Technique* GetTechnique(int32_t index) const;
    // The technique drawn where a mesh has no usable material (0 unless set).
    int32_t GetDefaultIndex() const { return m_defaultIndex; }
    void SetDefaultIndex(int32_t index) { m_defaultIndex = index; }

    int32_t GetCount() const { return static_cast<int32_t>(m_techniques.size()); }
    int32_t GetBuiltInCount() const { return m_builtInCount; }
    size_t GetCapacity() const { return m_techniques.capacity(); }

private:
    int32_t AddRows(const uint8_t* data, size_t size, bool stopAtFailure);

    std::vector<std::unique_ptr<Technique>> m_techniques;
    std::vector<uint8_t> m_builtInTable;
    mutable std::set<std::string> m_missingLogged; // names a failed Find has logged
    int32_t m_builtInCount = -1;
    int32_t m_defaultIndex = 0;
};

} // namespace Vantor
