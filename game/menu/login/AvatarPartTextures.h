#pragma once
// The avatar part texture service: the textures of avatar parts by part id, counted. Created and
// deleted by the game root. Main thread only.

#include <cstdint>
#include <map>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class AvatarPartTextures {
public:
    static constexpr int32_t kSlotCount = 64;

    // One avatar part texture slot: its loaded layout data and texture set (null until loaded).
    struct Slot {
        const uint8_t* layoutData = nullptr;
        Vantor::TexturePack* textures = nullptr;
    };

    AvatarPartTextures();
    ~AvatarPartTextures();
    AvatarPartTextures(const AvatarPartTextures&) = delete;
    AvatarPartTextures& operator=(const AvatarPartTextures&) = delete;

    static AvatarPartTextures* GetInstance();

    void Acquire(int32_t partId) { ++m_parts[partId]; }
    // Drops one reference; forgotten at 0; unknown parts are ignored.
    void Release(int32_t partId);
    int32_t ReferenceCount(int32_t partId) const;

    // Slot 0..63, or null for another index.
    Slot* GetSlot(int32_t index) { return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr; }
    const Slot* GetSlot(int32_t index) const { return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr; }

private:
    Slot m_slots[kSlotCount];
    std::map<int32_t, int32_t> m_parts;
};

} // namespace Vantor::Velk
