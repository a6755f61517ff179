#pragma once
// The online battle bookkeeping of rewards; the game data manager makes a fresh one for each new
// avatar.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class OnlineRewardTable {
public:
    OnlineRewardTable();
    ~OnlineRewardTable();
    OnlineRewardTable(const OnlineRewardTable&) = delete;
    OnlineRewardTable& operator=(const OnlineRewardTable&) = delete;

    // The process-wide instance, or null.
    static OnlineRewardTable* GetInstance();
};

} // namespace Vantor::Velk
