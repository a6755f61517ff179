#pragma once
// The scenes of the title family other than the title menu: save, mode select, goodbye, after-bonus,
// options and test menu. Each is the least scene its wrapper needs (see MenuScene). Main thread only.

#include "game/menu/widgets/MenuScene.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Vantor {
class TaskSystem;
struct Task;
using TaskHolder = Task*;
} // namespace Vantor

namespace Vantor::Velk::Menu {

// The save screen: (1, 1) ordinary save, (0, 1) after avatar creation or a licence visit, (1, 0) after
// a stadium battle. It runs itself as the task "MenuSave" (masks 1, 1) of the game system's task
// system "GameTaskSystem", added by the constructor and removed by the destructor; without that task
// system it does not run. Its leaf sets kFlagStart when ready; then each run of the task asks the
// save manager for a save of every block and finishes once the manager is idle again, whether the
// save succeeded (result 1) or failed (result 0, logged).
class MenuSceneSave : public MenuScene {
public:
    static constexpr const char* kTaskName = "MenuSave";
    static constexpr uint32_t kTaskMask1 = 1;
    static constexpr uint32_t kTaskMask2 = 1;

    MenuSceneSave(int32_t first, int32_t second);
    ~MenuSceneSave() override;
    // One step of the save (the task's run).
    void Update() override;
    int32_t First() const { return m_first; }
    int32_t Second() const { return m_second; }
    bool HasTask() const { return m_task != nullptr; }
    uint8_t townFlag = 0;

private:
    static void RunTask(void* context, Vantor::TaskHolder* task);

    int32_t m_first;
    int32_t m_second;
    bool m_requested = false;
    Vantor::TaskHolder m_task = nullptr;
    Vantor::TaskSystem* m_taskSystem = nullptr;
};

// Mode select: writes the play sub-mode and the net-done byte when the player chooses.
class MenuSceneSingleSelect : public MenuScene {
public:
    MenuSceneSingleSelect() = default;
    void Choose(int32_t playSubMode, uint8_t netDone);
    int32_t playSubMode = 0;
    uint8_t modeSelectNetDone = 0;
};

// The goodbye scene: result 1 from construction, which also clears the game system's goodbye mark;
// done after its goodbye frames.
class MenuSceneBye : public MenuScene {
public:
    static constexpr uint32_t kGoodbyeFrames = 120;
    MenuSceneBye();
    void Update() override;
    bool done = false;
};

// The after-bonus pages: each page starts loading and reports loaded; the scene runs (state 1) until
// every page has loaded, then is finished (state 2). With no pages it finishes as soon as it starts.
// A page whose load failed counts as loaded (logged once), so that nothing waits for it.
class MenuSceneByeAfterBonus {
public:
    static constexpr int32_t kStateIdle = 0;
    static constexpr int32_t kStateRunning = 1;
    static constexpr int32_t kStateFinished = 2;
    struct Page {
        std::function<void()> startLoading;
        std::function<bool()> isLoaded;
        std::function<bool()> hasFailed; // may be empty: the page cannot fail
        bool failureLogged = false;
    };

    void AddPage(Page page) { m_pages.push_back(std::move(page)); }
    // Starts the loading of every page (the leaf's Enter).
    void StartLoading();
    // Every page loaded or failed.
    bool ArePagesLoaded();
    void Start();
    void Step();
    // The layout animations of layers 1 to 8 in player 0's viewport (nothing when it is refused).
    void Draw();
    void Teardown() { m_pages.clear(); }
    int32_t state = kStateIdle;

private:
    std::vector<Page> m_pages;
};

class MenuSceneOption : public MenuScene {
public:
    MenuSceneOption() = default;
};

class MenuSceneTestMenu : public MenuScene {
public:
    MenuSceneTestMenu() = default;
    int32_t IsReadyWith(int32_t argument) { return IsReady(); }
    int32_t done = 0;
    int32_t exit = 0;
};

} // namespace Vantor::Velk::Menu
