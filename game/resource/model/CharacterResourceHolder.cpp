#include "game/resource/model/CharacterResourceHolder.h"

#include "game/resource/model/CharacterResourceAdapter.h"

namespace Vantor::Velk {

CharacterResourceHolder::CharacterResourceHolder() : m_adapter(std::make_unique<CharacterResourceAdapter>()) {}

CharacterResourceHolder::~CharacterResourceHolder() = default;

void CharacterResourceHolder::Assign(const CharacterResourceHolder& other) {
    if (&other == this || other.m_adapter == nullptr) {
        return;
    }
    auto copy = std::make_unique<CharacterResourceAdapter>();
    copy->Assign(*other.m_adapter);
    m_adapter = std::move(copy);
}

std::string CharacterResourceHolder::GetName() const {
    const CharacterResourceData* data = m_adapter != nullptr ? m_adapter->GetData() : nullptr;
    return data != nullptr ? data->name : std::string();
}

} // namespace Vantor::Velk
