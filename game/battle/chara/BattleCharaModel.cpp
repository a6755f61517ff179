#include "game/battle/chara/BattleCharaModel.h"

#include "game/battle/BattleChara.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/data/CardDatabase.h"
#include "game/resource/model/CharacterDescriptionPath.h"

namespace Vantor::Velk {

BattleCharaModel::BattleCharaModel() {
    Reset();
}

BattleCharaModel::~BattleCharaModel() = default;

void BattleCharaModel::Reset() {
    descriptionPath.clear();
    descriptionName.clear();
    position = {0.0f, 0.0f, 0.0f, 1.0f};
    rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    scale = {1.0f, 1.0f, 1.0f, 1.0f};
    motionSet = -1;
    motionNumber = -1;
    motionIndex = -1;
    motionKeys.clear();
    motionEvents.clear();
    motionCount = 0;
    loadState = 0;
}

void BattleCharaModel::Setup(int32_t cardIndex, BattleChara* newOwner) {
    Reset();
    const CardDatabase* database = CardDatabase::GetInstance();
    if (cardIndex > 0 && newOwner != nullptr) {
        owner = newOwner;
        if (database != nullptr) {
            descriptionPath = CharacterDescriptionPath(database->GetCharacterCode(cardIndex),
                                                       database->ParseHexField(cardIndex),
                                                       database->GetFormNumber(cardIndex));
        }
    }
    const int32_t slot = owner != nullptr ? owner->resourceSlot : 0;
    SetPosition({static_cast<float>(slot % 9), 0.0f, 0.0f, 1.0f});
    const size_t dot = descriptionPath.rfind('.');
    const size_t slash = descriptionPath.rfind('/');
    descriptionName = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                          ? descriptionPath.substr(0, dot)
                          : descriptionPath;
}

int32_t BattleCharaModel::UpdateLoading() {
    if (loadState == kLoadReady) {
        return 1;
    }
    if (owner == nullptr || descriptionPath.empty()) {
        return 0; // no description: never ready
    }
    if (loadState == 0) {
        BattleResourceTable* table = BattleResourceTable::GetInstance();
        if (table != nullptr && !table->AreAllSlotsLoaded()) {
            return 0;
        }
        loadState = 1;
        SetHidden(true);
    }
    if (loadState == 2) {
        owner->ApplyAttachments();
        loadState = kLoadReady;
        return 1;
    }
    loadState = 2;
    return 0;
}

void BattleCharaModel::AddMotion(const std::string& /*packagePath*/, int32_t /*motion*/, int32_t set, int32_t number,
                                 uint8_t* eventImage, size_t eventImageSize) {
    if (eventImage != nullptr) {
        MarkMotionEventImageReady(eventImage, eventImageSize);
    }
    motionKeys[set * 1000 + number] = motionCount;
    motionEvents[motionCount] = eventImage;
    ++motionCount;
}

void BattleCharaModel::ForgetMotionEvents(const uint8_t* image) {
    for (auto& [index, events] : motionEvents) {
        if (events == image) {
            events = nullptr;
        }
    }
}

} // namespace Vantor::Velk
