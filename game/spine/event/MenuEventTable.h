#pragma once
// The menu event table: the constant vocabulary through which menu events name each other. A menu
// leaf broadcasts a menu index (0..81) and the menu screen or the root turns it into an event name.

#include <cstdint>

namespace Vantor::System::Event {

constexpr uint32_t kMenuEventCount = 82;

// Menu indexes the screens give a meaning of their own, and the ones the flow names.
namespace MenuIndex {
constexpr int32_t MainMenu = 1;               // "EventMenuMainMenu" (not registered)
constexpr int32_t LeaveForTitle = 3;          // empty entry: the title (the menu screen's title menu)
constexpr int32_t LeaveForBattle = 4;         // empty entry: the menu screen leaves for the battle
constexpr int32_t LeaveForGoodbye = 5;        // empty entry: the menu screen leaves for the goodbye screen
constexpr int32_t MainMenuAgain = 31;         // "EventMenuMainMenu" (not registered)
constexpr int32_t AdvertiseMenu = 32;         // "EventMenuAdvertiseMenu", the title menu
constexpr int32_t LeaveForDebugTutorial = 44; // empty entry: the debug tutorial battle
constexpr int32_t LeaveDone = 81;             // empty entry: the leaving child has finished leaving
} // namespace MenuIndex

// The entry for a menu index up to 81 (an empty string for the empty entries 3, 4, 5, 44 and 81);
// null for a larger index. Thread-safe (constant data).
const char* GetMenuEventName(uint32_t menuIndex);

} // namespace Vantor::System::Event
