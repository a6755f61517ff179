#pragma once
// The hero-lab mission state, as far as the game data manager keeps it: whether a hero-lab mission
// is running.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class HeroLaboMissionManager {
public:
    HeroLaboMissionManager();
    ~HeroLaboMissionManager();
    HeroLaboMissionManager(const HeroLaboMissionManager&) = delete;
    HeroLaboMissionManager& operator=(const HeroLaboMissionManager&) = delete;

    // The process-wide instance, or null.
    static HeroLaboMissionManager* GetInstance();

    // True while a hero-lab mission runs.
    bool running = false;
};

} // namespace Vantor::Velk
