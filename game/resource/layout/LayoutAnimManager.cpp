#include "game/resource/layout/LayoutAnimManager.h"

#include "engine/core/InstanceSlot.h"
#include "game/resource/layout/LayoutAnimPool.h"

namespace Vantor::Velk {

LayoutAnimManagerBase::~LayoutAnimManagerBase() {
    InstanceSlot<LayoutAnimManager>::SetInstance(nullptr);
}

LayoutAnimManager::LayoutAnimManager() {
    InstanceSlot<LayoutAnimManager>::SetInstance(this);
}

LayoutAnimManager::~LayoutAnimManager() {
    Terminate();
    pool.reset();
}

LayoutAnimManager* LayoutAnimManager::GetInstance() {
    return InstanceSlot<LayoutAnimManager>::GetInstance();
}

void LayoutAnimManager::AttachPool(std::unique_ptr<LayoutAnimPool> newPool) {
    pool = std::move(newPool);
}

void LayoutAnimManager::Terminate() {
    if (pool == nullptr) {
        return;
    }
    for (LayoutAnim* list : {&pool->persistentList, &pool->oneShotList, &pool->list3D}) {
        for (LayoutAnim* record = list->next; record != nullptr; record = record->next) {
            record->flags |= LayoutAnimFlag::Release;
        }
    }
    std::unique_ptr<LayoutAnimPool> detached = std::move(pool);
    detached.reset();
}

LayoutAnimHandle LayoutAnimManager::Finish(LayoutAnim* record, int32_t playerType) {
    if (record == nullptr) {
        return 0;
    }
    record->playerMask = PlayerTypeToMask(playerType);
    return LayoutAnim::ToHandle(record);
}

LayoutAnimHandle LayoutAnimManager::Create(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    return pool != nullptr ? Finish(pool->CreatePersistent(sheetId, fileIndex, sceneIndex), playerType) : 0;
}

LayoutAnimHandle LayoutAnimManager::CreateOneShot(int32_t playerType, int32_t sheetId, int32_t fileIndex,
                                                  int32_t sceneIndex) {
    return pool != nullptr ? Finish(pool->CreateOneShot(sheetId, fileIndex, sceneIndex), playerType) : 0;
}

LayoutAnimHandle LayoutAnimManager::CreateFromLayout(int32_t playerType, const LayoutFileResource* layout,
                                                     Vantor::TexturePack* textures, int32_t sceneIndex) {
    return pool != nullptr ? Finish(pool->CreateFromLayout(layout, textures, sceneIndex), playerType) : 0;
}

void LayoutAnimManager::Recreate(LayoutAnimHandle* holder, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    Recreate(holder, sheetId, fileIndex, sceneIndex, 0);
}

void LayoutAnimManager::Recreate(LayoutAnimHandle* holder, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex,
                                 int32_t playerType) {
    LayoutAnim::Release(holder);
    *holder = Create(playerType, sheetId, fileIndex, sceneIndex);
}

void LayoutAnimManager::RecreateUnlinked(LayoutAnimHandle* holder, int32_t sheetId) {
    LayoutAnim::Release(holder);
    if (pool == nullptr) {
        *holder = 0;
        return;
    }
    LayoutAnim* record = pool->CreateUnlinked(sheetId);
    if (record != nullptr) {
        record->playerMask = 2;
    }
    *holder = LayoutAnim::ToHandle(record);
}

LayoutAnimHandle CreateLayoutAnim(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, int32_t playerType) {
    LayoutAnimManager* manager = LayoutAnimManager::GetInstance();
    return manager != nullptr ? manager->Create(playerType, sheetId, fileIndex, sceneIndex) : 0;
}

void RecreateLayoutAnim(LayoutAnimHandle* holder, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    if (LayoutAnimManager* manager = LayoutAnimManager::GetInstance()) {
        manager->Recreate(holder, sheetId, fileIndex, sceneIndex, 0);
    }
}

} // namespace Vantor::Velk
