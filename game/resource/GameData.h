#pragma once
// The process-wide game data: the game-data file "resource/common/gamedata/gamedata.txt" (format in
// GameDataFile.h), read once and kept for the whole run. Each user owns one or more sections of it
// and documents them beside its code.

#include "game/resource/GameDataFile.h"

namespace Vantor::Velk {

class GameData {
public:
    static constexpr const char* kFilePath = "resource/common/gamedata/gamedata.txt";

    // The process-wide contents. The first call after start-up (or after Reset) reads kFilePath
    // through the file layer when neither Load nor Install ran before; a file that cannot be read
    // or is bad leaves the contents empty (with a log line) and is not read again until Load.
    // The reference and the texts inside stay valid until the next Load, Install or Reset.
    // Safe to call from any thread.
    static const GameDataFile& Get();

    // Reads the file now (replacing the contents). False when it cannot be read or is bad; the
    // contents are then empty. Call while no other thread reads the game data.
    static bool Load(const char* path = kFilePath);

    // Replaces the contents with the given data (tests and tools). Call while no other thread reads
    // the game data.
    static void Install(GameDataFile data);

    // Empties the contents; the next Get reads the file again.
    static void Reset();
};

} // namespace Vantor::Velk
