#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor::Velk::Menu {

// The running tutorial's bookkeeping, read by the deck editor and mission edit screens. At most one instance,
// and often none (GetInstance returns null). Main thread only.
class TutorialManager {
public:
    struct Step {
        std::int32_t id = 0;
    };

    TutorialManager();
    ~TutorialManager();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // The live instance, or null when no tutorial is set up.
    static TutorialManager* GetInstance();

    std::size_t StepCount() const { return steps.size(); }

    std::int32_t active = 0;
    std::int32_t lessonFinished = 0;
    std::int32_t nextMenuIndex = 0;
    std::int32_t stepIndex = 0;
    std::vector<Step> steps;
};

// One guide of the online tutorial overlay (focus or message guide).
class TutorialGuide {
public:
    virtual ~TutorialGuide() = default;
    // True once the guide's layout is loaded.
    virtual bool IsReady() const { return loaded; }
    bool loaded = false;
};

// The online tutorial overlay of the stadium screens. At most one instance, often none. Main thread only.
class OnlineTutorialOverlay {
public:
    OnlineTutorialOverlay();
    ~OnlineTutorialOverlay();
    OnlineTutorialOverlay(const OnlineTutorialOverlay&) = delete;
    OnlineTutorialOverlay& operator=(const OnlineTutorialOverlay&) = delete;

    static OnlineTutorialOverlay* GetInstance();

    // 1 when there is no overlay; else 1 when the named resource registry has no package loading and each guide
    // that is present is ready; else 0.
    static std::int32_t IsReadyOrAbsent();

    std::unique_ptr<TutorialGuide> focusGuide;   // may be absent
    std::unique_ptr<TutorialGuide> messageGuide; // may be absent
};

} // namespace Vantor::Velk::Menu
