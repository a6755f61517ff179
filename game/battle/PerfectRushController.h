#pragma once
// The perfect rush's prompts: a circle closes on a target, and a press in the last tenth of the
// swing is a perfect hit that continues the chain; any other press, or none, ends it. One prompt at
// a time: intro (10 frames), timing (at most 10 w frames, w = 6, 5, 4, 4, 4 by hits), result hold
// (30 frames, then the report every frame until the sequencer reacts), closed. The computer presses
// by a random plan; nobody presses in mode 2. The ten anims are layout file 31 of the battle sheet.
// Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

class PerfectRushController {
public:
    static constexpr int32_t kAnimCount = 10;

    // Phases.
    static constexpr int32_t kPhaseIntro = 0;
    static constexpr int32_t kPhaseTiming = 1;
    static constexpr int32_t kPhaseResult = 2;
    static constexpr int32_t kPhaseClosed = 3;
    static constexpr int32_t kPhaseIdle = 4;
    // Who presses.
    static constexpr int32_t kModePlayer = 0;
    static constexpr int32_t kModeComputer = 1;
    static constexpr int32_t kModeNobody = 2;
    // Reports and results.
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kPerfect = 2;
    static constexpr int32_t kEnded = 3;

    // Anims (scenes of layout file 31).
    static constexpr int32_t kPlate = 0;
    static constexpr int32_t kPoint = 1;
    static constexpr int32_t kGauge = 2;
    static constexpr int32_t kGaugePerfect = 3;
    static constexpr int32_t kCombo = 4;
    static constexpr int32_t kBanner = 5;
    static constexpr int32_t kCircle = 6;
    static constexpr int32_t kTarget = 7;
    static constexpr int32_t kEffectPerfect = 8;
    static constexpr int32_t kEffectGood = 9;

    // The button mask of a press.
    static constexpr uint64_t kPressMask = 0xF3F;

    virtual ~PerfectRushController();

    // Creates the ten animations, hidden and held at frame 0, through the layout animation pool (scenes
    // 6 to 9 placed at the screen centre offset); phase idle. Animations of an earlier Setup are released
    // first.
    void Setup();
    // Releases the ten animations, last first.
    void ReleaseAnims();
    // A new prompt: intro phase, reported and result 1, the step of the hits' window and the computer's
    // plan.
    void Start();
    // One frame of the phase, then the two jitters.
    void Step();
    // Every anim held at frame 0 and hidden.
    void HideAll();
    // Mode 1: 60 % perfect, else 50 % of the rest early, else no press.
    void RollCpuPlan();
    // The computer's press in this frame by its plan.
    bool CpuWantsPress();
    void StepBannerShake();
    void StepComboShake();

    // The perfect window in frames for a prompt that starts with the hits (five and more: 4).
    static int32_t WindowFrames(int32_t hitCount);

    // The layout file of the battle sprite sheet that holds the ten scenes.
    static constexpr int32_t kLayoutFile = 31;
    // Scenes from this one on are drawn at the offset (640, 360).
    static constexpr int32_t kFirstCentredScene = 6;
    static constexpr float kCentreOffsetX = 640.0f;
    static constexpr float kCentreOffsetY = 360.0f;

    // The handle of scene i (0 when none).
    uint64_t GetAnim(int32_t i) const { return i >= 0 && i < kAnimCount ? m_anims[static_cast<size_t>(i)] : 0; }

    int32_t reported = 0;
    int32_t result = 0;
    int32_t mode = kModeNobody;
    int32_t phase = kPhaseIdle;
    int32_t frames = 0;
    int32_t bannerShake = -1;
    int32_t hits = 0;
    float stepPerFrame = 0.0f;
    int32_t comboShake = -1;
    float shakeX = 0.0f;
    float shakeY = 0.0f;
    int32_t cpuPerfect = 0;
    int32_t cpuEarly = 0;

private:
    void Grade(float x);
    void EnterPhase(int32_t next);

    std::array<uint64_t, kAnimCount> m_anims{};
};

// Shows or hides the rush HUD's neighbours: both teams' unit effects blend back (or not) and their
// energy plates are shown or hidden.
void SetRushHudVisible(int32_t visible);

} // namespace Vantor::Velk
