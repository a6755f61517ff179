#pragma once
// The online battle flow, as far as the game data manager and the titles read it: the bonus flag of
// the current online battle and the result values of its last single and team battle requests.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class OnlineBattleFlow {
public:
    OnlineBattleFlow();
    ~OnlineBattleFlow();
    OnlineBattleFlow(const OnlineBattleFlow&) = delete;
    OnlineBattleFlow& operator=(const OnlineBattleFlow&) = delete;

    // The process-wide instance, or null.
    static OnlineBattleFlow* GetInstance();

    // Set while the current online battle carries the flow's bonus.
    bool bonusFlag = false;
    // The result value of the last single battle request and of the last team battle request.
    int32_t requestResult = 0;
    int32_t teamRequestResult = 0;
};

} // namespace Vantor::Velk
