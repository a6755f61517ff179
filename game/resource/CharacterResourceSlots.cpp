#include "game/resource/CharacterResourceSlots.h"

namespace Vantor::Velk {

namespace {
CharacterResourceSlots* g_characterResourceSlots = nullptr;
}

CharacterResourceSlots::CharacterResourceSlots() {
    g_characterResourceSlots = this;
}

CharacterResourceSlots::~CharacterResourceSlots() {
    if (g_characterResourceSlots == this) {
        g_characterResourceSlots = nullptr;
    }
}

CharacterResourceSlots* CharacterResourceSlots::GetInstance() {
    return g_characterResourceSlots;
}

namespace {
CharacterModelSetService* g_characterModelSetService = nullptr;
}

CharacterModelSetService::CharacterModelSetService() {
    g_characterModelSetService = this;
}

CharacterModelSetService::~CharacterModelSetService() {
    if (g_characterModelSetService == this) {
        g_characterModelSetService = nullptr;
    }
}

CharacterModelSetService* CharacterModelSetService::GetInstance() {
    return g_characterModelSetService;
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
