#include "game/spine/CabinetOutputPatternPlayer.h"

#include "game/spine/CabinetIoBoard.h"

namespace Vantor::Velk {

namespace {

struct LampBit {
    uint32_t bit;
    int32_t output;
};

// Mask bits in the order they are applied, with the lamp output each one switches.
constexpr LampBit kLampBits[] = {
    {1, 0}, {0, 1}, {2, 2}, {4, 3}, {3, 4}, {5, 5}, {6, 9}, {7, 10}, {8, 11},
};

// The mask that also switches the outputs no bit maps to.
constexpr uint32_t kEveryOutputMask = 0xFFFF;
constexpr int32_t kUnmappedOutputs[] = {6, 7, 8};
constexpr int32_t kFirstHighOutput = 12;
constexpr int32_t kLastHighOutput = 24;

struct PatternRow {
    bool on;
    uint32_t mask;
};

// Patterns 0..10: one step each (0 frames, mode end).
constexpr PatternRow kPatterns[kOutputPatternCount] = {
    {false, kEveryOutputMask},
    {true, kEveryOutputMask},
    {true, 1},
    {true, 2},
    {true, 4},
    {true, 5},
    {true, 7},
    {false, 1},
    {false, 2},
    {false, 4},
    {false, 5},
};

} // namespace

void SetLampState(CabinetIoBoard& io, uint32_t mask, bool on) {
    for (const LampBit& lamp : kLampBits) {
        if ((mask & (1u << lamp.bit)) != 0) {
            io.SetOutput(lamp.output, on);
        }
    }
    if (mask == kEveryOutputMask) {
        for (int32_t output : kUnmappedOutputs) {
            io.SetOutput(output, on);
        }
        for (int32_t output = kFirstHighOutput; output <= kLastHighOutput; ++output) {
            io.SetOutput(output, on);
        }
    }
}

std::vector<OutputPatternStep> GetOutputPattern(int32_t pattern) {
    if (pattern < 0 || pattern >= kOutputPatternCount) {
        return {};
    }
    const PatternRow& row = kPatterns[pattern];
    return {OutputPatternStep{0, OutputStepMode::kEnd, row.on, row.mask}};
}

void CabinetOutputPatternPlayer::Select(int32_t pattern) {
    if (pattern == m_pattern) {
        return;
    }
    m_pattern = pattern;
    SetLampState(m_io, kAllLampsMask, false);
    m_steps = GetOutputPattern(pattern);
    m_running = false;
    if (!m_steps.empty()) {
        StartStep(0);
    }
}

void CabinetOutputPatternPlayer::StartStep(size_t index) {
    m_stepIndex = index;
    m_framesLeft = m_steps[index].frames;
    m_stepMode = m_steps[index].mode;
    m_running = true;
}

void CabinetOutputPatternPlayer::Update() {
    if (!m_running) {
        return;
    }
    if (m_framesLeft > 0) {
        --m_framesLeft;
        return;
    }
    const OutputPatternStep& step = m_steps[m_stepIndex];
    SetLampState(m_io, step.mask, step.on);
    switch (m_stepMode) {
    case OutputStepMode::kNext:
        if (m_stepIndex + 1 < m_steps.size()) {
            StartStep(m_stepIndex + 1);
        } else {
            m_running = false;
        }
        break;
    case OutputStepMode::kRestart:
        StartStep(0);
        break;
    default:
        m_running = false;
        break;
    }
}

} // namespace Vantor::Velk
