#include "game/battle/chara/BattleCharaModel.h"

#include "game/battle/BattleChara.h"
#include "game/battle/load/BattleResourceTable.h"
#include "game/data/CardDatabase.h"
#include "game/resource/TextTable.h"
#include "game/resource/model/CharacterDescriptionPath.h"
#include "game/resource/model/CharacterRig.h"

#include <vector>

namespace Vantor::Velk {

BattleCharaModel::BattleCharaModel() {
    Reset();
}

namespace {
constexpr const char* kCommonFingerFile = "resource/Battle/character/motion/cmn/CMN_FINGER.emb";
} // namespace

BattleCharaModel::~BattleCharaModel() {
    if (rig) {
        rig->Release();
    }
}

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
    rig = std::make_shared<CharacterRig>();
    const CardDatabase* database = CardDatabase::GetInstance();
    if (cardIndex > 0 && newOwner != nullptr) {
        owner = newOwner;
        if (database != nullptr) {
            descriptionPath = CharacterDescriptionPath(database->GetCharacterCode(cardIndex),
                                                       database->ParseHexField(cardIndex),
                                                       database->GetFormNumber(cardIndex));
        }
    }
    if (!descriptionPath.empty()) {
        rig->RequestDescription(descriptionPath);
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
    if (owner == nullptr || descriptionPath.empty() || !rig) {
        return 0; // no description: never ready
    }
    if (loadState == 0) {
        BattleResourceTable* table = BattleResourceTable::GetInstance();
        if (table != nullptr && !table->AreAllSlotsLoaded()) {
            return 0;
        }
        LoadMotions();
    }
    if (rig->Poll() == 0) {
        return 0;
    }
    if (loadState == 2) {
        owner->ApplyAttachments();
        loadState = kLoadReady;
        return 1;
    }
    rig->Build();
    loadState = 2;
    return 0;
}

void BattleCharaModel::Reload() {
    if (rig) {
        rig->Release();
        rig->Request(owner != nullptr ? owner->resourceSlot : -1, descriptionName);
    }
    loadState = 1;
}

void BattleCharaModel::LoadMotions() {
    AddBattleMotionSet(0, 0, 0);
    AddBattleMotionSet(0, 70, 7);
    Reload();
    SetHidden(true);
}

void BattleCharaModel::AddBattleMotionSet(int32_t category, int32_t column, int32_t set) {
    BattleResourceTable* table = BattleResourceTable::GetInstance();
    if (table == nullptr) {
        return;
    }
    const uint8_t* package = table->GetSlotFile(category, column, 0);
    uint8_t* events = table->GetSlotFile(category, column, 1);
    const size_t eventsSize = table->GetSlotFileSize(category, column, 1);
    if (package == nullptr) {
        return;
    }
    const std::string path = "resource/" + table->GetSlotPath(category, column, 0);
    const TextTable names(package, table->GetSlotFileSize(category, column, 0));
    std::vector<std::string> ordered;
    names.GetNamesInNumberOrder(ordered);
    for (size_t index = 0; index < ordered.size(); ++index) {
        if (ordered[index].find("Dummy") == std::string::npos) {
            AddMotion(path, static_cast<int32_t>(index), set, static_cast<int32_t>(index), events, eventsSize);
        }
    }
}

void BattleCharaModel::AddMotion(const std::string& packagePath, int32_t motion, int32_t set, int32_t number,
                                 uint8_t* eventImage, size_t eventImageSize) {
    if (eventImage != nullptr) {
        MarkMotionEventImageReady(eventImage, eventImageSize);
    }
    motionKeys[set * 1000 + number] = motionCount;
    motionEvents[motionCount] = eventImage;
    if (rig) {
        rig->SetMotionFile(motionCount, owner != nullptr ? owner->resourceSlot : -1, packagePath, motion);
        rig->SetFingerFile(motionCount, kCommonFingerFile);
    }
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
