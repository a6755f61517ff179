#pragma once
// The default material list: what model drawing applies to a mesh drawn without an external
// material set — the entry the draw context selects. Its entries are the materials of the default
// material set (one per technique). Used by the drawing thread.

#include <cstdint>

namespace Vantor {

class Material;

class DefaultMaterialList {
public:
    static DefaultMaterialList& GetInstance();

    // Entry i: material i of the default material set, or null when there is no such material.
    Material* Get(int32_t index) const;
    int32_t GetCount() const;
};

} // namespace Vantor
