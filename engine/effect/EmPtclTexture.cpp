#include "engine/effect/EmPtclTexture.h"

#include "engine/core/Heap.h"
#include "engine/effect/EmPtclMotionUtil.h"
#include "engine/graphics/MaterialSet.h"

namespace Vantor::Kestra {

void EmPtclTexture::Initialize(const uint8_t* entry, int32_t position, MaterialSet* materials, int32_t index) {
    (void)position;
    if (entry == nullptr) {
        PtclAssert(PtclSource::kTexture, 784);
        return;
    }
    if (created != 0) {
        PtclAssert(PtclSource::kTexture, 787);
        return;
    }
    if (materials != nullptr && index >= 0 && index < materials->GetSlotCount()) {
        material = materials->GetSlot(index);
        materialIndex = static_cast<int16_t>(index);
    }
    created = 1;
}

void EmPtclTextureAnim::Initialize(const uint8_t* entryRecord, EmPtclRandomSource& random) {
    (void)random;
    if (entryRecord == nullptr) {
        PtclAssert(PtclSource::kTexture, 92);
        return;
    }
    entry = entryRecord;
}

bool EmPtclTextureTable::Setup(int32_t capacity) {
    Free();
    if (capacity <= 0) {
        return true;
    }
    m_objects =
        static_cast<EmPtclTexture**>(Allocate(sizeof(EmPtclTexture*) * static_cast<uint64_t>(capacity), 16, 0, -1, 0));
    if (m_objects == nullptr) {
        PtclAssert(PtclSource::kTexture, 932);
    }
    m_free = static_cast<int32_t*>(Allocate(sizeof(int32_t) * static_cast<uint64_t>(capacity), 16, 0, -1, 0));
    if (m_free == nullptr) {
        PtclAssert(PtclSource::kTexture, 933);
    }
    if (m_objects == nullptr || m_free == nullptr) {
        Free();
        return false;
    }
    m_capacity = capacity;
    Reset();
    return true;
}

void EmPtclTextureTable::Free() {
    Vantor::Free(m_objects);
    Vantor::Free(m_free);
    m_objects = nullptr;
    m_free = nullptr;
    m_capacity = 0;
    m_used = 0;
}

int32_t EmPtclTextureTable::Add(EmPtclTexture* texture) {
    if (!HasArrays() || m_used >= m_capacity) {
        PtclAssert(PtclSource::kTexture, 960);
        return -1;
    }
    const int32_t slot = m_free[m_used];
    if (slot == -1) {
        PtclAssert(PtclSource::kTexture, 963);
        return -1;
    }
    m_free[m_used] = -1;
    ++m_used;
    m_objects[slot] = texture;
    return slot;
}

int32_t EmPtclTextureTable::Remove(int32_t slot) {
    if (slot >= m_capacity) {
        PtclAssert(PtclSource::kTexture, 972);
        return 0;
    }
    if (slot < 0) {
        PtclAssert(PtclSource::kTexture, 973);
        return 0;
    }
    m_objects[slot] = nullptr;
    --m_used;
    if (m_used < 0) {
        PtclAssert(PtclSource::kTexture, 979);
        m_used = 0;
        return 0;
    }
    if (m_free[m_used] != -1) {
        PtclAssert(PtclSource::kTexture, 977);
    }
    m_free[m_used] = slot;
    return 1;
}

EmPtclTexture* EmPtclTextureTable::Get(int32_t slot) const {
    if (slot < 0 || slot >= m_capacity) {
        PtclAssert(PtclSource::kTexture, 953);
        return nullptr;
    }
    if (!HasArrays()) {
        PtclAssert(PtclSource::kTexture, 954);
        return nullptr;
    }
    return m_objects[slot];
}

void EmPtclTextureTable::Reset() {
    if (m_objects == nullptr) {
        PtclAssert(PtclSource::kTexture, 985);
        return;
    }
    if (m_free == nullptr) {
        PtclAssert(PtclSource::kTexture, 986);
        return;
    }
    for (int32_t i = 0; i < m_capacity; ++i) {
        m_objects[i] = nullptr;
        m_free[i] = i;
    }
    m_used = 0;
}

} // namespace Vantor::Kestra
