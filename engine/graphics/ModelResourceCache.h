#pragma once
// The model resource cache: the model data of every model image in use, shared by the instances of
// that image and reference counted. Process-wide; Acquire and Release take the cache's lock and
// may be called from any thread.

#include "engine/core/RecursiveLock.h"

#include <cstdint>

namespace Vantor {

class ModelData;

class ModelResourceCache {
public:
    static ModelResourceCache& GetInstance();

    ModelResourceCache() = default;
    ModelResourceCache(const ModelResourceCache&) = delete;
    ModelResourceCache& operator=(const ModelResourceCache&) = delete;

    // The data built from this image (the same address), with its count raised; otherwise data
    // built anew on the engine heap (count 1) and appended. Null for a null image, an image the
    // model data refuses, or when memory runs out.
    ModelData* Acquire(const uint8_t* image, uint64_t imageBytes);
    // Lowers the count; at 0 the data leaves the cache and its memory is freed. Null does nothing.
    void Release(ModelData* data);

    int32_t GetCount() const;
    // Whether the data is in the cache.
    bool Contains(const ModelData* data) const;

private:
    mutable RecursiveLock m_lock;
    ModelData* m_first = nullptr;
    ModelData* m_last = nullptr;
    int32_t m_count = 0;
};

} // namespace Vantor
