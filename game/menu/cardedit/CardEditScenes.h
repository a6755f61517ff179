#pragma once
// The card editor's services and scenes as far as the game root and the wrappers need them: the card
// edit job list run every frame, the edit-card part texts, and the creation, card edit and creation
// reward scenes (see MenuScene). Main thread only.

#include "game/menu/widgets/MenuScene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vantor::Velk::Menu {

// Card creation top: choice 1 card edit, 2 mission edit list, 3 mission play, 4 my data, 5 creation
// reward, 6 back.
class MenuSceneCreation : public MenuScene {
public:
    int32_t Choice() const { return result; }
};

class MenuSceneCardEdit : public MenuScene {
public:
    int32_t done = 0;
    int32_t exit = 0;
};

class MenuSceneCreationReward : public MenuScene {};

} // namespace Vantor::Velk::Menu

namespace Vantor::Velk {

class CardEditJobs {
public:
    struct Job {
        std::function<void()> callback;
        bool done = false;
    };

    CardEditJobs();
    ~CardEditJobs();
    CardEditJobs(const CardEditJobs&) = delete;
    CardEditJobs& operator=(const CardEditJobs&) = delete;

    static CardEditJobs* GetInstance();

    // Adds a job; returns its index.
    size_t Add(std::function<void()> callback);
    void MarkDone(size_t index);
    // Runs every job whose callback is set and that is not done, then the own step when its flag is set.
    void Update();
    void SetStepFlag(bool on) { m_stepFlag = on; }
    uint32_t StepCount() const { return m_steps; }
    size_t Count() const { return m_jobs.size(); }

private:
    std::vector<Job> m_jobs;
    bool m_stepFlag = false;
    uint32_t m_steps = 0;
};

// The texts of the edit-card parts, rebuilt from the master tables after a card database (re)load.
class EditCardPartTexts {
public:
    static EditCardPartTexts& GetInstance();
    void RebuildTexts();
    uint32_t BuildCount() const { return m_builds; }

private:
    uint32_t m_builds = 0;
};

} // namespace Vantor::Velk
