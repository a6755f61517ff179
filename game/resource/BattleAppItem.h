#pragma once
// Battle app item entries for rewards: turning an app id won as a reward into an equipped-item
// entry with the app's fixed parameters, and telling unique apps from repeatable ones.
// Main thread only.

#include <cstdint>

namespace Vantor::Velk {

struct ItemEntry;

// Answers whether the game system exists; the game root installs one for its lifetime. Some apps
// can only be made into entries once it exists.
class GameSystemPresence {
public:
    virtual ~GameSystemPresence() = default;
    virtual bool GameSystemExists() const = 0;
};

// Installs the presence query (not owned; null uninstalls). Without one, no game system exists.
void SetGameSystemPresence(const GameSystemPresence* presence);

// Builds the item entry of an app from the app parameter table. The entry is cleared first. False
// when the id is not in the table (the entry stays cleared), and for an app whose entry is
// pre-filled while no game system exists (only the id is stored then). Out null returns false.
bool MakeAppItemEntry(int32_t appId, ItemEntry* out);

// True when the id is in the app parameter table.
bool HasAppParameters(int32_t appId);

// False for the unique apps, true for every other id.
bool IsRepeatableApp(int32_t appId);

} // namespace Vantor::Velk
