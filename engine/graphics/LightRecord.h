#pragma once
// Light records for scene forms: a fixed pool of 32 records, taken and returned, with the taken
// ones kept in an active list in the order they were taken. Not thread-safe: a pool belongs to the
// scene form that owns it.

#include "engine/core/Heap.h"

#include <cstdint>

namespace Vantor {

// One light (128 bytes).
struct LightRecord {
    float point[4];
    float direction[4];
    float colour[4];
    uint8_t reserved0[20];
    uint32_t attribute0;
    int32_t id;
    uint32_t attribute1;
    float factor;
    uint8_t reserved1[28];
    LightRecord* previous; // active list
    LightRecord* next;

    // point (0, 0, 0, 1), direction (0, -1, 0, 0), colour (1, 1, 1, 1), id -1, factor 1, the rest 0.
    void ResetToDefaults();
};
static_assert(sizeof(LightRecord) == 128);

class LightPool : public HeapObject {
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr uint64_t kBlockBytes = kCapacity * sizeof(LightRecord) + kCapacity * sizeof(LightRecord*);

    // Allocates the block and resets every record; when the block cannot be allocated the pool
    // has no record to give.
    LightPool();
    virtual ~LightPool();
    LightPool(const LightPool&) = delete;
    LightPool& operator=(const LightPool&) = delete;

    // The next free record, linked at the end of the active list; null when all 32 are taken (the
    // pool is left unchanged).
    LightRecord* Take();
    // Unlinks a taken record, resets it and makes it the next one to take. Records of other pools
    // and calls on an empty pool are ignored.
    void Return(LightRecord* record);

    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetInUse() const { return m_inUse; }
    LightRecord* GetFirstActive() const { return m_first; }
    LightRecord* GetLastActive() const { return m_last; }
    LightRecord* GetRecord(uint32_t index) const { return m_records != nullptr ? &m_records[index] : nullptr; }

private:
    uint32_t m_capacity = kCapacity;
    uint32_t m_inUse = 0;
    uint32_t m_value = 4;
    void* m_block = nullptr;          // records then the pointer table (engine heap, owned)
    LightRecord* m_records = nullptr; // kCapacity records
    LightRecord** m_free = nullptr;   // kCapacity pointers; [m_inUse, kCapacity) are free records
    LightRecord* m_first = nullptr;
    LightRecord* m_last = nullptr;
};

} // namespace Vantor
