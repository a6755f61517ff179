#pragma once
// The built-in material list: shared objects the model drawing emits by index. Each entry holds one
// reference on its object. Initialised and released by the engine layer; used from the main thread.

#include <cstdint>
#include <vector>

namespace Vantor {

class GpuObject;

class MaterialList {
public:
    static MaterialList& GetInstance();

    MaterialList() = default;
    ~MaterialList();
    MaterialList(const MaterialList&) = delete;
    MaterialList& operator=(const MaterialList&) = delete;

    // Drops whatever the list held and marks it initialised (empty).
    void Initialize();
    // Drops the reference of every entry; the list is empty and not initialised.
    void Release();
    bool IsInitialized() const { return m_initialized; }

    // Appends an entry; its reference passes to the list. Returns its index, or -1 for null.
    int32_t Add(GpuObject* object);
    // Entry i (no reference taken), or null when i is out of range.
    GpuObject* Get(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }

private:
    std::vector<GpuObject*> m_entries;
    bool m_initialized = false;
};

} // namespace Vantor
