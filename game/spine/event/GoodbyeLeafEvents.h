#pragma once
// Leaves of the goodbye screen ("EventByeBye", "EventByeByeAfterBonus") and of the interrupt screen
// ("EventInterruptPlatformError"). Main thread only.

#include "game/menu/title/TitleScenes.h"
#include "game/resource/form/FormPlayer.h"
#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::System::Event {

// A stage of the goodbye leaf: two form players, path 0 for the first and path 1 for the second.
// Update gives the code to broadcast, or -1 for none. The destructor unloads both players.
class ByeByeStage {
public:
    ByeByeStage(std::string path0, std::string path1);
    virtual ~ByeByeStage();
    ByeByeStage(const ByeByeStage&) = delete;
    ByeByeStage& operator=(const ByeByeStage&) = delete;

    virtual int32_t Update() = 0;

    // For player 0 then 1: the player's form file added to its form set, then the player rebound.
    void LoadForms();
    // Both players ready. A player whose every unready form has failed to load counts as ready
    // (logged once), so the goodbye screen never waits for a missing form.
    bool IsReady();
    void UnloadAll();

    Vantor::Velk::FormPlayer& GetPlayer(int32_t index) { return *players[index & 1]; }
    const std::string& GetPath(int32_t index) const { return paths[index & 1]; }

protected:
    std::unique_ptr<Vantor::Velk::FormPlayer> players[2];
    std::string paths[2];

private:
    bool failureLogged[2] = {false, false};
};

// Stage 0: the goodbye scene between the two goodbye forms; reports the scene's result once it is done.
class ByeByeSceneStage : public ByeByeStage {
public:
    ByeByeSceneStage();
    ~ByeByeSceneStage() override;
    int32_t Update() override;
    Vantor::Velk::Menu::MenuSceneBye* GetScene() const { return scene.get(); }

private:
    std::unique_ptr<Vantor::Velk::Menu::MenuSceneBye> scene;
};

// Stage 1: the outro. Draws the second player's form in player 0's viewport and sets every form to
// the frame counter; reports 4 once the counter has passed the end frame (the 302nd update).
class ByeByeOutStage : public ByeByeStage {
public:
    static constexpr float kEndFrame = 300.0f;

    ByeByeOutStage();
    int32_t Update() override;
    float GetFrame() const { return frame; }

private:
    float frame = 0.0f;
    float endFrame = kEndFrame;
};

class EventByeBye : public LeafEvent {
public:
    // The goodbye holder: the stage index and the two stages (scene stage 0, outro stage 1).
    struct Holder {
        virtual ~Holder() = default;
        int32_t stageIndex = 0;
        std::unique_ptr<ByeByeStage> stages[2];
    };

    explicit EventByeBye(std::string name = "EventByeBye");
    ~EventByeBye() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    void Update() override;
    int32_t IsReady() override;

    int32_t GetStageIndex() const { return holder ? holder->stageIndex : -1; }
    ByeByeStage* GetStage(int32_t index) const { return holder ? holder->stages[index & 1].get() : nullptr; }

private:
    std::unique_ptr<Holder> holder;
};

class EventByeByeAfterBonus : public LeafEvent {
public:
    explicit EventByeByeAfterBonus(std::string name = "EventByeByeAfterBonus");
    ~EventByeByeAfterBonus() override;

    // Makes the after-bonus scene (replacing one still present) and starts the loading of its pages.
    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    // Runs the scene (fade, step while running, layout pool, draw); once it has finished (or without a
    // scene), once per visit: a new play begins (BeginNewPlay) and 3 (mission select, when playMode is 1
    // and playSubMode 0) or 2 (main menu) is broadcast, then 4 (done leaving).
    void Update() override;
    // 1 without a scene, else 1 once every page has loaded.
    int32_t IsReady() override;

    bool IsSent() const { return sent != 0; }
    Vantor::Velk::Menu::MenuSceneByeAfterBonus* GetScene() const { return scene.get(); }

private:
    std::unique_ptr<Vantor::Velk::Menu::MenuSceneByeAfterBonus> scene;
    uint8_t sent = 0;
};

class EventInterruptPlatformError : public LeafEvent {
public:
    struct Record {
        virtual ~Record() = default;
        int32_t reported = 0;
    };

    explicit EventInterruptPlatformError(std::string name = "EventInterruptPlatformError");
    ~EventInterruptPlatformError() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    // Once per visit: broadcasts 1 (hand the error to the root) and 2 (done leaving).
    void Update() override;
    // Activate also resets the network manager (when there is one): the session is dropped.
    int32_t IsReady() override;

private:
    std::unique_ptr<Record> record;
};

} // namespace Vantor::System::Event
