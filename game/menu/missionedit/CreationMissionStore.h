#pragma once
// The store of the player's user-made mission data; the game data manager keeps one for the whole run.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CreationMissionStore {
public:
    CreationMissionStore();
    ~CreationMissionStore();
    CreationMissionStore(const CreationMissionStore&) = delete;
    CreationMissionStore& operator=(const CreationMissionStore&) = delete;

    // The process-wide instance, or null.
    static CreationMissionStore* GetInstance();
};

} // namespace Vantor::Velk
