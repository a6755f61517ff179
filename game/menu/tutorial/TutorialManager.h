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

    // Flag word bit: the message window takes no input.
    static constexpr std::uint32_t kFlagMessageWindowLocked = 0x8;

    // False when not active; true when paused; else bit 3 of the flag word.
    bool IsMessageWindowLocked() const;
    // True when not active, when the allowed list is empty or when it holds the slot.
    bool IsWindowChoiceAllowed(std::int32_t slot) const;

    std::int32_t active = 0;
    std::int32_t paused = 0;
    std::int32_t pausedByMenu = 0;
    std::uint32_t flags = 0;
    std::vector<std::int32_t> allowedWindowSlots;
    std::int32_t lessonFinished = 0;
    std::int32_t nextMenuIndex = 0;
    std::int32_t stepIndex = 0;
    std::vector<Step> steps;
};

// The mission editor's tutorial runner: at most one instance, absent by default. While it runs with its
// window restriction on, it decides which message-window choices the player may take. Main thread only.
class MissionEditTutorial {
public:
    static constexpr std::uint32_t kFlagWindowRestriction = 0x1000;
    static constexpr std::uint32_t kFlagRestrictionObject = 0x8;

    struct SlotRange {
        std::int32_t low = 0;
        std::int32_t high = 0;
    };

    MissionEditTutorial();
    ~MissionEditTutorial();
    MissionEditTutorial(const MissionEditTutorial&) = delete;
    MissionEditTutorial& operator=(const MissionEditTutorial&) = delete;

    static MissionEditTutorial* GetInstance();

    // True when the runner does not run or both lists are empty; else the slot must be in the
    // allowed slots and inside one of the allowed ranges.
    bool IsWindowChoiceAllowed(std::int32_t slot) const;
    // The whole gate of a message-window choice: true unless the runner runs with its window
    // restriction on and (flag 8 is set with a restriction object, the refusal byte is set, or
    // IsWindowChoiceAllowed refuses the slot).
    bool AllowsWindowChoice(std::int32_t slot) const;

    std::int32_t running = 0;
    std::uint32_t flags = 0;
    const void* restrictionObject = nullptr; // used, not owned
    std::uint8_t refuseChoices = 0;
    std::vector<std::int32_t> allowedSlots;
    std::vector<SlotRange> allowedRanges;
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
