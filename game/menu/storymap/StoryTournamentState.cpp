#include "game/menu/storymap/StoryTournamentState.h"

namespace Vantor::Velk {

void StoryTournamentState::Reset() {
    running = 0;
    tournamentId = -1;
    mainPhase = 0;
    round = 1;
    stage = 1;
    passingScore1 = 0;
    passingScore2 = 0;
    entrants.fill(0);
    entrantKinds.fill(0);
    for (std::vector<int32_t>& list : rounds) {
        list.clear();
    }
    lastBattleWon = 0;
}

} // namespace Vantor::Velk
