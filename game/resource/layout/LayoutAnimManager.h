#pragma once
// The game-side front of the layout animations: creates animations in its pool and hands out
// handles. The game root creates the manager (no pool), attaches a pool later and terminates it at
// teardown. Exactly one instance (GetInstance) while it exists.

#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>
#include <memory>

namespace Vantor {
class TexturePack;
}

namespace Vantor::Velk {

class LayoutAnimPool;
class LayoutFileResource;

class LayoutAnimManagerBase {
public:
    LayoutAnimManagerBase() = default;
    virtual ~LayoutAnimManagerBase();
    LayoutAnimManagerBase(const LayoutAnimManagerBase&) = delete;
    LayoutAnimManagerBase& operator=(const LayoutAnimManagerBase&) = delete;
};

class LayoutAnimManager : public LayoutAnimManagerBase {
public:
    LayoutAnimManager();
    ~LayoutAnimManager() override;

    static LayoutAnimManager* GetInstance();

    // Attaches a pool, deleting a pool already attached.
    void AttachPool(std::unique_ptr<LayoutAnimPool> newPool);
    // Marks every listed record released, then detaches and deletes the pool.
    void Terminate();
    LayoutAnimPool* GetPool() const { return pool.get(); }

    // Creation: 0 without a pool or a free record.
    LayoutAnimHandle Create(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
    LayoutAnimHandle CreateOneShot(int32_t playerType, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
    LayoutAnimHandle CreateFromLayout(int32_t playerType, const LayoutFileResource* layout,
                                      Vantor::TexturePack* textures, int32_t sceneIndex);
    void Recreate(LayoutAnimHandle* holder, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);
    void Recreate(LayoutAnimHandle* holder, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, int32_t playerType);
    void RecreateUnlinked(LayoutAnimHandle* holder, int32_t sheetId);

    std::unique_ptr<LayoutAnimPool> pool;

private:
    LayoutAnimHandle Finish(LayoutAnim* record, int32_t playerType);
};

LayoutAnimHandle CreateLayoutAnim(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, int32_t playerType);
void RecreateLayoutAnim(LayoutAnimHandle* holder, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex);

} // namespace Vantor::Velk
