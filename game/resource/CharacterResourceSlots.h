#pragma once
// Character resource slots and the character model set service: which character is loaded in which
// of the 64 slots, which slots are reserved, the slot's sprite resources and the avatar part set and
// champion belt requested for it. The game root creates and deletes both. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class CharacterAura;
class CharacterRig;
class HeroSwitchModel;
class LayoutFileResource;
class LipSync;

class CharacterResourceSlots {
public:
    static constexpr int32_t kSlotCount = 64;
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

    // The first slot from start (0..63) whose reserved flag is clear, or -1. With reserve the found
    // slot is marked reserved, except slot 0 (callers that may get slot 0 mark it themselves).
    int32_t FindFree(int32_t start, bool reserve);
    // The first free slot from 20 upward, marked reserved; -1 when none is free or it lies above 58.
    int32_t FindFreeHigh();
    // Marks a free slot reserved; false for a reserved slot or one outside 0..63.
    bool TryReserve(int32_t slot);
    bool IsReserved(int32_t slot) const;
    // Frees the slot: reserved flag, character code, avatar parts and sprite resources cleared.
    void Release(int32_t slot);

    // The avatar part set (head parts) and champion belt loaded into a slot: the arguments of the
    // last load (0 when none). SetupHeadParts answers 1 when the slot exists.
    struct AvatarParts {
        int32_t headPartsA = 0;
        int32_t headPartsB = 0;
        int32_t beltA = 0;
        int32_t beltB = 0;
        int32_t beltC = 0;
        bool hasHeadParts = false;
        bool hasBelt = false;
    };
    int32_t SetupHeadParts(int32_t slot, int32_t a, int32_t b);
    void SetupChampionBelt(int32_t slot, int32_t a, int32_t b, int32_t c);
    // Null outside 0..63.
    const AvatarParts* GetAvatarParts(int32_t slot) const;

    // Puts the character code into a slot (0..kSlotCount-1); false for another slot.
    bool Assign(int32_t slot, int32_t characterCode);
    void Clear(int32_t slot);
    // The code in the slot, -1 when empty or outside the slots.
    int32_t CodeOf(int32_t slot) const;

    // The slot's aura, lip-sync animator, hero-switch state and rig (its model and animator): null
    // for an index outside 0..63 or a slot without one. Their owners put them in with the Set forms.
    CharacterAura* GetAura(int32_t index) const;
    LipSync* GetLipSync(int32_t index) const;
    HeroSwitchModel* GetHeroSwitch(int32_t index) const;
    CharacterRig* GetModel(int32_t index) const;
    CharacterRig* GetAnimationPlayer(int32_t index) const { return GetModel(index); }
    void SetAura(int32_t index, std::shared_ptr<CharacterAura> aura);
    void SetLipSync(int32_t index, std::shared_ptr<LipSync> lipSync);
    void SetHeroSwitch(int32_t index, std::shared_ptr<HeroSwitchModel> heroSwitch);
    void SetModel(int32_t index, std::shared_ptr<CharacterRig> rig);

    // The sprite layout object of slot 0..63, or null for another slot or a slot without one.
    const LayoutFileResource* GetSpriteLayout(int32_t slot) const;
    // Sprite resources of slot 0..63 (null for another slot).
    SpriteSlot* GetSpriteSlot(int32_t slot);
    const SpriteSlot* GetSpriteSlot(int32_t slot) const;

private:
    int32_t m_codes[kSlotCount];
    int32_t m_reserved[kSlotCount] = {};
    AvatarParts m_avatarParts[kSlotCount];
    SpriteSlot m_spriteSlots[kSpriteSlotCount];
    struct CharacterObjects {
        std::shared_ptr<CharacterAura> aura;
        std::shared_ptr<LipSync> lipSync;
        std::shared_ptr<HeroSwitchModel> heroSwitch;
        std::shared_ptr<CharacterRig> rig;
    };
    CharacterObjects m_objects[kSlotCount];
    const CharacterObjects* ObjectsOf(int32_t index) const;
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
