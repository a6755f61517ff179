#pragma once
// The tournament manager: the cabinet's shop record and schedule that the keepalive reply fills, the shop
// tournament record and the entry record that the score calculation fills with the player's avatar data.
// The game system creates the one instance at construction and keeps it for its lifetime. Main thread
// only.

#include <array>
#include <cstdint>
#include <string>

namespace Vantor::Velk::Menu::Vexil {

// The shop tournament record (the fields read outside this class).
struct VexilTournament {
    uint8_t flag = 0;
    uint8_t leagueLevel = 0;
    int32_t stage = 0;
    int32_t mode = 1; // 1: the shop tournament
    uint32_t seed = 0;
    uint32_t serverValue = 0;
};

// The player's avatar data entered into the tournament after a battle.
struct VexilEntryRecord {
    bool filled = false;
    int32_t avatarRace = -1;
    int32_t avatarKind = -1;
    int32_t avatarStatTotal = 0;
    int32_t itemCount = 0;
    int32_t accessoryCount = 0;
    std::array<int32_t, 2> itemCounters{};
};

class VexilManager {
public:
    // The default shop id used when the keepalive reply names none.
    static constexpr int32_t kDefaultLocationId = 48;

    // Registers the instance: location id 48, schedule 0, tournament mode 1, empty entry record.
    VexilManager();
    // Clears the instance.
    virtual ~VexilManager();
    VexilManager(const VexilManager&) = delete;
    VexilManager& operator=(const VexilManager&) = delete;

    // The instance, or null.
    static VexilManager* GetInstance();

    int32_t locationId = kDefaultLocationId;
    std::string locationName;
    int32_t phase = 0;
    int32_t switchTime = 0;
    int32_t eventId = 0;
    int32_t eventValue = 0;
    std::string announcement;
    int32_t announcementEnd = 0;
    bool announcementFlag = false;
    VexilTournament tournament;
    VexilEntryRecord entry;
    int32_t announceCounter = 0;
};

} // namespace Vantor::Velk::Menu::Vexil
