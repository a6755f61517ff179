#pragma once
// A material binding: the material set a part set draws with, whether the binding owns a
// reference on it, and a colour table with one entry per material of the set, whose masked
// vectors replace the draw context's eight material colours while that material draws. Used by the
// thread that owns the part set.

#include "engine/graphics/PoseBuffer.h"

#include <cstdint>
#include <vector>

namespace Vantor {

class MaterialSet;

class MaterialBinding {
public:
    // A binding of the set (or of none), owning no reference, with one cleared colour entry per
    // slot of the set; null when memory runs out.
    static MaterialBinding* Create(MaterialSet* set);
    // Releases the set when the binding owns it, then frees the binding (null does nothing).
    static void Destroy(MaterialBinding* binding);

    // The colour entry of a material index, or null outside the table.
    PoseMaterialRecord* GetColours(int32_t materialIndex);

    MaterialSet* set = nullptr;
    int32_t owned = 0; // 1: the binding holds one reference on the set
    std::vector<PoseMaterialRecord> colours;
};

} // namespace Vantor
