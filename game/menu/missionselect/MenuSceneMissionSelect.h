#pragma once
// The mission select scene: the player picks a mission, or goes to card registration or the data
// screens. Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

// What the player chose.
enum class MissionSelectResult : int32_t {
    Back = 0,
    CardRegistration = 1,
    DataScreens = 3,
};

// The scene's presentation: its own per-frame step and a finished test.
class MissionSelectPresentation {
public:
    // One frame of the presentation.
    void Step() { ++m_frames; }
    // Finished after its frames have run.
    bool IsFinished() const { return m_frames >= kFrames; }
    static constexpr int32_t kFrames = 1;

private:
    int32_t m_frames = 0;
};

class MenuSceneMissionSelect {
public:
    MenuSceneMissionSelect() = default;
    virtual ~MenuSceneMissionSelect() = default;

    // One frame: steps the presentation.
    virtual void Update();
    // 1 when the scene can be shown.
    virtual int32_t IsReady() const { return 1; }

    MissionSelectPresentation& GetPresentation() { return m_presentation; }
    // The choice (Back until the player chose).
    int32_t GetResult() const { return m_result; }
    void SetResult(MissionSelectResult result) { m_result = static_cast<int32_t>(result); }

private:
    MissionSelectPresentation m_presentation;
    int32_t m_result = static_cast<int32_t>(MissionSelectResult::Back);
};

} // namespace Vantor::Velk::Menu
