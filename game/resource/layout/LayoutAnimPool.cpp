#include "game/resource/layout/LayoutAnimPool.h"

#include "engine/core/Application.h"
#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/effect/LayoutNode.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/EffectNode.h"
#include "engine/graphics/Emitter.h"
#include "engine/graphics/LayoutFile.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TexturePack.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/SamplerStatePool.h"
#include "game/resource/LayoutFileResource.h"
#include "game/resource/layout/LayoutAnimManager.h"
#include "game/resource/layout/SpriteSheets.h"

#include <cmath>
#include <new>
#include <cstring>
#include <limits>

namespace Vantor::Velk {

namespace {

constexpr const char* kLayoutPoolLogChannel = "Layout";



class LayoutPoolLockScope {
public:
    explicit LayoutPoolLockScope(Vantor::RecursiveLock& lock) : m_lock(lock) { m_lock.Acquire(); }
    ~LayoutPoolLockScope() { m_lock.Release(); }
    LayoutPoolLockScope(const LayoutPoolLockScope&) = delete;
    LayoutPoolLockScope& operator=(const LayoutPoolLockScope&) = delete;

private:
    Vantor::RecursiveLock& m_lock;
};

} // namespace

int32_t PlayerTypeToMask(int32_t playerType) {
    switch (playerType) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 0;
    }
}

Vantor::EffectNode* CreateSceneInstance(const uint8_t* layoutData, int32_t sceneIndex, Vantor::TexturePack* textures) {
    if (layoutData == nullptr) {
        return nullptr;
    }
    return Vantor::EffectNode::Create(layoutData, sceneIndex, textures);
}

// ---- pool -----------------------------------------------------------------------------------------

LayoutAnimPool::LayoutAnimPool() {
    records = static_cast<LayoutAnim*>(Vantor::Allocate(sizeof(LayoutAnim) * kRecordCount, 16, 0, -1, 0));
    if (records != nullptr) {
        std::memset(static_cast<void*>(records), 0, sizeof(LayoutAnim) * kRecordCount);
        for (int32_t i = 0; i < kRecordCount; ++i) {
            records[i].layer = 2;
        }
    }
    Vantor::LayoutNode::Install();
    drawList = Vantor::EffectNodeGroup::Create();
    float aspect = 16.0f / 9.0f; // a screen without height keeps the default aspect
    if (const Vantor::Application* application = Vantor::Application::GetInstance()) {
        if (application->GetViewportCount() > 0) {
            const Vantor::Viewport& screen = application->GetViewport(0);
            if (screen.height != 0) {
                aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
            }
        }
    }
    if (void* memory = Vantor::Allocate(sizeof(Vantor::Camera), 16, 0, -1, 0)) {
        camera3D = new (memory) Vantor::Camera();
        camera3D->viewVolume.fieldOfView = 0.39269909f * 2.0f;
        camera3D->viewVolume.aspect = aspect;
        camera3D->viewVolume.farDistance = 10000.0f;
        camera3D->dirty |= Vantor::Camera::kDirtyAll;
    }
    // Linear filtering, wrap addressing, no comparison, white border, full LOD range; -1 without a
    // sampler pool.
    maskSampler = 0xFFFFFFFFu;
    if (Vantor::SamplerStatePool* samplers = Vantor::SamplerStatePool::GetInstance()) {
        Vantor::SamplerDescription description;
        description.minFilter = 2;
        description.magFilter = 2;
        description.mipFilter = 2;
        description.addressU = 1;
        description.addressV = 1;
        description.addressW = 1;
        description.mipLodBias = 0.0f;
        description.maxAnisotropy = 1;
        description.comparison = 1;
        description.borderColour = 0xFFFFFFFFu;
        maskSampler = samplers->Create(description);
    }
}

