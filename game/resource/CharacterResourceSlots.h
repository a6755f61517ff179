#pragma once
// Character resource slots and the character model set service: which character model is loaded in
// which slot. The game root creates and deletes both. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class LayoutFileResource;

class CharacterResourceSlots {
public:
    static constexpr int32_t kSlotCount = 8;
    // Slots of per-character sprite resources.
    static constexpr int32_t kSpriteSlotCount = 64;

    struct SpriteSlot {
        const LayoutFileResource* spriteLayout = nullptr; // not owned
        Vantor::TexturePack* spriteTextures = nullptr;
        Vantor::TexturePack* techniqueTextures = nullptr;
    };

    CharacterResourceSlots();
    ~CharacterResourceSlots();
    CharacterResourceSlots(const CharacterResourceSlots&) = delete;
    CharacterResourceSlots& operator=(const CharacterResourceSlots&) = delete;

    static CharacterResourceSlots* GetInstance();

    // Puts the character code into a slot (0..kSlotCount-1); false for another slot.
    bool Assign(int32_t slot, int32_t characterCode);
    void Clear(int32_t slot);
    // The code in the slot, -1 when empty or outside the slots.
    int32_t CodeOf(int32_t slot) const;

    // The sprite layout object of slot 0..63, or null for another slot or a slot without one.
    const LayoutFileResource* GetSpriteLayout(int32_t slot) const;
    // Sprite resources of slot 0..63 (null for another slot).
    SpriteSlot* GetSpriteSlot(int32_t slot);
    const SpriteSlot* GetSpriteSlot(int32_t slot) const;

private:
    int32_t m_codes[kSlotCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    SpriteSlot m_spriteSlots[kSpriteSlotCount];
};

class CharacterModelSetService {
public:
    CharacterModelSetService();
    ~CharacterModelSetService();
    CharacterModelSetService(const CharacterModelSetService&) = delete;
    CharacterModelSetService& operator=(const CharacterModelSetService&) = delete;

    static CharacterModelSetService* GetInstance();

    // Adds a reference to the model set of a character code; Release drops one (forgotten at 0).
    void Acquire(int32_t characterCode);
    void Release(int32_t characterCode);
    int32_t ReferenceCount(int32_t characterCode) const;

private:
    std::map<int32_t, int32_t> m_sets;
};

} // namespace Vantor::Velk
