#pragma once
// Lamp output patterns: the mapping of output-mask bits to the I/O board's lamp outputs, and the
// player that runs a pattern's steps frame by frame. Main thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class CabinetIoBoard;

// Current pattern value of a player that runs none.
constexpr int32_t kNoOutputPattern = 63;
// Number of shipped patterns (0..10).
constexpr int32_t kOutputPatternCount = 11;
// The mask that switches every mapped output.
constexpr uint32_t kAllLampsMask = 511;

// Step modes.
namespace OutputStepMode {
constexpr int32_t kEnd = 0;
constexpr int32_t kNext = 1;
constexpr int32_t kRestart = 2;
} // namespace OutputStepMode

struct OutputPatternStep {
    int32_t frames = 0;
    int32_t mode = OutputStepMode::kEnd;
    bool on = false;
    uint32_t mask = 0;
};

// For each set bit of mask, in the order bit 1, 0, 2, 4, 3, 5, 6, 7, 8, switches the mapped output
// (outputs 0, 1, 2, 3, 4, 5, 9, 10, 11); the mask 0xFFFF also switches outputs 6, 7, 8 and 12 to
// 24.
void SetLampState(CabinetIoBoard& io, uint32_t mask, bool on);

// The steps of a shipped pattern (empty for an unknown pattern).
std::vector<OutputPatternStep> GetOutputPattern(int32_t pattern);

class CabinetOutputPatternPlayer {
public:
    // io: the board whose outputs are switched (used, must outlive the player).
    explicit CabinetOutputPatternPlayer(CabinetIoBoard& io) : m_io(io) {}

    // Nothing when pattern is the current one; else remembers it, switches every output off and
    // starts the pattern's first step. An unknown pattern switches the outputs off and runs nothing.
    void Select(int32_t pattern);
    // One frame: counts the step's frames down, then applies the step and follows its mode.
    void Update();

    int32_t GetCurrentPattern() const { return m_pattern; }
    bool IsRunning() const { return m_running; }

private:
    void StartStep(size_t index);

    CabinetIoBoard& m_io;
    int32_t m_pattern = kNoOutputPattern;
    std::vector<OutputPatternStep> m_steps;
    size_t m_stepIndex = 0;
    int32_t m_framesLeft = 0;
    int32_t m_stepMode = OutputStepMode::kEnd;
    bool m_running = false;
};

} // namespace Vantor::Velk
