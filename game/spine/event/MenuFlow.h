#pragma once

#include <cstdint>

// Process-wide menu flow values: a choice made on one menu screen, carried to the screen that acts on it.
// Plain globals, read and written on the main thread only (the scene wrappers and the menu scenes).
namespace Vantor::Velk::MenuFlow {

inline std::int32_t TitleChoice = 0;         // title menu item: 1 new game, 2 avatar select, 3 options, other main menu
inline std::int32_t CreationReturn = 0;      // creation top goes back to: 1 previous scene, 2 story, other main menu
inline std::int32_t ReturnSource = 0;        // "EventMenuReturnPrevScene" target: 1 town, 2 story, 3 mission select
inline std::int32_t TownEntry = 0;           // hero town entry mode or place to resume
inline std::int32_t StoryEntry = 0;          // story entry mode
inline std::int32_t TownPlace = 0;           // town place last shown (written by the town scene)
inline std::int32_t TownReturnPlace = -1;    // town place to resume after a side screen; -1 none
inline std::int32_t DeckEditReturn = 0;      // deck editor leaves to: 0 top, 1 card regist, 2 mission edit, 3 lab
inline std::int32_t CardRegistReturn = 0;    // deck card registration leaves to: 0 editor, 1 card regist, 2 edit menu
inline std::int32_t DeckTopToCardRegist = 0; // 1: the deck top's back choice goes to card registration
inline std::int32_t DeckMode = 0;            // deck context: 0/1 chosen on the deck top, 3 battle preparation
inline std::int32_t SavedDeckMode = 7;       // DeckMode saved by the deck top; 7 nothing saved
inline std::int32_t DeckSlot = 0;            // which of the two saved deck choices is in use (0 or 1)
inline std::int32_t SelectedDeck = 0;        // deck index chosen on the deck top
inline std::int32_t DeckSlotBeforeEdit = 0;  // DeckSlot saved when the deck editor is left
inline std::uint8_t DeckTutorial = 0;        // 1 while the deck editor tutorial runs
inline std::uint8_t DeckTutorialDeck = 0;    // 1 while the tutorial's own deck is in use
inline std::int32_t DeckTutorialLesson = 0;  // 0-based lesson of the deck editor tutorial
inline std::uint8_t DeckEdited = 0;          // deck-changed mark of the deck editor pages
inline std::int32_t ReturnAfterBattle = 8;   // menu index to return to after a battle
inline std::int32_t HeroDataPage = -1;       // hero data screen: 1 robot, 2 battle collection, 3 items, other data
inline std::uint8_t ToTitle = 0;             // 1 when a game screen leaves for the title menu
inline std::int32_t MissionResultMark = 0;   // mission play result mark

} // namespace Vantor::Velk::MenuFlow
