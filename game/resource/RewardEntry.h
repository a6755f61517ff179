#pragma once
// Reward entries: the three-number form shared by rewards, prizes, shop goods and add-on contents,
// with their icon path, display name, rarity, list-icon frame and the granting to the player's
// possessions. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantor::Velk {

class BlankCard;
struct EditSealRow;

// Stored as three signed 32-bit values in this order in tables and add-on contents.
struct RewardEntry {
    int32_t kind = 0;
    int32_t id = 0; // not read for money and creation points
    int32_t count = 0;
};
static_assert(sizeof(RewardEntry) == 12);

inline bool operator==(const RewardEntry& a, const RewardEntry& b) {
    return a.kind == b.kind && a.id == b.id && a.count == b.count;
}

enum class RewardKind : int32_t {
    Money = 0,
    Accessory = 1,
    Item = 2,
    Seal = 3, // an accessory's seal (ids 1..10000) or a card-edit resource (other ids)
    BattleApp = 4,
    Card = 5,
    BlankCard = 6,   // a blank card for the card editor
    PlayCounter = 7, // creation points
    AccessorySet = 8,
    SealSet = 9,
};

// Money never passes this value.
constexpr uint32_t kMoneyCap = 999999999;

// Highest accessory id; seal entries with larger ids name card-edit resources.
constexpr int32_t kMaxAccessoryId = 10000;

// The item that receives the points of an already registered card.
constexpr int32_t kCardPointItemId = 3;

// Money for each accessory beyond its ownership limit, by rarity_id 0..5 (other rarities give 0).
constexpr std::array<uint32_t, 6> kMoneyPerAccessoryRarity = {100, 300, 500, 1000, 3000, 5000};
// Points for a card that is already registered, by card rarity index 0..6.
constexpr std::array<int32_t, 7> kRegisteredCardPoints = {1, 4, 10, 8, 8, 20, 40};
// Value of a blank card that finds no free number, by card rarity index 0..6.
constexpr std::array<int32_t, 7> kBlankCardValueByRarity = {300, 1000, 3000, 3000, 3000, 5000, 5000};

// Card rarity codes: "C" 0, "R" 1, "SR" 2, "CP" 3, "CP2" 3, "P" 4, "UR" 5, "SEC" 6; any other 3.
int32_t RarityFromCode(std::string_view code);
// Rank of a code: C 0, R 1, SR 2, CP, CP2, P and unknown codes 3, UR 4, SEC 5.
int32_t RarityRankFromCode(std::string_view code);

// Icon texture path (always ending in ".dds") and display name of an entry. Mode 1 adds the
// "usable in the card editor" note to accessories that allow it; withRarity puts the rarity label
// before the name. Unknown ids give default paths and empty names.
void GetItemIconPath(const RewardEntry& entry, std::string& name, std::string& path, int32_t mode, bool withRarity);

// Rarity number of an entry; 0 when the kind has none or the id is unknown.
int32_t GetRewardRarity(const RewardEntry& entry);

// Icon set and frame of a list icon; set -1 and frame 0 for unknown kinds.
void GetRewardIconFrame(int32_t kind, int32_t id, int32_t& iconSet, float& frame);

// Gives the entry to the player's possessions and returns the converted value of what could not be
// given (money, card points or the value of a blank card). Without player data, or for an entry whose
// record is missing, nothing happens and the result is 0.
int32_t GrantReward(const RewardEntry& entry);

// The card-edit resource row of an id (10001..15000 seal characters, 15001..16000 backgrounds,
// 16001..17000 frames, 17001..18000 effects); null for other ids or ids without a row. When a row is
// found and path is given, it receives "resource/mox7/creation/card_edit/" + the row's resource name.
const EditSealRow* FindCardEditResource(int32_t id, std::string* path);

// Fills the blank card from the entry's blank-card reward row. Returns the player's next free blank
// card number, or a negative value when there is none or the entry has no reward row (then the card is
// left empty).
int32_t FillEditCardFromReward(const RewardEntry& entry, BlankCard& card);

// "resource/mox7/common/texture/item/item_blank_0" + digit + ".dds": 2 for R, 3 for SR, 4 for UR,
// 1 otherwise.
void GetBlankCardIconPath(const BlankCard& card, std::string& path);

// The card rarity label + " " + the blank card's ability text.
void GetEditCardRewardName(const BlankCard& card, std::string& text);

} // namespace Vantor::Velk
