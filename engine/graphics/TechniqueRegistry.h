#pragma once
// The shader technique registry: named pairs of a vertex shader and a pixel shader of the shader
// tables, with the parameter masks the material code reads. Techniques are added from one-line
// definitions ("name vertex-shader pixel-shader [parameter groups]") and looked up by name from the
// end, so a later technique with the name of an earlier one wins lookups while indices stay stable.
// Used from the main thread only; no lock.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

struct ShaderEntry;

struct Technique {
    static constexpr uint32_t kNameLength = 32; // at most 31 characters kept

    char name[kNameLength] = {};
    int32_t id = -1; // the registry count when it was added
    int32_t vertexShaderIndex = -1;
    int32_t pixelShaderIndex = -1;
    const ShaderEntry* vertexShader = nullptr; // entries of the shader tables (not owned)
    const ShaderEntry* pixelShader = nullptr;
    // Matrix, global, vertex material (two words) and pixel material (two words) parameter masks.
    uint32_t masks[6] = {};
};

class TechniqueRegistry {
public:
    static constexpr size_t kInitialCapacity = 69;
    static constexpr size_t kBuiltInCapacity = 429;
    static constexpr size_t kMaxLineLength = 511;
    static constexpr int32_t kBadName = -3;
    static constexpr int32_t kBadParameter = -4;

    static TechniqueRegistry& GetInstance();

    TechniqueRegistry();
    TechniqueRegistry(const TechniqueRegistry&) = delete;
    TechniqueRegistry& operator=(const TechniqueRegistry&) = delete;

    // Empties the registry, reserves room for the built-in techniques and takes what it holds from
    // now on as the built-in set (built-in count = count).
    void Initialize();
    // Deletes every technique; count 0, built-in count -1.
    void ClearTechniques();

    // Parses one definition line (at most 511 characters are read) against the shader tables and
    // appends the technique. 0; kBadName for a null line or a missing or unknown name or shader;
    // kBadParameter for a parameter group, none of whose names this registry knows yet. A failing
    // line adds nothing.
    int32_t AddTechnique(const char* line);
    // Index of the last technique with that name, compared case-insensitively; -1 when absent.
    int32_t Find(const char* name) const;
    // Technique i, or null when i is out of range.
    const Technique* GetTechnique(int32_t index) const;

    int32_t GetCount() const { return static_cast<int32_t>(m_techniques.size()); }
    int32_t GetBuiltInCount() const { return m_builtInCount; }
    size_t GetCapacity() const { return m_techniques.capacity(); }

private:
    std::vector<std::unique_ptr<Technique>> m_techniques;
    int32_t m_builtInCount = -1;
};

} // namespace Vantor
