#pragma once
// The clash of the battle: the one clash manager holds the current clash prompt (or none), which
// owns the duel and the runner that plays it; the winner (0 none, 1 player 1, 2 player 2) lands in
// the clash record (ClashState). The manager turns it into the outcome code the abilities and the
// stamina read: 4 without a prompt, else 0 for no winner, 2 when player 1 won and 3 when player 2
// won (a side s won when the outcome is s + 2). Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class ClashDuel;
class ClashRunner;

class ClashPrompt {
public:
    // Builds the duel and its runner.
    ClashPrompt();
    virtual ~ClashPrompt();
    ClashPrompt(const ClashPrompt&) = delete;
    ClashPrompt& operator=(const ClashPrompt&) = delete;

    // A new clash: runner at its setup step, the sides reset, the level lamps, the winner and the
    // per-side flags of the clash record cleared.
    void Reset(int32_t levelA, int32_t levelB);

    ClashDuel* GetDuel() const { return duel.get(); }
    ClashRunner* GetRunner() const { return runner.get(); }

    // The outcome code last returned by ClashManager::GetOutcome.
    int32_t outcome = 0;
    // The prompt's mode value: 4 by default, 3 while the demo sequencer holder exists, 0 once cleared.
    int32_t mode = 4;

private:
    std::unique_ptr<ClashDuel> duel;
    std::unique_ptr<ClashRunner> runner;
};

class ClashManager {
public:
    static constexpr int32_t kNoPrompt = 4;

    // The one clash manager of the program.
    static ClashManager& GetInstance();

    // Creates the prompt when there is none; returns the current prompt.
    ClashPrompt* CreatePrompt();
    void DeletePrompt() { prompt.reset(); }
    ClashPrompt* GetPrompt() const { return prompt.get(); }
    // 4 without a prompt; otherwise the clash record's winner mapped 0 -> 0, 1 -> 2, 2 -> 3, stored in
    // the prompt.
    int32_t GetOutcome();

private:
    std::unique_ptr<ClashPrompt> prompt;
};

} // namespace Vantor::Velk
