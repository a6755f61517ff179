#include "game/resource/CharacterResourceSlots.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/model/CharacterAura.h"
#include "game/resource/model/CharacterRig.h"
#include "game/resource/model/HeroSwitchModel.h"
#include "game/resource/model/LipSync.h"

namespace Vantor::Velk {

CharacterResourceSlots::CharacterResourceSlots() {
    for (int32_t& code : m_codes) {
        code = -1;
    }
    InstanceSlot<CharacterResourceSlots>::SetInstance(this);
}

int32_t CharacterResourceSlots::FindFree(int32_t start, bool reserve) {
    for (int32_t slot = start < 0 ? 0 : start; slot < kSlotCount; ++slot) {
        if (m_reserved[slot] == 0) {
            if (reserve && slot > 0) {
                m_reserved[slot] = 1;
            }
            return slot;
        }
    }
    return -1;
}

int32_t CharacterResourceSlots::FindFreeHigh() {
    const int32_t slot = FindFree(20, false);
    if (slot < 0 || slot > 58) {
        return -1;
    }
    m_reserved[slot] = 1;
    return slot;
}

bool CharacterResourceSlots::TryReserve(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount || m_reserved[slot] != 0) {
        return false;
    }
    m_reserved[slot] = 1;
    return true;
}

bool CharacterResourceSlots::IsReserved(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount && m_reserved[slot] != 0;
}

void CharacterResourceSlots::Release(int32_t slot) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    m_reserved[slot] = 0;
    m_codes[slot] = -1;
    m_avatarParts[slot] = AvatarParts();
    m_spriteSlots[slot] = SpriteSlot();
}

int32_t CharacterResourceSlots::SetupHeadParts(int32_t slot, int32_t a, int32_t b) {
    if (slot < 0 || slot >= kSlotCount) {
        return 0;
    }
    m_avatarParts[slot].headPartsA = a;
    m_avatarParts[slot].headPartsB = b;
    m_avatarParts[slot].hasHeadParts = true;
    return 1;
}

void CharacterResourceSlots::SetupChampionBelt(int32_t slot, int32_t a, int32_t b, int32_t c) {
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    m_avatarParts[slot].beltA = a;
    m_avatarParts[slot].beltB = b;
    m_avatarParts[slot].beltC = c;
    m_avatarParts[slot].hasBelt = true;
}

const CharacterResourceSlots::AvatarParts* CharacterResourceSlots::GetAvatarParts(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? &m_avatarParts[slot] : nullptr;
}

CharacterResourceSlots::~CharacterResourceSlots() {
    InstanceSlot<CharacterResourceSlots>::ClearInstance(this);
}

CharacterResourceSlots* CharacterResourceSlots::GetInstance() {
    return InstanceSlot<CharacterResourceSlots>::GetInstance();
}

const CharacterResourceSlots::CharacterObjects* CharacterResourceSlots::ObjectsOf(int32_t index) const {
    return index >= 0 && index < kSlotCount ? &m_objects[index] : nullptr;
}

CharacterAura* CharacterResourceSlots::GetAura(int32_t index) const {
    const CharacterObjects* objects = ObjectsOf(index);
    return objects != nullptr ? objects->aura.get() : nullptr;
}

LipSync* CharacterResourceSlots::GetLipSync(int32_t index) const {
    const CharacterObjects* objects = ObjectsOf(index);
    return objects != nullptr ? objects->lipSync.get() : nullptr;
}

HeroSwitchModel* CharacterResourceSlots::GetHeroSwitch(int32_t index) const {
    const CharacterObjects* objects = ObjectsOf(index);
    return objects != nullptr ? objects->heroSwitch.get() : nullptr;
}

CharacterRig* CharacterResourceSlots::GetModel(int32_t index) const {
    const CharacterObjects* objects = ObjectsOf(index);
    return objects != nullptr ? objects->rig.get() : nullptr;
}

void CharacterResourceSlots::SetAura(int32_t index, std::shared_ptr<CharacterAura> aura) {
    if (index >= 0 && index < kSlotCount) {
        m_objects[index].aura = std::move(aura);
    }
}

void CharacterResourceSlots::SetLipSync(int32_t index, std::shared_ptr<LipSync> lipSync) {
    if (index >= 0 && index < kSlotCount) {
        m_objects[index].lipSync = std::move(lipSync);
    }
}

void CharacterResourceSlots::SetHeroSwitch(int32_t index, std::shared_ptr<HeroSwitchModel> heroSwitch) {
    if (index >= 0 && index < kSlotCount) {
        m_objects[index].heroSwitch = std::move(heroSwitch);
    }
}

void CharacterResourceSlots::SetModel(int32_t index, std::shared_ptr<CharacterRig> rig) {
    if (index >= 0 && index < kSlotCount) {
        m_objects[index].rig = std::move(rig);
    }
}

CharacterModelSetService::CharacterModelSetService() {
    InstanceSlot<CharacterModelSetService>::SetInstance(this);
}

CharacterModelSetService::~CharacterModelSetService() {
    InstanceSlot<CharacterModelSetService>::ClearInstance(this);
}

CharacterModelSetService* CharacterModelSetService::GetInstance() {
    return InstanceSlot<CharacterModelSetService>::GetInstance();
}

bool CharacterResourceSlots::Assign(int32_t slot, int32_t characterCode) {
    if (slot < 0 || slot >= kSlotCount) {
        return false;
    }
    m_codes[slot] = characterCode;
    return true;
}

void CharacterResourceSlots::Clear(int32_t slot) {
    if (slot >= 0 && slot < kSlotCount) {
        m_codes[slot] = -1;
    }
}

int32_t CharacterResourceSlots::CodeOf(int32_t slot) const {
    return slot >= 0 && slot < kSlotCount ? m_codes[slot] : -1;
}

void CharacterModelSetService::Acquire(int32_t characterCode) {
    ++m_sets[characterCode];
}

void CharacterModelSetService::Release(int32_t characterCode) {
    auto found = m_sets.find(characterCode);
    if (found != m_sets.end() && --found->second <= 0) {
        m_sets.erase(found);
    }
}

int32_t CharacterModelSetService::ReferenceCount(int32_t characterCode) const {
    auto found = m_sets.find(characterCode);
    return found != m_sets.end() ? found->second : 0;
}

const LayoutFileResource* CharacterResourceSlots::GetSpriteLayout(int32_t slot) const {
    const SpriteSlot* entry = GetSpriteSlot(slot);
    return entry != nullptr ? entry->spriteLayout : nullptr;
}

CharacterResourceSlots::SpriteSlot* CharacterResourceSlots::GetSpriteSlot(int32_t slot) {
    return slot >= 0 && slot < kSpriteSlotCount ? &m_spriteSlots[slot] : nullptr;
}

const CharacterResourceSlots::SpriteSlot* CharacterResourceSlots::GetSpriteSlot(int32_t slot) const {
    return slot >= 0 && slot < kSpriteSlotCount ? &m_spriteSlots[slot] : nullptr;
}

} // namespace Vantor::Velk
