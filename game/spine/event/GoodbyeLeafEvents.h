#pragma once
// Leaves of the goodbye screen ("EventByeBye", "EventByeByeAfterBonus") and of the interrupt screen
// ("EventInterruptPlatformError"). Main thread only.
//
// The goodbye scenes and their layout forms are not available in this build yet: "EventByeBye" holds no stages
// (ready at once, reports nothing) and "EventByeByeAfterBonus" runs without a scene (ready at once, reports on its
// first update).

#include "game/spine/event/LeafEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::System::Event {

// A stage of the goodbye leaf. Update gives the code to broadcast, or -1 for none.
class ByeByeStage {
public:
    virtual ~ByeByeStage() = default;
    virtual int32_t Update() = 0;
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

private:
    std::unique_ptr<Holder> holder;
};

class EventByeByeAfterBonus : public LeafEvent {
public:
    explicit EventByeByeAfterBonus(std::string name = "EventByeByeAfterBonus");
    ~EventByeByeAfterBonus() override;

    void Enter() override;
    void Activate() override;
    void RequestLeave() override;
    void Terminate() override;
    // Without a scene: once per visit, resets the game system's session state and broadcasts 3 (mission select,
    // when playMode is 1 and playSubMode 0) or 2 (main menu), then 4 (done leaving).
    void Update() override;
    int32_t IsReady() override;

    bool IsSent() const { return sent != 0; }

private:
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
    int32_t IsReady() override;

private:
    std::unique_ptr<Record> record;
};

} // namespace Vantor::System::Event
