#include "engine/graphics/MaterialParam.h"

#include "engine/core/Log.h"
#include "engine/graphics/MaterialParamSlots.h"
#include "engine/graphics/ParamNameInfo.h"

#include <atomic>
#include <new>

namespace Vantor {

namespace {

constexpr const char* kMaterialParamLog = "Material";

SceneParamPool* g_sceneParamPool = nullptr;
ValueParamPool* g_valueParamPool = nullptr;
// Advanced whenever a pool is made or destroyed: lists built under another generation hold
// bindings that went with their pool.
std::atomic<uint64_t> g_sceneParamGeneration{1};
std::atomic<uint64_t> g_valueParamGeneration{1};

template <class Pool>
int32_t InitMaterialParamPool(Pool*& pool, std::atomic<uint64_t>& generation, int32_t sizeExponent,
                              const char* what) {
    if (pool == nullptr) {
        pool = new (std::nothrow) Pool(static_cast<uint32_t>(sizeExponent));
        if (pool == nullptr) {
            return -6;
        }
        generation.fetch_add(1);
    }
    if (pool->table.GetUsed() > 0) {
        LogPrint(kMaterialParamLog, "%s pool not reset: %d bindings alive", what, pool->table.GetUsed());
        return -1;
    }
    pool->table.ResetTable();
    return 0;
}

template <class Pool> void DestroyMaterialParamPool(Pool*& pool, std::atomic<uint64_t>& generation) {
    delete pool;
    pool = nullptr;
    generation.fetch_add(1);
}

template <class Pool> void* AllocateMaterialParamSlot(Pool* pool, uint32_t* handle) {
    *handle = GpuHandle::kNone;
    if (pool == nullptr) {
        return nullptr;
    }
    const uint32_t allocated = pool->table.AllocateHandle();
    auto* slot = pool->table.Resolve(allocated);
    if (slot == nullptr) {
        return nullptr;
    }
    *handle = allocated;
    return slot->bytes;
}

} // namespace

int32_t InitSceneParamPool(int32_t sizeExponent) {
    return InitMaterialParamPool(g_sceneParamPool, g_sceneParamGeneration, sizeExponent, "scene parameter");
}

int32_t InitValueParamPool(int32_t sizeExponent) {
    return InitMaterialParamPool(g_valueParamPool, g_valueParamGeneration, sizeExponent, "value parameter");
}

void DestroySceneParamPool() {
    DestroyMaterialParamPool(g_sceneParamPool, g_sceneParamGeneration);
}

void DestroyValueParamPool() {
    DestroyMaterialParamPool(g_valueParamPool, g_valueParamGeneration);
}

SceneParamPool* GetSceneParamPool() {
    return g_sceneParamPool;
}

ValueParamPool* GetValueParamPool() {
    return g_valueParamPool;
}

namespace MaterialParamSlots {

void* AllocateScene(uint32_t* handle) {
    return AllocateMaterialParamSlot(g_sceneParamPool, handle);
}

void* AllocateValue(uint32_t* handle) {
    return AllocateMaterialParamSlot(g_valueParamPool, handle);
}

void FreeScene(uint32_t handle) {
    if (g_sceneParamPool != nullptr) {
        g_sceneParamPool->table.FreeHandle(handle);
    }
}

void FreeValue(uint32_t handle) {
    if (g_valueParamPool != nullptr) {
        g_valueParamPool->table.FreeHandle(handle);
    }
}

} // namespace MaterialParamSlots

void SceneParam::Destroy() {
    const uint32_t slotHandle = handle;
    this->~SceneParam();
    MaterialParamSlots::FreeScene(slotHandle);
}

void ValueParam::Destroy() {
    const uint32_t slotHandle = handle;
    this->~ValueParam();
    MaterialParamSlots::FreeValue(slotHandle);
}

void MaterialParamList::Build(const uint32_t masks[6]) {
    if (m_sceneHead != nullptr || m_valueHead != nullptr) {
        Clear();
    }
    m_sceneGeneration = g_sceneParamGeneration.load();
    m_valueGeneration = g_valueParamGeneration.load();
    SceneParam* sceneTail = nullptr;
    auto appendScene = [&](SceneParam* param) {
        if (param == nullptr) {
            return;
        }
        param->next = nullptr;
        if (sceneTail == nullptr) {
            m_sceneHead = param;
        } else {
            sceneTail->next = param;
        }
        sceneTail = param;
    };
    ValueParam* valueTail = nullptr;
    auto appendValue = [&](ValueParam* param) {
        if (param == nullptr) {
            return;
        }
        param->next = nullptr;
        if (valueTail == nullptr) {
            m_valueHead = param;
        } else {
            valueTail->next = param;
        }
        valueTail = param;
    };
    auto bit = [&](uint32_t firstWord, int32_t row) {
        return (masks[firstWord + static_cast<uint32_t>(row) / 32] >> (static_cast<uint32_t>(row) % 32)) & 1u;
    };
    if (masks[0] != 0) {
        for (int32_t row = 0; row < static_cast<int32_t>(kMatrixParamCount); ++row) {
            if (bit(0, row) != 0) {
                appendScene(CreateMatrixParam(row));
            }
        }
    }
    if (masks[1] != 0) {
        for (int32_t row = 0; row < static_cast<int32_t>(kGlobalParamCount); ++row) {
            if (bit(1, row) != 0) {
                appendScene(CreateGlobalParam(row));
            }
        }
    }
    if (masks[2] != 0 || masks[3] != 0) {
        for (int32_t row = 0; row < static_cast<int32_t>(kVertexValueParamCount); ++row) {
            if (bit(2, row) != 0) {
                appendValue(CreateVertexValueParam(row));
            }
        }
    }
    if (masks[4] != 0 || masks[5] != 0) {
        for (int32_t row = 0; row < static_cast<int32_t>(kPixelValueParamCount); ++row) {
            if (bit(4, row) != 0) {
                appendValue(CreatePixelValueParam(row));
            }
        }
    }
}

void MaterialParamList::Clear() {
    if (m_sceneGeneration == g_sceneParamGeneration.load()) {
        for (SceneParam* param = m_sceneHead; param != nullptr;) {
            SceneParam* following = param->NextScene();
            param->Destroy();
            param = following;
        }
    }
    m_sceneHead = nullptr;
    if (m_valueGeneration == g_valueParamGeneration.load()) {
        for (ValueParam* param = m_valueHead; param != nullptr;) {
            ValueParam* following = param->NextValue();
            param->Destroy();
            param = following;
        }
    }
    m_valueHead = nullptr;
}

void MaterialParamList::Apply(Kestra::EmDrawContext& context) const {
    for (SceneParam* param = m_sceneHead; param != nullptr; param = param->NextScene()) {
        param->Apply(context);
    }
    for (ValueParam* param = m_valueHead; param != nullptr; param = param->NextValue()) {
        param->Apply(context);
    }
}

int32_t MaterialParamList::SetValue(int32_t channel, const void* input, int32_t count) const {
    int32_t taken = 0;
    for (ValueParam* param = m_valueHead; param != nullptr; param = param->NextValue()) {
        taken += param->SetValue(channel, input, count);
    }
    return taken;
}

int32_t MaterialParamList::CountScene() const {
    int32_t count = 0;
    for (SceneParam* param = m_sceneHead; param != nullptr; param = param->NextScene()) {
        ++count;
    }
    return count;
}

int32_t MaterialParamList::CountValue() const {
    int32_t count = 0;
    for (ValueParam* param = m_valueHead; param != nullptr; param = param->NextValue()) {
        ++count;
    }
    return count;
}

} // namespace Vantor