LayoutAnimPool::~LayoutAnimPool() {
    if (records != nullptr) {
        for (int32_t i = 0; i < kRecordCount; ++i) {
            if (records[i].sceneInstance != nullptr) {
                records[i].sceneInstance->Release();
                records[i].sceneInstance = nullptr;
            }
        }
        Vantor::Free(records);
        records = nullptr;
    }
    if (drawList != nullptr) {
        drawList->Delete();
        drawList = nullptr;
    }
    if (Vantor::SamplerStatePool* samplers = Vantor::SamplerStatePool::GetInstance()) {
        samplers->Release(maskSampler);
    }
    if (camera3D != nullptr) {
        camera3D->~Camera();
        Vantor::Free(camera3D);
        camera3D = nullptr;
    }
}

bool LayoutAnimPool::Owns(const LayoutAnim* record) const {
    if (records == nullptr || record == nullptr) {
        return false;
    }
    const auto address = reinterpret_cast<uintptr_t>(record);
    const auto first = reinterpret_cast<uintptr_t>(records);
    return address >= first && address < first + sizeof(LayoutAnim) * kRecordCount &&
           (address - first) % sizeof(LayoutAnim) == 0;
}

LayoutAnim* LayoutAnimPool::AllocateRecord() {
    if (records == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < kRecordCount; ++i) {
        const int32_t index = (nextSearchIndex + i) % kRecordCount;
        LayoutAnim* record = &records[index];
        // A record stays in use from its creation to its purge, with or without a scene instance.
        if (record->sceneInstance == nullptr && record->inUse == 0) {
            record->inUse = 1;
            ++liveCount;
            nextSearchIndex = (index + 1) % kRecordCount;
            if (liveCount > highWaterMark) {
                highWaterMark = liveCount;
            }
            return record;
        }
    }
    return nullptr;
}

void LayoutAnimPool::ResetRecord(LayoutAnim* record, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    record->next = nullptr;
    record->frame = 0.0f;
    record->finalFrame = 0.0f;
    record->lifetime = 0;
    record->flags = 0;
    record->loopStart = 0.0f;
    record->loopEnd = 0.0f;
    record->patternFrame = -1.0f;
    record->rangeStart = -1.0f;
    record->rangeEnd = -1.0f;
    record->speed = 1.0f;
    record->scaleX = 1.0f;
    record->scaleY = 1.0f;
    record->offset[0] = 0.0f;
    record->offset[1] = 0.0f;
    record->offset[2] = 0.0f;
    record->offset[3] = 1.0f;
    record->layer = 2;
    record->sheetId = sheetId;
    record->fileIndex = fileIndex;
    record->sceneIndex = sceneIndex;
}

LayoutAnim* LayoutAnimPool::CreateLinked(LayoutAnim* list, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex,
                                         const uint8_t* layoutData, Vantor::TexturePack* textures, bool fromSheet) {
    LayoutPoolLockScope guard(lock);
    LayoutAnim* record = AllocateRecord();
    if (record == nullptr) {
        return nullptr;
    }
    ResetRecord(record, sheetId, fileIndex, sceneIndex);
    if (fromSheet) {
        GetSpriteLayout(&layoutData, &textures, sheetId, fileIndex);
    }
    record->sceneInstance = CreateSceneInstance(layoutData, sceneIndex, textures);
    if (record->sceneInstance == nullptr) {
        LogPrint(kLayoutPoolLogChannel, "no scene instance for sheet %d file %d scene %d", sheetId, fileIndex,
                   sceneIndex);
    }
    record->next = list->next;
    list->next = record;
    return record;
}

LayoutAnim* LayoutAnimPool::CreatePersistent(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    return CreateLinked(&persistentList, sheetId, fileIndex, sceneIndex, nullptr, nullptr, true);
}

LayoutAnim* LayoutAnimPool::CreateOneShot(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex) {
    return CreateLinked(&oneShotList, sheetId, fileIndex, sceneIndex, nullptr, nullptr, true);
}

