#pragma once
// Material sets: the materials of one model image, in order, found by name or index, shared through
// a reference count on their body. The default material set holds one slot per shader technique,
// slot i standing for technique i under the technique's own name; draws without a material of their
// own fall back to it. Loading, clearing and building run on the thread that owns the set; the
// count is changed atomically.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class TechniqueRegistry;

// One material of a set: its name (what meshes look for) and the technique it draws with.
struct MaterialSlot {
    static constexpr uint32_t kNameLength = 32; // at most 31 characters kept

    char name[kNameLength] = {};
    int32_t techniqueIndex = -1;
};

// The shared part of a set.
struct MaterialSetBody {
    std::atomic<int32_t> referenceCount{1};
    std::vector<std::unique_ptr<MaterialSlot>> slots;
};

class MaterialSet {
public:
    static constexpr size_t kDefaultReserve = 512;

    // A set with a new body (count 1, no slots); null when memory runs out.
    static MaterialSet* Create();
    // Drops one reference; the last one destroys the set. Null, or a set whose count is already 0
    // or below, is ignored.
    static void Release(MaterialSet* set);

    // The default set, created empty when there is none (null when memory runs out).
    static MaterialSet* GetDefault();
    // The default set when one exists, else null (creates nothing).
    static MaterialSet* PeekDefault();
    // Releases every material of the default set, then destroys the set; the next GetDefault makes
    // a new one.
    static void DestroyDefault();
    // Rebuilds the default set from the registry: one slot per technique in registry order. 0, or -3
    // when there is no default set.
    static int32_t BuildDefault(const TechniqueRegistry& registry);

    ~MaterialSet();
    MaterialSet(const MaterialSet&) = delete;
    MaterialSet& operator=(const MaterialSet&) = delete;

    // Deletes every slot; the set is empty.
    void ClearMaterials();
    // Appends a slot; returns its index.
    int32_t AddSlot(const char* name, int32_t techniqueIndex);
    // Index of the first slot with that name (case-sensitive), or -1.
    int32_t FindSlot(const char* name) const;
    const MaterialSlot* GetSlot(int32_t index) const;
    int32_t GetSlotCount() const { return m_body != nullptr ? static_cast<int32_t>(m_body->slots.size()) : 0; }
    MaterialSetBody* GetBody() const { return m_body.get(); }
    // Takes one more reference on the body.
    void AddRef() { m_body->referenceCount.fetch_add(1, std::memory_order_acq_rel); }

private:
    MaterialSet();

    std::unique_ptr<MaterialSetBody> m_body;
};

} // namespace Vantor
