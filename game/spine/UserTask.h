#pragma once
// The start-up task "UserTask": the second half of the game's start-up, run by the game root's task
// system "UserTaskSystem" once per frame from GameLayer::Update. Main thread only.

#include "engine/graphics/TaskSystem.h"

#include <cstdint>

namespace Vantor::Velk {

// Slot counts of the battle resource categories 0..12 (183 slots).
constexpr int32_t kBattleSlotCounts[13] = {115, 2, 9, 9, 5, 9, 9, 5, 9, 9, 1, 1, 0};

// The first callback (context: the GameRoot). Returns at once while a start-up file is still
// loading; once everything is loaded, runs the start-up sequence and replaces itself by
// FinishUserTask. A required file that failed ends the application with -7.
void UserTask(void* root, TaskHolder* task);

// The second callback: once every battle resource slot is loaded, clears the task's callback and
// releases the root's task handle.
void FinishUserTask(void* root, TaskHolder* task);

} // namespace Vantor::Velk
