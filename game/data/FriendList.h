#pragma once
// The player's platform friends, for the online screens. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct FriendEntry {
    uint64_t userId = 0;
    std::string personaName;
};

class FriendList {
public:
    static constexpr int32_t kModeOnlinePlay = 2;

    // Appends one entry per immediate friend, in the platform's order. With mode 2 only friends whose
    // rich presence "play_mode" is "online_play". Nothing while the platform is not started.
    static void Collect(std::vector<FriendEntry>* list, int32_t mode);
};

} // namespace Vantor::Velk
