#pragma once
// The pool of layout animations: a fixed table of 1024 records on the engine heap, three lists
// (persistent, one-shot, 3D), the per-update step and the layer-by-layer drawing. The create
// operations take the pool's re-entrant lock; everything else runs on the main thread.

#include "engine/core/RecursiveLock.h"
#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>

namespace Vantor {
class Camera;
class EffectNodeGroup;
class TexturePack;
namespace Kestra {
class EmDrawContext;
}
} // namespace Vantor

namespace Vantor::Velk {

class LayoutFileResource;

// Player type of the create and draw operations to a player mask: 0 -> 1, 1 -> 2, 2 -> 3, else 0.
int32_t PlayerTypeToMask(int32_t playerType);

// A node tree for the scene of a checked layout; null for null data, a scene outside the layout or an
// exhausted node pool.
Vantor::EffectNode* CreateSceneInstance(const uint8_t* layoutData, int32_t sceneIndex, Vantor::TexturePack* textures);

class LayoutAnimPool {
public:
    static constexpr int32_t kRecordCount = 1024;

    LayoutAnimPool();
    virtual ~LayoutAnimPool();
    LayoutAnimPool(const LayoutAnimPool&) = delete;
    LayoutAnimPool& operator=(const LayoutAnimPool&) = delete;

    LayoutAnim* CreatePersistent(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
    LayoutAnim* CreateOneShot(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
    LayoutAnim* CreateFromLayout(const LayoutFileResource* layout, Vantor::TexturePack* textures, int32_t sceneIndex);
    LayoutAnim* CreateFromLayoutData(const uint8_t* layoutData, Vantor::TexturePack* textures, int32_t sceneIndex);
    // A record linked into the 3D list without a scene instance; it counts as in use until purged.
    LayoutAnim* CreateUnlinked(int32_t sheetId);
    // A free record (the caller holds the lock), or null when all are in use.
    LayoutAnim* AllocateRecord();

    // Releases finished one-shots, purges the one-shot then the persistent list, advances both.
    void Update();
    // Unlinks the released records of a list and frees them.
    void PurgeReleased(LayoutAnim* list);

    // Draws the visible animations of a layer for a player type on the 2D screen (mode 0 all, 1 only
    // SeparatePass ones, 2 only the others).
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t playerType, int32_t layer, int32_t mode);
    // Draws the 3D list (layer 2 only) through the pool's perspective camera.
    void Draw3D(Vantor::Kestra::EmDrawContext& context, int32_t playerType);
    void QueueList(LayoutAnim* list, int32_t playerMask, int32_t layer, int32_t mode);

    // Whether `record` is one of this pool's records.
    bool Owns(const LayoutAnim* record) const;
    LayoutAnim* GetRecord(int32_t index) { return &records[index]; }

    LayoutAnim* records = nullptr; // kRecordCount, engine heap
    LayoutAnim persistentList{};
    LayoutAnim oneShotList{};
    LayoutAnim list3D{};
    int32_t nextSearchIndex = 0;
    int32_t overrideTechnique = -1;
    int32_t maskedTechnique = -1;
    int32_t maskTextureSlot = -1;
    Vantor::TexturePack* maskTextures = nullptr;
    uint32_t maskSampler = 0;
    Vantor::EffectNodeGroup* drawList = nullptr;
    Vantor::RecursiveLock lock;
    Vantor::Camera* camera3D = nullptr; // engine heap, owned
    int32_t liveCount = 0;
    int32_t highWaterMark = 0;

private:
    LayoutAnim* CreateLinked(LayoutAnim* list, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex,
                             const uint8_t* layoutData, Vantor::TexturePack* textures, bool fromSheet);
    static void ResetRecord(LayoutAnim* record, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
};

} // namespace Vantor::Velk
