#include "game/network/peer/PlayerDataPacket.h"

#include "engine/core/Log.h"
#include "game/data/AvatarStatus.h"
#include "game/data/CardDatabase.h"
#include "game/data/SavePlayData.h"
#include "game/spine/GameSystem.h"

#include <cstring>

namespace Vantor::Network {

namespace {

constexpr size_t kSelectionOffset = 24;
constexpr size_t kRecordOffset = 64;
constexpr size_t kSecondRecordOffset = 88;

int32_t CardCount() {
    const Velk::CardDatabase* database = Velk::CardDatabase::GetInstance();
    return database != nullptr ? database->GetCardCount() : 0;
}

// The sizes of the card name tables: the main-entry table (the units) and the entry table (the
// abilities); 0 without a card database.
int32_t MainEntryCount() {
    const Velk::CardDatabase* database = Velk::CardDatabase::GetInstance();
    return database != nullptr ? database->GetUnitCount() : 0;
}

int32_t EntryCount() {
    const Velk::CardDatabase* database = Velk::CardDatabase::GetInstance();
    return database != nullptr ? database->GetAbilityCount() : 0;
}

// A name-table index: 0 (absent) or a row of the table.
bool IsTableIndex(uint16_t index, int32_t count) {
    return index == 0 || static_cast<int32_t>(index) < count;
}

} // namespace

PlayerDataPacket::PlayerDataPacket() : Packet(ConstructPacket(kType)) {}

void PlayerDataPacket::Fill() {
    const Velk::GameSystem* game = Velk::GameSystem::GetInstance();
    if (game == nullptr) {
        return;
    }
    const std::shared_ptr<Velk::PlayerCardList> list = game->GetSideWeak(0).lock();
    const size_t count = list != nullptr ? list->GetCount() : 0;
    for (size_t i = 0; i < kSelectionSlots; ++i) {
        Packet::Write<int32_t>(kSelectionOffset + 4 * i, i < count ? list->Get(i) : -1);
    }
    if (const Velk::AvatarStatus* avatar = Velk::AvatarStatus::GetInstance()) {
        for (int32_t i = 0; i < 3; ++i) {
            Packet::Write<uint16_t>(102 + 2 * static_cast<size_t>(i),
                                    static_cast<uint16_t>(avatar->GetCardParameter(0, i)));
        }
    }
}

void PlayerDataPacket::WriteData(const PlayerData& data) {
    for (size_t i = 0; i < kSelectionSlots; ++i) {
        Packet::Write<int32_t>(kSelectionOffset + 4 * i, i < data.selection.size() ? data.selection[i] : -1);
    }
    Packet::Write<int32_t>(56, data.values[0]);
    Packet::Write<int32_t>(60, data.values[1]);
    std::memcpy(Data() + kRecordOffset, data.record.data(), data.record.size());
    std::memcpy(Data() + kSecondRecordOffset, data.secondRecord.data(), data.secondRecord.size());
    Packet::Write<uint8_t>(100, data.slot);
    Packet::Write<uint8_t>(101, data.avatarByte);
    for (size_t i = 0; i < data.parameters.size(); ++i) {
        Packet::Write<uint16_t>(102 + 2 * i, data.parameters[i]);
    }
    Packet::Write<uint16_t>(108, data.mainEntry);
    for (size_t i = 0; i < data.entries.size(); ++i) {
        Packet::Write<uint16_t>(110 + 2 * i, data.entries[i]);
    }
    for (size_t i = 0; i < data.avatarBytes.size(); ++i) {
        Packet::Write<uint8_t>(124 + i, data.avatarBytes[i]);
    }
    Packet::Write<int32_t>(128, data.avatarValue);
    Packet::Write<int32_t>(132, data.playerValue);
}

PlayerData PlayerDataPacket::ReadData() const {
    PlayerData data;
    for (size_t i = 0; i < kSelectionSlots; ++i) {
        const int32_t entry = Packet::Read<int32_t>(kSelectionOffset + 4 * i);
        if (entry != -1) {
            data.selection.push_back(entry);
        }
    }
    data.values = {Packet::Read<int32_t>(56), Packet::Read<int32_t>(60)};
    std::memcpy(data.record.data(), Data() + kRecordOffset, data.record.size());
    std::memcpy(data.secondRecord.data(), Data() + kSecondRecordOffset, data.secondRecord.size());
    data.slot = Packet::Read<uint8_t>(100);
    data.avatarByte = Packet::Read<uint8_t>(101);
    for (size_t i = 0; i < data.parameters.size(); ++i) {
        data.parameters[i] = Packet::Read<uint16_t>(102 + 2 * i);
    }
    data.mainEntry = Packet::Read<uint16_t>(108);
    for (size_t i = 0; i < data.entries.size(); ++i) {
        data.entries[i] = Packet::Read<uint16_t>(110 + 2 * i);
    }
    for (size_t i = 0; i < data.avatarBytes.size(); ++i) {
        data.avatarBytes[i] = Packet::Read<uint8_t>(124 + i);
    }
    data.avatarValue = Packet::Read<int32_t>(128);
    data.playerValue = Packet::Read<int32_t>(132);
    return data;
}

PlayerData PlayerDataPacket::ReadChecked(int32_t* refused) const {
    PlayerData data = ReadData();
    int32_t bad = 0;
    const int32_t cards = CardCount();
    std::vector<int32_t> entries;
    for (const int32_t entry : data.selection) {
        if (entry >= 0 && entry < cards) {
            entries.push_back(entry);
        } else {
            LogPrint("Network", "player data: selection entry %d refused (cards: %d)", entry, cards);
            ++bad;
        }
    }
    data.selection = std::move(entries);
    if (data.slot >= Velk::SavePlayData::kMaxAvatarSlots) {
        LogPrint("Network", "player data: slot %u refused with its records", static_cast<unsigned>(data.slot));
        data.slot = 0;
        data.record.fill(0);
        data.secondRecord.fill(0);
        ++bad;
    }
    const int32_t mainEntries = MainEntryCount();
    if (!IsTableIndex(data.mainEntry, mainEntries)) {
        LogPrint("Network", "player data: main entry %u refused (table: %d)", static_cast<unsigned>(data.mainEntry),
                 mainEntries);
        data.mainEntry = 0;
        ++bad;
    }
    const int32_t tableEntries = EntryCount();
    for (uint16_t& index : data.entries) {
        if (!IsTableIndex(index, tableEntries)) {
            LogPrint("Network", "player data: entry %u refused (table: %d)", static_cast<unsigned>(index),
                     tableEntries);
            index = 0;
            ++bad;
        }
    }
    for (uint16_t& parameter : data.parameters) {
        if (parameter > Velk::AvatarStatus::kTopParameterCap) {
            LogPrint("Network", "player data: card parameter %u refused", static_cast<unsigned>(parameter));
            parameter = 0;
            ++bad;
        }
    }
    if (refused != nullptr) {
        *refused = bad;
    }
    return data;
}

PlayerData PlayerDataPacket::Apply(bool copyValues, int32_t* refused) const {
    PlayerData data = ReadChecked(refused);
    if (!copyValues) {
        data.values = {0, 0};
    }
    Velk::GameSystem* game = Velk::GameSystem::GetInstance();
    if (game == nullptr) {
        return data;
    }
    game->ClearBattleDeck();
    for (size_t i = 0; i < data.selection.size() && i < kAppliedEntries; ++i) {
        if (!game->AppendBattleDeck(data.selection[i])) {
            break;
        }
    }
    return data;
}

} // namespace Vantor::Network
