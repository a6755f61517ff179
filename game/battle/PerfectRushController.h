#pragma once
// The least perfect-rush display the rush holder needs: the ten animations of the rush HUD (layout 31
// of the battle sprite sheet, scenes 0 to 9) created hidden by Setup and released by ReleaseAnims or
// the destructor. Prompts, grading and the computer's plan come with the battle HUD. Main thread only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Vantor::Velk {

class PerfectRushController {
public:
    static constexpr int32_t kAnimCount = 10;
    static constexpr int32_t kPhaseIdle = 4;

    virtual ~PerfectRushController();

    // Creates the ten animations, hidden and held at frame 0, through the layout animation pool (scenes
    // 6 to 9 placed at the screen centre offset); phase idle. Animations of an earlier Setup are released
    // first.
    void Setup();
    // Releases the ten animations, last first.
    void ReleaseAnims();
    // Starts the rush gauge: its running flag set.
    void Start() { running = 1; }
    int32_t running = 0;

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
    int32_t mode = 2;
    int32_t phase = kPhaseIdle;

private:
    std::array<uint64_t, kAnimCount> m_anims{};
};

} // namespace Vantor::Velk
