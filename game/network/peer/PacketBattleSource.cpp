#include "game/network/peer/PacketBattleSource.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Network {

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
    return InstanceSlot<PacketBattleSource>::GetInstance();
}

void PacketBattleSource::SetInstance(PacketBattleSource* source) {
    InstanceSlot<PacketBattleSource>::SetInstance(source);
}

} // namespace Vantor::Network
