#pragma once
// The mission edit workspace, as far as the titles read it: the mission-clear value a played mission
// leaves behind (kind 0 = none, and the number of the cleared mission condition).
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CreationMissionWorkspace {
public:
    CreationMissionWorkspace();
    ~CreationMissionWorkspace();
    CreationMissionWorkspace(const CreationMissionWorkspace&) = delete;
    CreationMissionWorkspace& operator=(const CreationMissionWorkspace&) = delete;

    // The process-wide instance, or null.
    static CreationMissionWorkspace* GetInstance();

    // The mission-clear value: kind 0 means none.
    int32_t missionClearKind = 0;
    int32_t missionClearNumber = 0;
};

} // namespace Vantor::Velk