LayoutAnim* LayoutAnimPool::CreateFromLayout(const LayoutFileResource* layout, Vantor::TexturePack* textures,
                                             int32_t sceneIndex) {
    const uint8_t* data = layout != nullptr ? layout->GetLayoutData() : nullptr;
    return CreateLinked(&persistentList, -1, 0, sceneIndex, data, textures, false);
}

LayoutAnim* LayoutAnimPool::CreateFromLayoutData(const uint8_t* layoutData, Vantor::TexturePack* textures,
                                                 int32_t sceneIndex) {
    return CreateLinked(&persistentList, -1, 0, sceneIndex, layoutData, textures, false);
}

LayoutAnim* LayoutAnimPool::CreateUnlinked(int32_t sheetId) {
    LayoutPoolLockScope guard(lock);
    LayoutAnim* record = AllocateRecord();
    if (record == nullptr) {
        return nullptr;
    }
    ResetRecord(record, sheetId, 0, 0);
    const uint8_t* data = nullptr;
    Vantor::TexturePack* textures = nullptr;
    GetSpriteLayout(&data, &textures, sheetId, 0);
    // Linked into the 3D list without a scene instance, so that release and the 3D purge free it.
    record->next = list3D.next;
    list3D.next = record;
    return record;
}

void LayoutAnimPool::PurgeReleased(LayoutAnim* list) {
    if (list == nullptr) {
        return;
    }
    LayoutAnim* previous = list;
    for (LayoutAnim* record = list->next; record != nullptr;) {
        LayoutAnim* next = record->next;
        if ((record->flags & LayoutAnimFlag::Release) != 0) {
            previous->next = next;
            record->next = nullptr;
            if (record->sceneInstance != nullptr) {
                record->sceneInstance->Release();
                record->sceneInstance = nullptr;
            }
            record->inUse = 0;
            --liveCount;
        } else {
            previous = record;
        }
        record = next;
    }
}

void LayoutAnimPool::Update() {
    for (LayoutAnim* record = oneShotList.next; record != nullptr; record = record->next) {
        if (record->lifetime == 0 && LayoutAnim::AllTracksEnded(record) != 0 &&
            (record->flags & LayoutAnimFlag::Keep) == 0) {
            record->flags = LayoutAnimFlag::Release;
        }
        if (record->lifetime > 0) {
            --record->lifetime;
            if (record->lifetime <= 0) {
                record->flags = LayoutAnimFlag::Release;
            }
        }
    }
    PurgeReleased(&oneShotList);
    PurgeReleased(&persistentList);
    for (LayoutAnim* record = oneShotList.next; record != nullptr; record = record->next) {
        LayoutAnim::Advance(record);
    }
    for (LayoutAnim* record = persistentList.next; record != nullptr; record = record->next) {
        LayoutAnim::Advance(record);
    }
}

// ---- drawing ------------------------------------------------------------------------------------

void LayoutAnimPool::QueueList(LayoutAnim* list, int32_t playerMask, int32_t layer, int32_t mode) {
    if (drawList == nullptr) {
        return;
    }
    for (LayoutAnim* record = list->next; record != nullptr; record = record->next) {
        if (record->sceneInstance == nullptr || (record->playerMask & playerMask) == 0 || record->layer != layer ||
            (record->flags & LayoutAnimFlag::Hidden) != 0) {
            continue;
        }
        const bool separate = (record->flags & LayoutAnimFlag::SeparatePass) != 0;
        if (mode == 1) {
            if (separate) {
                drawList->Add(record->sceneInstance, 1, 0, 0.0f);
            }
        } else if (mode == 2) {
            if (!separate) {
                drawList->Add(record->sceneInstance, 1, 0, 0.0f);
            }
        } else {
            drawList->Add(record->sceneInstance, (record->flags & LayoutAnimFlag::Masked) != 0 ? 3u : 1u, 0, 0.0f);
        }
    }
    if (maskedTechnique >= 0) {
        drawList->SetTechnique(maskedTechnique, 0, 2, 0);
    }
}

