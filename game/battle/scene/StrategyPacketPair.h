#pragma once
// The strategy phase's exchange of arrangements between the peers: packet type 3, 112 bytes. Each
// side sends its team 0 (positions already mirrored for the receiver) and applies the received one
// to its team 1. Received values are checked before use: the decision time is held to the timer's
// range, non-finite positions leave the unit where it stands, and slots outside 0..8 are ignored.
// Main thread only.

#include "game/battle/scene/ScenePeerMessage.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

struct BattleFieldExtents;
struct BattleTeam;

class StrategyPacketPair : public ScenePeerMessage {
public:
    static constexpr int32_t kType = 3;
    static constexpr uint32_t kSize = 112;
    static constexpr size_t kDecisionOffset = 24;
    static constexpr size_t kXOffset = 28;
    static constexpr size_t kDepthOffset = 60;
    static constexpr size_t kLinkOffset = 92;
    static constexpr size_t kHolderOffset = 100;
    static constexpr size_t kPartnerOffset = 104;
    static constexpr int32_t kCarriedSlots = 8;
    static constexpr uint8_t kNoLink = 255;
    static constexpr int32_t kMaxDecisionTime = 2700;
    static constexpr int32_t kGiantKind = 4;

    // The received arrangement, checked.
    struct Arrangement {
        int32_t decisionTime = 0;
        std::array<float, kCarriedSlots> x{};
        std::array<float, kCarriedSlots> depth{};
        std::array<bool, kCarriedSlots> placed{};
        std::array<uint8_t, kCarriedSlots> links{};
        int32_t holder = -1;
        int32_t partner = -1;
    };

    StrategyPacketPair();

    // The stored depth of a unit in row 0..3: 6.90625 - 1.6875 x row.
    static float DepthOfRow(int32_t row);
    // The row a received giant's depth falls in: up to 2.6875 row 3, up to 4.375 row 2, up to 6.0625
    // row 1, else row 0.
    static int32_t RowOfDepth(float depth);
    // A giant's place on the floor from its horizontal and depth ratios (0..1): out[0] = x, out[1] = z
    // (not yet mirrored).
    static void GiantPlace(float m, float l, const BattleFieldExtents& extents, float out[2]);
    // The tournament's stage class of a stage value: the first i with v >= (8, 5, 2, 1)[i]; -1 for 0.
    static int32_t StageClass(int32_t stageValue);

    // Fills the outgoing message from the team (its slots 0..7) with the decision time.
    void Fill(const BattleTeam& team, int32_t decisionTime);
    // The received arrangement with its values checked.
    Arrangement Received() const;
};

} // namespace Vantor::Velk
