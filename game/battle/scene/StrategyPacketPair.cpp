#include "game/battle/scene/StrategyPacketPair.h"

#include "game/battle/BattleFieldExtents.h"
#include "game/battle/BattleTeam.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

namespace {

constexpr float kBackDepth = 6.90625f;
constexpr float kRowStep = 1.6875f;

} // namespace

StrategyPacketPair::StrategyPacketPair() : ScenePeerMessage(kType, kSize) {
    ResetOutgoing();
    Outgoing().Fill(kLinkOffset, kCarriedSlots, kNoLink);
}

float StrategyPacketPair::DepthOfRow(int32_t row) {
    return kBackDepth - kRowStep * static_cast<float>(row);
}

int32_t StrategyPacketPair::RowOfDepth(float depth) {
    if (depth <= 2.6875f) {
        return 3;
    }
    if (depth <= 4.375f) {
        return 2;
    }
    if (depth <= 6.0625f) {
        return 1;
    }
    return 0;
}

void StrategyPacketPair::GiantPlace(float m, float l, const BattleFieldExtents& extents, float out[2]) {
    const float a = extents.nearWidth;
    const float b = extents.farWidth;
    const float c = extents.nearDepth;
    const float d = extents.farDepth;
    const float w = a - (a - b) * l;
    out[0] = m * w - w / 2.0f;
    out[1] = c - std::fabs(d - c) * l;
}

int32_t StrategyPacketPair::StageClass(int32_t stageValue) {
    constexpr int32_t kThresholds[4] = {8, 5, 2, 1};
    for (int32_t i = 0; i < 4; ++i) {
        if (stageValue >= kThresholds[i]) {
            return i;
        }
    }
    return -1;
}

void StrategyPacketPair::Fill(const BattleTeam& team, int32_t decisionTime) {
    ResetOutgoing();
    Network::Packet& packet = Outgoing();
    packet.Write<int32_t>(kDecisionOffset, decisionTime);
    packet.Fill(kXOffset, sizeof(float) * 2 * kCarriedSlots, 0);
    packet.Fill(kLinkOffset, kCarriedSlots, kNoLink);
    packet.Write<int32_t>(kHolderOffset, -1);
    packet.Write<int32_t>(kPartnerOffset, -1);
    for (int32_t slot = 0; slot < kCarriedSlots; ++slot) {
        const BattleUnit* unit = team.GetUnit(slot);
        if (unit == nullptr || !unit->HasCharacter()) {
            continue;
        }
        float x = 0.0f;
        float z = 0.0f;
        if (unit->chara.specialKind == kGiantKind) {
            float place[2];
            GiantPlace(unit->placement.nx, unit->placement.ny, BattleFieldExtents::Current(), place);
            x = place[0];
            z = place[1];
        } else {
            x = unit->chara.position[0];
            z = -DepthOfRow(unit->zone);
        }
        const size_t offset = static_cast<size_t>(slot) * sizeof(float);
        packet.Write<float>(kXOffset + offset, -x);
        packet.Write<float>(kDepthOffset + offset, -z);
    }
}

StrategyPacketPair::Arrangement StrategyPacketPair::Received() const {
    const Network::Packet& packet = Incoming();
    Arrangement out;
    out.decisionTime = std::clamp(packet.Read<int32_t>(kDecisionOffset), 0, kMaxDecisionTime);
    for (int32_t slot = 0; slot < kCarriedSlots; ++slot) {
        const size_t offset = static_cast<size_t>(slot) * sizeof(float);
        const float x = packet.Read<float>(kXOffset + offset);
        const float depth = packet.Read<float>(kDepthOffset + offset);
        const size_t index = static_cast<size_t>(slot);
        out.placed[index] = std::isfinite(x) && std::isfinite(depth);
        out.x[index] = out.placed[index] ? x : 0.0f;
        out.depth[index] = out.placed[index] ? depth : 0.0f;
        out.links[index] = packet.Read<uint8_t>(kLinkOffset + index);
    }
    const int32_t holder = packet.Read<int32_t>(kHolderOffset);
    const int32_t partner = packet.Read<int32_t>(kPartnerOffset);
    out.holder = holder >= 0 && holder <= 8 ? holder : -1;
    out.partner = partner >= 0 && partner <= 8 ? partner : -1;
    return out;
}

} // namespace Vantor::Velk
