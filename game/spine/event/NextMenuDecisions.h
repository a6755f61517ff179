#pragma once
// Where the play goes next: the menu after a battle (normal end or reset path) and the menu that
// continues the current play flow. Each reads the process-wide play state (the game data manager's
// play mode, the game system's flow values, the cabinet settings, the story board) and returns a
// menu index; the caller switches to it or broadcasts it. Main thread only.

#include <cstdint>

namespace Vantor::System::Event {

// 30 ("EventMenuHeroLottery") when the game system exists and a hero lottery is pending, else 9
// ("EventMenuBattleBonus").
int32_t BonusOrLotteryIndex();

// The menu after a battle that ended normally. May write the play mode, MenuFlow::StoryEntry, the
// story board step and the active battle items of the play data.
int32_t SelectMenuAfterBattle();

// The menu after a battle left through the reset path (called once the play record and the game
// system's session state have been reset). May write the play mode and MenuFlow::StoryEntry and
// clear the story manager's current battle.
int32_t SelectMenuAfterBattleReset();

// The menu that continues the game system's play flow. Writes nothing.
int32_t SelectFlowMenuRequest();

// A new play begins (the root's reset path and the end of the goodbye screen): the process-wide
// record of the current play is reset (PlayRecord::Reset) and the game system's session state too,
// keeping its two licence values, which belong to the credit rather than to the play.
void BeginNewPlay();

} // namespace Vantor::System::Event
