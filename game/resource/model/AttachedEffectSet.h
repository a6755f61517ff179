#pragma once
// The attached effects of a character slot, as far as the slot fills them so far: the effect
// package the shared file cache returned for the character's effect path, that path and the
// description's effect bindings ("EffectInfo"). Building, updating and drawing the effects is not
// part of this class yet. Main thread only.

#include "game/render/SharedFileCache.h"
#include "game/resource/model/CharacterResourceAdapter.h"

#include <string>
#include <vector>

namespace Vantor::Velk {

class AttachedEffectSet {
public:
    virtual ~AttachedEffectSet() = default;

    SharedFile package;
    std::vector<CharacterEffectEntry> bindings;
    std::string packagePath;
    int32_t built = 0;
    int32_t counter = 0;
};

} // namespace Vantor::Velk
