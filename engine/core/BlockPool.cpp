#include "engine/core/BlockPool.h"

#include "engine/core/Heap.h"

#include <limits>

namespace Vantor {

uint64_t BlockPoolLayout::GetStride() const {
    const uint64_t align = alignment == 0 ? 1 : alignment;
    if (elementSize > std::numeric_limits<uint64_t>::max() - (align - 1)) {
        return 0;
    }
    const uint64_t raised = (elementSize + align - 1) & ~(align - 1);
    return raised < 8 ? 8 : raised;
}

int32_t BlockPoolStorage::Reserve(const BlockPoolLayout& layout) {
    if (external != 0) {
        return 1;
    }
    const uint64_t stride = layout.GetStride();
    if (stride == 0 ||
        (layout.elementCount != 0 && stride > std::numeric_limits<uint64_t>::max() / layout.elementCount)) {
        size = 0;
        storage = nullptr;
        return 0;
    }
    size = stride * layout.elementCount;
    storage = Allocate(size, layout.alignment == 0 ? 1 : layout.alignment, 0, -1, 0);
    if (storage == nullptr) {
        size = 0;
        return 0;
    }
    return 1;
}

void BlockPoolStorage::Release() {
    if (external == 0) {
        Free(storage);
    }
    storage = nullptr;
    size = 0;
}

BlockPool& BlockPool::Setup(const BlockPoolLayout& poolLayout, const BlockPoolStorage& poolStorage) {
    stride = poolLayout.GetStride();
    capacity = poolLayout.elementCount;
    storage = poolStorage;
    counter = 0;
    second = 0;
    layout = poolLayout;
    storage.Reserve(layout);
    firstFree = static_cast<uint8_t*>(storage.storage);
    return *this;
}

} // namespace Vantor
