#pragma once
// The battle stadium manager: the two players' plate data (side 0 the local player, side 1 the opponent),
// the event schedule values of the keepalive reply and the copies of the player's saved stadium progress.
// The game system creates the one instance at construction and resets it per play. Main thread only.
//
// Game data (section "Stadium" of the game-data file, game/resource/GameData.h): the five default shop
// names, keys "DefaultShopName.0" to "DefaultShopName.4" (UTF-8 texts). The first is also the venue name
// the keepalive stores when the server names no venue.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk::Menu::BattleStadium {

// One side's plate data.
struct BattleStadiumPlayer {
    static constexpr size_t kShopNameCapacity = 96;

    // Back to the defaults: body type 1, shop name empty with its capacity reserved, everything else 0,
    // name empty.
    void Reset();

    std::u16string name;
    uint8_t race = 0;
    uint8_t variant = 0;
    uint8_t bodyType = 1;
    uint8_t appearance1 = 0;
    uint8_t appearance2 = 0;
    int32_t shopId = 0;
    std::string shopName;
    int32_t points = 0;
    int32_t packetKind = 0;
    int32_t rating = 0;
    uint8_t extraFlag = 0;
};

class BattleStadiumManager {
public:
    // Registers the instance; both players at their defaults, every value 0.
    BattleStadiumManager();
    // Clears the instance.
    virtual ~BattleStadiumManager();
    BattleStadiumManager(const BattleStadiumManager&) = delete;
    BattleStadiumManager& operator=(const BattleStadiumManager&) = delete;

    static constexpr int32_t kDefaultShopNameCount = 5;

    // The instance, or null.
    static BattleStadiumManager* Instance();

    // Default shop name 0..4 from the game data; "" for another index or a missing entry.
    static std::string DefaultShopName(int32_t index);

    // A new shared reference to side 0 or 1; empty for any other side.
    std::shared_ptr<BattleStadiumPlayer> GetPlayer(int32_t side) const;

    // The per-play reset: both players back to their defaults, the three saved-progress copies 0 and both
    // flags cleared.
    void ResetSession();

    int32_t reservedValue = 0;
    uint8_t savedEventId = 0;
    int32_t savedPoints = 0;
    int32_t savedRating = 0;
    bool eventChanged = false;
    bool computerOpponent = false;
    int32_t announceCounter = 0;
    int32_t phase = 0;
    int32_t switchTime = 0;
    int32_t eventId = 0;
    int32_t eventValue = 0;

private:
    std::array<std::shared_ptr<BattleStadiumPlayer>, 2> m_players;
};

} // namespace Vantor::Velk::Menu::BattleStadium
