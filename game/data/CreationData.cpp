#include "game/data/CreationData.h"

#include "engine/core/InstanceSlot.h"
#include "game/data/SaveCreationCardData.h"

namespace Vantor::Velk {

CreationData::CreationData() {
    InstanceSlot<CreationData>::SetInstance(this);
}

CreationData::~CreationData() {
    InstanceSlot<CreationData>::ClearInstance(this);
}

CreationData* CreationData::GetInstance() {
    return InstanceSlot<CreationData>::GetInstance();
}

void CreationData::SetPartCount(int32_t id, uint16_t count, uint16_t isNew) {
    for (OwnedPart& part : ownedParts) {
        if (part.id == id) {
            part.count = count;
            part.isNew = isNew;
            return;
        }
    }
    ownedParts.push_back(OwnedPart{id, count, isNew});
}

void CreationData::ResetPendingMission() {
    pendingMission.fill(0);
    pendingMission[21] = -1;
    pendingMission[38] = 1;
    pendingMission[56] = -1;
}

const OwnedPart* CreationData::FindPart(int32_t id) const {
    for (const OwnedPart& part : ownedParts) {
        if (part.id == id) {
            return &part;
        }
    }
    return nullptr;
}

int32_t WriteCreationSaveData() {
    SaveCreationCardData* block = SaveCreationCardData::GetInstance();
    CreationData* creation = CreationData::GetInstance();
    if (block == nullptr || creation == nullptr) {
        return 0;
    }
    SaveImage& image = block->Image();
    image.Set<int32_t>(SaveCreationCardData::kMarker, SaveCreationCardData::kStoredMarker);
    image.Set<int32_t>(SaveCreationCardData::kPointPool, creation->pointPool);
    image.Set<int32_t>(SaveCreationCardData::kCapacity, creation->capacity);
    if (block->StoreListA(creation->blankCards) != 1) {
        return 0;
    }
    return block->StoreCards(creation->editedCards);
}

int32_t ReadCreationSaveData() {
    SaveCreationCardData* block = SaveCreationCardData::GetInstance();
    CreationData* creation = CreationData::GetInstance();
    if (block == nullptr || creation == nullptr ||
        block->Image().Get<int32_t>(SaveCreationCardData::kMarker) != SaveCreationCardData::kStoredMarker) {
        return 0;
    }
    const SaveImage& image = block->Image();
    creation->pointPool = image.Get<int32_t>(SaveCreationCardData::kPointPool);
    creation->capacity = image.Get<int32_t>(SaveCreationCardData::kCapacity);
    if (block->RestoreListA(&creation->blankCards) != 1) {
        return 0;
    }
    return block->RestoreCards(&creation->editedCards);
}

} // namespace Vantor::Velk
