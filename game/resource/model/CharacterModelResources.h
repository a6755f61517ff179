#pragma once
// The character model resource object of the current player; the game data manager makes a fresh one
// for each new avatar.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CharacterModelResources {
public:
    CharacterModelResources();
    ~CharacterModelResources();
    CharacterModelResources(const CharacterModelResources&) = delete;
    CharacterModelResources& operator=(const CharacterModelResources&) = delete;

    // The process-wide instance, or null.
    static CharacterModelResources* GetInstance();
};

} // namespace Vantor::Velk
