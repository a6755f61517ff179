#pragma once
// A fixed array of layout animation slots, allocated once by its owner and freed with it (each slot
// releases its animation). Main thread only.

#include "game/resource/layout/LayoutAnimSlot.h"

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class AnimSlotArray {
public:
    // Replaces the array by `count` empty slots (none for 0 or less).
    void Allocate(int32_t count) {
        m_slots.reset(count > 0 ? new LayoutAnimSlot[static_cast<size_t>(count)] : nullptr);
        m_count = count > 0 ? count : 0;
    }
    void Free() {
        m_slots.reset();
        m_count = 0;
    }
    int32_t Count() const { return m_count; }
    LayoutAnimSlot& operator[](int32_t index) { return m_slots[static_cast<size_t>(index)]; }
    const LayoutAnimSlot& operator[](int32_t index) const { return m_slots[static_cast<size_t>(index)]; }

private:
    std::unique_ptr<LayoutAnimSlot[]> m_slots;
    int32_t m_count = 0;
};

} // namespace Vantor::Velk
