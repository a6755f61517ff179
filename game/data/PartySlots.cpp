#include "game/data/PartySlots.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

PartySlots::PartySlots() {
    for (int32_t i = 0; i < kMemberCount; ++i) {
        m_slots[static_cast<size_t>(i)] = std::make_shared<PartySlot>();
        m_holders[static_cast<size_t>(i)] = std::make_shared<PartySlotHolder>();
        m_holders[static_cast<size_t>(i)]->slot = m_slots[static_cast<size_t>(i)];
    }
    for (int32_t j = 0; j < kPairCount; ++j) {
        m_pairs[static_cast<size_t>(j)] = std::make_shared<PartySlotPair>();
        m_pairs[static_cast<size_t>(j)]->first = m_holders[static_cast<size_t>(j)];
        m_pairs[static_cast<size_t>(j)]->second = m_holders[static_cast<size_t>(j + 3)];
    }
    InstanceSlot<PartySlots>::SetInstance(this);
}

PartySlots::~PartySlots() {
    InstanceSlot<PartySlots>::ClearInstance(this);
}

PartySlots* PartySlots::GetInstance() {
    return InstanceSlot<PartySlots>::GetInstance();
}

std::shared_ptr<PartySlotPair> PartySlots::GetPair(int32_t index) const {
    return index >= 0 && index < kPairCount ? m_pairs[static_cast<size_t>(index)] : nullptr;
}

std::shared_ptr<PartySlotHolder> PartySlots::GetHolder(int32_t index) const {
    return index >= 0 && index < kMemberCount ? m_holders[static_cast<size_t>(index)] : nullptr;
}

std::shared_ptr<PartySlot> PartySlots::GetSlot(int32_t index) const {
    return index >= 0 && index < kMemberCount ? m_slots[static_cast<size_t>(index)] : nullptr;
}

int32_t PartySlots::RelativePosition(int32_t mode, int32_t index) const {
    int32_t base = baseIndex;
    if (mode == 1) {
        auto found = keyMapB.find(keyD);
        if (found != keyMapB.end()) {
            base = found->second;
        }
    }
    if (index == base) {
        return -1;
    }
    switch (base) {
    case 0:
        return index - 1;
    case 1:
        return index == 0 ? 0 : (index == 2 ? 1 : -1);
    case 2:
        return index;
    default:
        return -1;
    }
}

uint32_t PartySlots::PowerOfKey(const void* key) const {
    for (const std::shared_ptr<PartySlot>& slot : m_slots) {
        if (slot->key == key) {
            return slot->power;
        }
    }
    return m_slots[0]->power;
}

int32_t PartySlots::PowerBalance(bool flag) const {
    int64_t a = 0;
    for (const void* key : keySetA) {
        a += PowerOfKey(key);
    }
    a += PowerOfKey(keyC);
    int64_t b = 0;
    for (const auto& [key, pair] : keyMapB) {
        (void)pair;
        b += PowerOfKey(key);
    }
    const float x = static_cast<float>((b / 3) - (a / 3)) * 5.0f;
    return static_cast<int32_t>(flag ? x + 50.0f : x - 50.0f);
}

} // namespace Vantor::Velk
