#pragma once
// The card-derived table of the player data, built after the card database is loaded: the number of
// cards the database holds when built. The game root replaces it after each card database load. Main
// thread only.

#include <cstdint>

namespace Vantor::Velk {

class PlayerCardTable {
public:
    // Builds from the current card database (an empty table without one).
    PlayerCardTable();
    ~PlayerCardTable();
    PlayerCardTable(const PlayerCardTable&) = delete;
    PlayerCardTable& operator=(const PlayerCardTable&) = delete;

    static PlayerCardTable* GetInstance();

    bool HasCardDatabase() const { return m_hasDatabase; }

private:
    bool m_hasDatabase = false;
};

} // namespace Vantor::Velk
