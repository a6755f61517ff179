#pragma once
// The bracket of the story tournament that is running. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

struct StoryTournamentState {
    int32_t running = 0;
    int32_t tournamentId = -1;
    int32_t mainPhase = 0;
    int32_t round = 1;
    int32_t stage = 1;
    int32_t passingScore1 = 0;
    int32_t passingScore2 = 0;
    std::array<int32_t, 8> entrants{};
    std::array<uint8_t, 8> entrantKinds{};
    std::array<std::vector<int32_t>, 4> rounds;
    uint8_t lastBattleWon = 0;
    int32_t lastBattleScore = 0;

    void Reset();
};

} // namespace Vantor::Velk
