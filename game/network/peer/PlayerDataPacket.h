#pragma once
// The player-data packet (type 1): what the player-data screens send of the local player (the
// selection list, two game values, the selected slot and its records, the avatar's parameters and
// name-table indices, the player record's value) and apply of the remote one. Every value read from
// a received packet is range-checked before it is written anywhere; refused values are logged.

#include "game/network/peer/Packet.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Network {

// The fields of a player-data packet.
struct PlayerData {
    // The selection entries (card indices), at most eight.
    std::vector<int32_t> selection;
    std::array<int32_t, 2> values{};
    // The selected slot and its two records (24 and 12 bytes).
    uint8_t slot = 0;
    std::array<uint8_t, 24> record{};
    std::array<uint8_t, 12> secondRecord{};
    // The avatar: a byte, three card parameters, its main entry and seven entries in the card name
    // tables, three further bytes and a 32-bit value.
    uint8_t avatarByte = 0;
    std::array<uint16_t, 3> parameters{};
    uint16_t mainEntry = 0;
    std::array<uint16_t, 7> entries{};
    std::array<uint8_t, 3> avatarBytes{};
    int32_t avatarValue = 0;
    // The player record's value (0 without a player session).
    int32_t playerValue = 0;
};

class PlayerDataPacket : public Packet {
public:
    static constexpr int32_t kType = 1;
    static constexpr size_t kSelectionSlots = 8;
    // A received selection list takes at most seven entries.
    static constexpr size_t kAppliedEntries = 7;

    // The constructor's defaults: eight empty selection entries (-1), the time stamp at 60, 1.0 at 84.
    PlayerDataPacket();

    // Writes the fields that the local game state holds: the local side's selection list (-1 after
    // its count) and the avatar status' three card parameters. Nothing without a game system.
    void Fill();

    // The whole layout.
    void WriteData(const PlayerData& data);
    PlayerData ReadData() const;

    // The received fields with every outside value range-checked: a selection entry that is not a
    // card index of the card database, a slot beyond the avatar slots (its records go with it), a
    // name-table index beyond its table, a card parameter above the top parameter cap. Refused
    // values are logged and read as absent (entries dropped, the slot and records 0, indices and
    // parameters 0); `refused` (optional) counts them.
    PlayerData ReadChecked(int32_t* refused = nullptr) const;

    // Rebuilds the remote side's selection list (game system side 1) from the checked entries, at
    // most seven and not beyond the list's capacity; nothing without a game system. Returns the
    // checked fields for the screens that hand them on (with copyValues clear, values read 0).
    PlayerData Apply(bool copyValues, int32_t* refused = nullptr) const;
};

} // namespace Vantor::Network
