#pragma once
// The character select list state that the character select screens keep between visits; the game
// data manager keeps one for the whole run.
// One instance at a time: the constructor makes it the process-wide instance (GetInstance) and the
// destructor clears it. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class CharaSelectListState {
public:
    CharaSelectListState();
    ~CharaSelectListState();
    CharaSelectListState(const CharaSelectListState&) = delete;
    CharaSelectListState& operator=(const CharaSelectListState&) = delete;

    // The process-wide instance, or null.
    static CharaSelectListState* GetInstance();
};

} // namespace Vantor::Velk
