#pragma once
// The battle screen "EventBattleScreen": the screen of one battle, with the only child "EventBattleMain".
// It swaps the menu's sound for the battle's when the battle becomes active and turns the battle
// event's codes into requests to the root. Main thread only.

#include "game/spine/event/ScreenEvent.h"

#include <cstdint>

namespace Vantor::System::Event {

// Codes the battle event sends to the battle screen.
enum class BattleCode : int32_t {
    Restart = 0,     // re-enter "EventBattleMain"
    AfterBattle = 1, // exit with request 12 (the after-battle menu)
    Stadium = 2,     // exit with request 18 ("EventMenuStadium")
    NewPlay = 3,     // exit with request 20 (a new play)
    LeaveDone = 4,   // the battle event has finished leaving
};

// Root requests the battle screen sends.
enum class BattleExitRequest : int32_t {
    AfterBattleMenu = 12,
    Stadium = 18,
    NewPlay = 20,
};

// The services the battle screen's Activate touches (the named resource registry's menu sprite
// packages and the sound manager's cue sheets); the default uses the game's own services.
class BattleScreenSound {
public:
    virtual ~BattleScreenSound() = default;
    // Releases the menu sprites, then the menu common sprites (their ids become -1).
    virtual void ReleaseMenuSprites() = 0;
    virtual void ReleaseCueSheet(int32_t slot) = 0;
    virtual void LoadCueSheet(int32_t slot, const char* path) = 0;
};

class EventBattleScreen : public ScreenEvent, public Listener {
public:
    // `sound` (not owned) replaces the game's own services when given (tests).
    explicit EventBattleScreen(BattleScreenSound* sound = nullptr);
    ~EventBattleScreen() override;

    // With a current child: releases the menu sprites and the menu sound sheets (slots 5, 0), loads the
    // battle BGM (slot 0) and the menu SE sheet (slot 4), then activates the child. Nothing without one.
    void Activate() override;

    // Codes of BattleCode; other codes are ignored.
    void OnNotify(int32_t code) override;

private:
    BattleScreenSound* m_sound; // not owned; null: the game's services
};

} // namespace Vantor::System::Event
