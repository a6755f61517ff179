#include "game/resource/layout/LayoutNameDictionaryHolder.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/layout/LayoutNameDictionary.h"

namespace Vantor::Velk {

LayoutNameDictionaryHolder::LayoutNameDictionaryHolder() {
    InstanceSlot<LayoutNameDictionaryHolder>::SetInstance(this);
}

LayoutNameDictionaryHolder::~LayoutNameDictionaryHolder() {
    LayoutNameDictionary::DeleteInstance();
    InstanceSlot<LayoutNameDictionaryHolder>::SetInstance(nullptr);
}

LayoutNameDictionaryHolder* LayoutNameDictionaryHolder::GetInstance() {
    return InstanceSlot<LayoutNameDictionaryHolder>::GetInstance();
}

} // namespace Vantor::Velk