void LayoutAnimPool::Draw(Vantor::Kestra::EmDrawContext& context, int32_t playerType, int32_t layer, int32_t mode) {
    int32_t aspectMode = 0;
    if (const Vantor::Application* application = Vantor::Application::GetInstance()) {
        if (application->GetViewportCount() > 0) {
            aspectMode = application->GetAspectMode(0);
        }
    }
    const float factor = aspectMode == 1 ? 1.3333334f : aspectMode == 3 ? 1.6f : 1.7777778f;
    Vantor::SpriteRenderer& renderer = Vantor::SpriteRenderer::GetInstance();
    float screen[4];
    renderer.GetScreen(screen);
    screen[0] = factor * 720.0f;
    screen[1] = 720.0f;
    renderer.SetScreen(screen);
    static constexpr float kLayoutViewRect[4] = {0.0f, 0.0f, 1280.0f, 720.0f};
    renderer.SetViewportRect(kLayoutViewRect);
    static constexpr int32_t kLayoutDepthModes[3] = {1, 1, 4};
    renderer.SetDepthModes(kLayoutDepthModes);
    const int32_t playerMask = PlayerTypeToMask(playerType);
    renderer.BeginDraw(context);
    QueueList(&oneShotList, playerMask, layer, mode);
    QueueList(&persistentList, playerMask, layer, mode);
    if (drawList != nullptr) {
        if (overrideTechnique >= 0) {
            drawList->SetTechnique(overrideTechnique, 0, 0, 3);
        }
        if (maskTextures != nullptr && maskTextureSlot >= 0) {
            // The mask sampler and texture 0 of the mask set share the mask slot (an empty set binds nothing).
            if (Vantor::SamplerStatePool* samplers = Vantor::SamplerStatePool::GetInstance()) {
                samplers->Bind(context, static_cast<uint32_t>(maskTextureSlot), maskSampler);
            }
            maskTextures->Bind(context, static_cast<uint32_t>(maskTextureSlot), 0);
        }
        drawList->DrawEntries(context, 0, 3, 1);
        drawList->Remove(0, 3);
    }
    overrideTechnique = -1;
    renderer.SetDefaultState(context);
    renderer.SetDepthModes(nullptr);
}

void LayoutAnimPool::Draw3D(Vantor::Kestra::EmDrawContext& context, int32_t playerType) {
    if (list3D.next == nullptr || drawList == nullptr || camera3D == nullptr) {
        return;
    }
    Vantor::ViewState& view = context.viewState;
    const Vantor::Matrix44 savedView = view.view;
    const Vantor::Matrix44 savedProjection = view.projection;
    camera3D->eye = {0.0f, 0.0f, 0.0f, 1.0f};
    camera3D->target = {0.0f, 0.0f, 1.0f, 1.0f};
    camera3D->dirty |= Vantor::Camera::kDirtyView;
    view.world = Vantor::Matrix44::Identity();
    view.view = camera3D->GetViewMatrix();
    view.projection = camera3D->GetProjectionMatrix();
    view.matrixDirty |= 0x13u;
    const int32_t playerMask = PlayerTypeToMask(playerType);
    for (LayoutAnim* record = list3D.next; record != nullptr; record = record->next) {
        if (record->sceneInstance == nullptr || (record->flags & LayoutAnimFlag::Hidden) != 0 ||
            (record->playerMask & playerMask) == 0 || record->layer != 2) {
            continue;
        }
        drawList->Add(record->sceneInstance, (record->flags & LayoutAnimFlag::Masked) != 0 ? 3u : 1u, 0, 0.0f);
    }
    if (maskedTechnique >= 0) {
        drawList->SetTechnique(maskedTechnique, 0, 2, 0);
    }
    drawList->DrawEntries(context, 0, 3, 1);
    drawList->Remove(0, 3);
    view.view = savedView;
    view.projection = savedProjection;
    view.matrixDirty |= 0x13u;
}

} // namespace Vantor::Velk
