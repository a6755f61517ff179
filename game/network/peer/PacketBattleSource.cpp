#include "game/network/peer/PacketBattleSource.h"

namespace Vantor::Network {

namespace {
PacketBattleSource* g_packetBattleSource = nullptr;
}

const PacketUnitAttachment* PacketUnitView::FindAttachment(int32_t kind) const {
    const size_t count = attachmentCount < kMaxAttachments ? attachmentCount : kMaxAttachments;
    for (size_t i = 0; i < count; ++i) {
        if (attachments[i].kind == kind) {
            return &attachments[i];
        }
    }
    return nullptr;
}

PacketBattleSource* PacketBattleSource::GetInstance() {
    return g_packetBattleSource;
}

void PacketBattleSource::SetInstance(PacketBattleSource* source) {
    g_packetBattleSource = source;
}

} // namespace Vantor::Network
