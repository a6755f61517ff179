#pragma once
// One material of a material set as meshes see it: the materials added to it and the current one
// (the last added). Meshes and draws use the current material; its name is the name meshes look
// for. A slot belongs to its set and to the thread that owns the set.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class Material;
class TechniqueRegistry;

class MaterialSlot {
public:
    // An empty slot, or null when memory runs out.
    static std::unique_ptr<MaterialSlot> Create();

    MaterialSlot();
    ~MaterialSlot();
    MaterialSlot(const MaterialSlot&) = delete;
    MaterialSlot& operator=(const MaterialSlot&) = delete;

    // A new material named `name` on `technique`: 0, or -3 when the technique is unknown (nothing
    // added). The new material takes over the current one's inherited value and becomes current.
    int32_t AddByName(const char* name, const char* technique, int32_t index);
    int32_t AddByName(const char* name, const char* technique, int32_t index, const TechniqueRegistry& registry);
    // A new material from a material-set record (checked by MaterialSet::Load) and the image's
    // shader-variant table (or null): 0, or -3 when even the fallback technique is unknown. A slot
    // that already has a current material keeps it: 0, nothing added.
    int32_t AddFromRecord(const uint8_t* record, const uint8_t* variantTable, int32_t index,
                          const TechniqueRegistry& registry);
    // Appends a material made by the caller and makes it current; null is ignored.
    void Add(std::unique_ptr<Material> material);
    // Deletes every material; no current material.
    void Clear();

    Material* GetCurrent() const { return m_current; }
    int32_t GetCount() const { return static_cast<int32_t>(m_materials.size()); }

private:
    Material* m_current = nullptr;
    std::vector<std::unique_ptr<Material>> m_materials;
};

} // namespace Vantor
