#pragma once
// The creation reward state over the creation reward save block: the per-kind counters the card editor,
// the mission editor and the mission play screens raise, and the state of each reward of the three
// reward tables (kind 0 card edit, 1 mission edit, 2 mission play; id = the row's "id"): locked, in
// progress, achieved or claimed. Without the save block counters read 0 and nothing is written. Each
// operation holds the reward tables while it reads them. Main thread only.

#include "game/resource/RewardEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct CreationRewardRow;

constexpr int32_t kCreationRewardCardEdit = 0;
constexpr int32_t kCreationRewardMissionEdit = 1;
constexpr int32_t kCreationRewardMissionPlay = 2;
// States of GetRewardState.
constexpr int32_t kRewardLocked = 1;
constexpr int32_t kRewardInProgress = 2;
constexpr int32_t kRewardAchieved = 3;
constexpr int32_t kRewardClaimed = 4;

// Raises the card-edit counter of the rarity's group ("C" and unknown rarities 0; "R", "P", "CP",
// "CP2" 1; "SR" 2; "UR", "SEC" 3).
void CountEditedCard(const std::string& rarity);
// Raise the mission-edit / mission-play counter of difficulty 1-5 (any other value counts as 0).
void CountEditedMission(int32_t difficulty);
void CountPlayedMission(int32_t difficulty);

// The counter of a reward row of the kind, 64-bit: a negative counter or sum counts as 2,147,483,647;
// for mission-play types 7 and 8 the total above its baseline. reached tells whether the row's
// condition is met; false for a rarity, difficulty or type the rules do not know.
int64_t CreationRewardCounter(int32_t kind, const CreationRewardRow& row, bool* reached);

// Kind 2 rows of type 7 or 8 only: true while a mission-play row of another type is below its condition.
bool IsRewardLocked(int32_t kind, int32_t id);
// Kinds 0 and 1: the claimed bit of the row's index; kind 2: type 7 when B1 is not 0 and equals T1,
// type 8 likewise with B2 and T2, else the claimed bit. A row at or past its kind's 32, 64 or 64 bits
// has no bit: not claimed (it reads locked).
bool IsRewardClaimed(int32_t kind, int32_t id);
// Sets the claimed bit of the first row with the id (nothing for an unknown id or a row without a bit).
void MarkRewardClaimed(int32_t kind, int32_t id);
// Rows of the three tables in state 3.
int32_t CountAchievedRewards();
// total = rows of the three tables, done = rows in state 3 or 4.
void CountRewardProgress(int32_t* done, int32_t* total);
// The rewards of the row's "reward_label" (the reward group look-up replaces the list's content; nothing
// for an empty label or an unknown row); the fresh form empties the list first in any case.
void GetRewardItems(int32_t kind, int32_t id, std::vector<RewardEntry>& rewards);
void GetRewardItemsFresh(int32_t kind, int32_t id, std::vector<RewardEntry>& rewards);
// The texts of the row's first reward: the name (kind 6: the blank-card pattern's ability text, empty
// and logged for a missing pattern; kind 7: entry 62 of message file 13; others: the item's display name)
// and the amount (currency: entry 136 of message file 3 with "<value>" as the grouped count; others: " ×"
// and the count). Both empty for a row without rewards or an unknown id.
void GetRewardText(std::string& name, std::string& amount, int32_t kind, int32_t id);

} // namespace Vantor::Velk
