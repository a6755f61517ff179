#pragma once
// The player's card-editor possessions and creation settings: the owned parts, the blank cards, the
// edited cards, the creation point pool and the edited-card capacity, the BGM choices of scenes 9 and
// 10 and the mode byte. One instance (GetInstance): its constructor registers it and its destructor
// clears it. Main thread only.

#include "game/menu/cardedit/BlankCard.h"
#include "game/menu/cardedit/EditCardRecord.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Vantor::Velk {

// One owned card-edit part.
struct OwnedPart {
    int32_t id = -1;
    uint16_t count = 0;
    uint16_t isNew = 0;
};

class CreationData {
public:
    static constexpr int32_t kDefaultCapacity = 100;

    CreationData();
    ~CreationData();
    CreationData(const CreationData&) = delete;
    CreationData& operator=(const CreationData&) = delete;

    // The registered instance, or null.
    static CreationData* GetInstance();

    // Updates the part's entry or appends one.
    void SetPartCount(int32_t id, uint16_t count, uint16_t isNew);
    // The part's entry, or null.
    const OwnedPart* FindPart(int32_t id) const;
    // The pending mission record before a mission battle: every value 0 except the 22nd -1, the 39th 1
    // and the 57th -1.
    void ResetPendingMission();

    static constexpr size_t kPendingMissionValues = 57;
    // The mission a battle about to start plays (57 values).
    std::array<int32_t, kPendingMissionValues> pendingMission{};

    std::vector<OwnedPart> ownedParts;
    std::vector<BlankCard> blankCards;
    std::vector<EditCardRecord> editedCards;
    int32_t pointPool = 0;                  // creation points not yet invested
    int32_t capacity = kDefaultCapacity;    // highest edited-card id the player may use
    int32_t bgmKind9 = -1;                  // BGM choice of scene 9
    int32_t bgmCue9 = -1;
    int32_t bgmKind10 = -1;                 // BGM choice of scene 10
    int32_t bgmCue10 = -1;
    uint8_t mode = 0;                       // 1 or 2: which of scenes 9 and 10 is flagged
};

// Writes the creation data into the creation card save block: marker -9, pool and capacity, the blank
// cards, then (when that succeeded) the edited cards. 1 when both were written; 0 without the block or
// the creation data.
int32_t WriteCreationSaveData();
// Reads the creation data back when the block's marker is -9: pool and capacity, the blank cards, then
// (when that succeeded) the edited cards. 1 when both succeeded; 0 otherwise.
int32_t ReadCreationSaveData();

} // namespace Vantor::Velk
