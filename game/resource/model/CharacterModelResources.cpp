#include "game/resource/model/CharacterModelResources.h"

namespace Vantor::Velk {

namespace {
CharacterModelResources* g_characterModelResourcesInstance = nullptr;
}

CharacterModelResources::CharacterModelResources() {
    g_characterModelResourcesInstance = this;
}

CharacterModelResources::~CharacterModelResources() {
    if (g_characterModelResourcesInstance == this) {
        g_characterModelResourcesInstance = nullptr;
    }
}

CharacterModelResources* CharacterModelResources::GetInstance() {
    return g_characterModelResourcesInstance;
}

} // namespace Vantor::Velk
