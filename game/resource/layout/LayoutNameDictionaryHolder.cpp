#include "game/resource/layout/LayoutNameDictionaryHolder.h"

#include "game/resource/layout/LayoutNameDictionary.h"

namespace Vantor::Velk {

namespace {
LayoutNameDictionaryHolder* g_layoutNameDictionaryHolder = nullptr;
}

LayoutNameDictionaryHolder::LayoutNameDictionaryHolder() {
    g_layoutNameDictionaryHolder = this;
}

LayoutNameDictionaryHolder::~LayoutNameDictionaryHolder() {
    LayoutNameDictionary::DeleteInstance();
    g_layoutNameDictionaryHolder = nullptr;
}

LayoutNameDictionaryHolder* LayoutNameDictionaryHolder::GetInstance() {
    return g_layoutNameDictionaryHolder;
}

} // namespace Vantor::Velk
