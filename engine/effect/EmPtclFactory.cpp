#include "engine/effect/EmPtclFactory.h"

#include "engine/core/Heap.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmPtclEmitter.h"
#include "engine/effect/EmPtclField.h"
#include "engine/effect/EmPtclNull.h"
#include "engine/effect/EmPtclTexture.h"
#include "engine/effect/EmpImage.h"

#include <algorithm>
#include <new>

namespace Vantor::Kestra {

// ---- pools ---------------------------------------------------------------------------------------

namespace {

constexpr uint64_t kPoolMarkInUse = 0x5553454450544C43ull; // an unlikely pattern marks a slot in use

// Sizes of the largest class of each pool.
constexpr size_t kFactoryObjectSizes[kPoolCount] = {
    sizeof(EmParticle),
    std::max({sizeof(EmPtclRuntime), sizeof(EmPtclNullRuntime), sizeof(EmPtclEmitterRuntime),
              sizeof(EmPtclParticleRuntime)}),
    std::max({sizeof(EmPtclInstance), sizeof(EmPtclNullInstance), sizeof(EmPtclConeEmitter),
              sizeof(EmPtclSphereEmitter), sizeof(EmPtclRingEmitter), sizeof(EmPtclAreaEmitter),
              sizeof(EmPtclMeshEmitter)}),
    sizeof(EmPtclField),
    sizeof(EmPtclTextureAnim),
    sizeof(EmPtclTexture),
    sizeof(EmPtclPlacement),
    sizeof(EmPtclDrawNode),
    sizeof(EmPtclDrawNode),
};

template <typename T> void DestroyPooled(void* object) {
    static_cast<T*>(object)->~T();
}

constexpr EmPtclPool::DestroyFn kFactoryDestroyers[kPoolCount] = {
    &DestroyPooled<EmParticle>,      &DestroyPooled<EmPtclRuntime>,     &DestroyPooled<EmPtclInstance>,
    &DestroyPooled<EmPtclField>,     &DestroyPooled<EmPtclTextureAnim>, &DestroyPooled<EmPtclTexture>,
    &DestroyPooled<EmPtclPlacement>, &DestroyPooled<EmPtclDrawNode>,    &DestroyPooled<EmPtclDrawNode>,
};

// The order in which a supplied block is carved.
constexpr int kFactoryCarveOrder[kPoolCount] = {kPoolEffects,       kPoolRuntimes,       kPoolInstances,
                                                kPoolTextureStates, kPoolTextureObjects, kPoolFields,
                                                kPoolPlacements,    kPoolBatchNodes,     kPoolDrawNodes};

// Holds a recursive lock for a scope.
class FactoryLockScope {
public:
    explicit FactoryLockScope(RecursiveLock& lock) : m_lock(lock) { m_lock.Acquire(); }
    ~FactoryLockScope() { m_lock.Release(); }
    FactoryLockScope(const FactoryLockScope&) = delete;
    FactoryLockScope& operator=(const FactoryLockScope&) = delete;

private:
    RecursiveLock& m_lock;
};

} // namespace

bool EmPtclPool::Setup(uint32_t count, size_t objectSize, uint8_t* memory, DestroyFn destroy) {
    Destroy();
    m_destroy = destroy;
    m_slotSize = SlotSize(objectSize);
    if (count == 0) {
        return true;
    }
    uint8_t* block = memory;
    if (block == nullptr) {
        block = static_cast<uint8_t*>(Allocate(RequiredBytes(count, objectSize), 16, 0, -1, 0));
        if (block == nullptr) {
            return false;
        }
        m_raw = block;
    }
    m_objects = block;
    m_stack = reinterpret_cast<void**>(block + static_cast<size_t>(count) * m_slotSize);
    m_capacity = count;
    for (uint32_t i = 0; i < count; ++i) {
        MarkOf(m_objects + static_cast<size_t>(i) * m_slotSize) = 0;
    }
    RefillStack();
    return true;
}

void EmPtclPool::RefillStack() {
    for (uint32_t i = 0; i < m_capacity; ++i) {
        void* slot = m_objects + static_cast<size_t>(i) * m_slotSize;
        std::memcpy(&m_stack[i], &slot, sizeof(slot));
    }
    m_used = 0;
    m_peak = 0;
}

uint64_t& EmPtclPool::MarkOf(void* object) const {
    return *reinterpret_cast<uint64_t*>(static_cast<uint8_t*>(object) + m_slotSize - 8);
}

bool EmPtclPool::IsSlot(const void* object) const {
    const uint8_t* at = static_cast<const uint8_t*>(object);
    if (m_objects == nullptr || at < m_objects || at >= m_objects + static_cast<size_t>(m_capacity) * m_slotSize) {
        return false;
    }
    return static_cast<size_t>(at - m_objects) % m_slotSize == 0;
}

bool EmPtclPool::IsInUse(const void* object) const {
    return IsSlot(object) && MarkOf(const_cast<void*>(object)) == kPoolMarkInUse;
}

void EmPtclPool::Reset() {
    for (uint32_t i = 0; i < m_capacity; ++i) {
        void* slot = m_objects + static_cast<size_t>(i) * m_slotSize;
        if (MarkOf(slot) == kPoolMarkInUse) {
            if (m_destroy != nullptr) {
                m_destroy(slot);
            }
            MarkOf(slot) = 0;
        }
    }
    RefillStack();
}

void EmPtclPool::DropAll() {
    for (uint32_t i = 0; i < m_capacity; ++i) {
        MarkOf(m_objects + static_cast<size_t>(i) * m_slotSize) = 0;
    }
    RefillStack();
}

void EmPtclPool::Destroy() {
    if (m_objects != nullptr) {
        Reset();
    }
    Vantor::Free(m_raw);
    m_raw = nullptr;
    m_objects = nullptr;
    m_stack = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_peak = 0;
}

void* EmPtclPool::Pop() {
    if (m_used >= m_capacity) {
        return nullptr;
    }
    void* object = m_stack[m_used];
    ++m_used;
    m_peak = std::max(m_peak, m_used);
    MarkOf(object) = kPoolMarkInUse;
    return object;
}

bool EmPtclPool::Push(void* object) {
    if (!IsInUse(object) || m_used == 0) {
        return false;
    }
    MarkOf(object) = 0;
    --m_used;
    m_stack[m_used] = object;
    return true;
}

// ---- factory -------------------------------------------------------------------------------------

size_t EmPtclFactory::ObjectSize(int pool) {
    return kFactoryObjectSizes[pool];
}

uint32_t EmPtclFactory::PoolCount(const EmEngineDesc& desc, int pool) {
    switch (pool) {
    case kPoolEffects:
        return desc.effectCount;
    case kPoolRuntimes:
        return desc.runtimeCount;
    case kPoolInstances:
        return desc.instanceCount;
    case kPoolFields:
        return desc.fieldCount;
    case kPoolTextureStates:
    case kPoolTextureObjects:
        return desc.textureCount;
    case kPoolPlacements:
        return desc.placementCount;
    default:
        return 2 * desc.runtimeCount;
    }
}

uint64_t EmPtclFactory::RequiredMemorySize(const EmEngineDesc& desc) {
    uint64_t total = 0;
    for (int pool = 0; pool < kPoolCount; ++pool) {
        total += EmPtclPool::RequiredBytes(PoolCount(desc, pool), ObjectSize(pool));
    }
    return total;
}

bool EmPtclFactory::Setup(const EmEngineDesc& desc, void* memory) {
    uint8_t* cursor = static_cast<uint8_t*>(memory);
    bool ok = true;
    for (int pool : kFactoryCarveOrder) {
        const uint32_t count = PoolCount(desc, pool);
        ok = m_pools[pool].Setup(count, ObjectSize(pool), cursor, kFactoryDestroyers[pool]) && ok;
        if (cursor != nullptr) {
            cursor += EmPtclPool::RequiredBytes(count, ObjectSize(pool));
        }
    }
    return ok;
}

void EmPtclFactory::Reset() {
    for (EmPtclPool& pool : m_pools) {
        pool.Reset();
    }
}

void EmPtclFactory::Destroy() {
    for (EmPtclPool& pool : m_pools) {
        pool.Destroy();
    }
}

EmParticle* EmPtclFactory::CreateEffect(const EmpImage* image, uint32_t seed, float scale,
                                        const EmPtclSlotArrayRef& slots, MaterialSet* materials) {
    void* slot = nullptr;
    {
        FactoryLockScope lock(m_effectLock);
        slot = m_pools[kPoolEffects].Pop();
    }
    if (slot == nullptr) {
        return nullptr;
    }
    EmParticle* effect = new (slot) EmParticle();
    if (effect->Initialize(image, this, seed, scale, slots, materials) == 0) {
        ReleaseEffect(effect);
        return nullptr;
    }
    return effect;
}

EmParticle* EmPtclFactory::CreateEffectReused(EmParticle* source, float scale) {
    if (source == nullptr || source->CountInstances() >= m_pools[kPoolPlacements].Free()) {
        return nullptr;
    }
    void* slot = nullptr;
    {
        FactoryLockScope lock(m_effectLock);
        slot = m_pools[kPoolEffects].Pop();
    }
    if (slot == nullptr) {
        return nullptr;
    }
    EmParticle* effect = new (slot) EmParticle();
    effect->scale = scale;
    effect->factory = this;
    effect->source = source;
    const uint32_t index = source->AddPlacements(effect);
    if (index == 0) {
        ReleaseEffect(effect);
        return nullptr;
    }
    effect->placementIndex = index;
    return effect;
}

bool EmPtclFactory::IsEffectInUse(const EmParticle* effect) {
    FactoryLockScope lock(m_effectLock);
    return m_pools[kPoolEffects].IsInUse(effect);
}

bool EmPtclFactory::ReleaseEffect(EmParticle* effect) {
    FactoryLockScope lock(m_effectLock);
    if (!m_pools[kPoolEffects].IsInUse(effect)) {
        return false;
    }
    effect->ReleaseAll();
    effect->~EmParticle();
    m_pools[kPoolEffects].Push(effect);
    return true;
}

EmPtclRuntime* EmPtclFactory::CreateRuntime(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) {
    if (context.node == nullptr) {
        PtclAssert(PtclSource::kFactory, 221);
        return nullptr;
    }
    EmPtclRuntime* runtime = nullptr;
    {
        FactoryLockScope lock(m_runtimeLock);
        void* slot = m_pools[kPoolRuntimes].Pop();
        if (slot == nullptr) {
            return nullptr;
        }
        const uint16_t kind = Emp::NodeKind(context.node);
        if (kind == Emp::kKindNull) {
            runtime = new (slot) EmPtclNullRuntime();
        } else if (Emp::IsEmitterKind(kind)) {
            runtime = new (slot) EmPtclEmitterRuntime();
        } else {
            runtime = new (slot) EmPtclRuntime();
        }
    }
    runtime->factory = this;
    if (runtime->Initialize(context, counter) == 0) {
        ReleaseRuntime(runtime);
        return nullptr;
    }
    return runtime;
}

void EmPtclFactory::ReleaseRuntime(EmPtclRuntime* runtime) {
    FactoryLockScope lock(m_runtimeLock);
    if (!m_pools[kPoolRuntimes].IsInUse(runtime)) {
        return;
    }
    runtime->factory = this;
    runtime->ReleaseAll();
    runtime->~EmPtclRuntime();
    m_pools[kPoolRuntimes].Push(runtime);
}

namespace {

int FactoryExhaustedLine(uint16_t kind) {
    if (kind == Emp::kKindNull) {
        return 304;
    }
    if (Emp::IsEmitterKind(kind)) {
        return 308 + 4 * (kind - Emp::kKindCone);
    }
    if (kind >= 512 && kind <= 517) {
        return 329 + 4 * (kind - 512);
    }
    return 354;
}

} // namespace

EmPtclInstance* EmPtclFactory::CreateInstance(EmPtclSpawnContext& context, EmPtclInstance* parent) {
    EmPtclInstance* instance = nullptr;
    {
        FactoryLockScope lock(m_instanceLock);
        if (context.node == nullptr) {
            PtclAssert(PtclSource::kFactory, 293);
            return nullptr;
        }
        const uint8_t* node = context.node;
        const uint16_t kind = Emp::NodeKind(node);
        void* slot = m_pools[kPoolInstances].Pop();
        if (slot == nullptr) {
            PtclAssert(PtclSource::kFactory, FactoryExhaustedLine(kind));
            return nullptr;
        }
        switch (kind) {
        case Emp::kKindNull:
            instance = new (slot) EmPtclNullInstance();
            break;
        case Emp::kKindCone:
            instance = new (slot) EmPtclConeEmitter();
            break;
        case Emp::kKindSphere:
            instance = new (slot) EmPtclSphereEmitter();
            break;
        case Emp::kKindRing:
            instance = new (slot) EmPtclRingEmitter();
            break;
        case Emp::kKindArea:
            instance = new (slot) EmPtclAreaEmitter();
            break;
        case Emp::kKindMesh:
            instance = new (slot) EmPtclMeshEmitter();
            break;
        default:
            instance = new (slot) EmPtclInstance();
            break;
        }
        instance->node = node;
        bool failed = false;
        if (Emp::IsParticleKind(kind)) {
            const int16_t textures = Emp::NodeTextureCount(node);
            for (int j = 0; j < textures && !failed; ++j) {
                const uint8_t* entry = Emp::NodeTextureEntry(node, j);
                if (entry == nullptr) {
                    continue;
                }
                void* stateSlot = m_pools[kPoolTextureStates].Pop();
                if (stateSlot == nullptr) {
                    PtclAssert(PtclSource::kFactory, 366);
                    failed = true;
                    break;
                }
                EmPtclTextureAnim* state = new (stateSlot) EmPtclTextureAnim();
                state->Initialize(entry, context.random);
                instance->textureAnims.Append(state);
            }
        }
        const int16_t fieldCount = Emp::NodeFieldCount(node);
        const uint8_t* table = Emp::NodeFieldTable(node);
        for (int i = 0; i < fieldCount && !failed; ++i) {
            if (table == nullptr && i == 0) {
                PtclAssert(PtclSource::kFactory, 375);
            }
            void* fieldSlot = m_pools[kPoolFields].Pop();
            if (fieldSlot == nullptr) {
                PtclAssert(PtclSource::kFactory, 377);
                failed = true;
                break;
            }
            EmPtclField* field = new (fieldSlot) EmPtclField();
            field->Initialize(table != nullptr ? table + Emp::kFieldRecordSize * static_cast<size_t>(i) : nullptr,
                              context);
            instance->fields.Append(field);
        }
        if (!failed) {
            if (parent != nullptr) {
                for (EmPtclLink* p = parent->placements.First(); !parent->placements.IsEnd(p); p = p->next) {
                    void* placementSlot = m_pools[kPoolPlacements].Pop();
                    if (placementSlot == nullptr) {
                        failed = true;
                        break;
                    }
                    EmPtclPlacement* placement = new (placementSlot) EmPtclPlacement();
                    placement->CopyDataFrom(*ListItem<EmPtclPlacement>(p));
                    instance->placements.Append(placement);
                }
            } else {
                void* placementSlot = m_pools[kPoolPlacements].Pop();
                if (placementSlot == nullptr) {
                    PtclAssert(PtclSource::kFactory, 394);
                    failed = true;
                } else {
                    instance->placements.Append(new (placementSlot) EmPtclPlacement());
                }
            }
        }
        if (failed) {
            ReleaseInstance(instance);
            return nullptr;
        }
    }
    if (instance->Initialize(context, parent) == 0) {
        ReleaseInstance(instance);
        return nullptr;
    }
    return instance;
}

void EmPtclFactory::ReleaseInstance(EmPtclInstance* instance) {
    FactoryLockScope lock(m_instanceLock);
    if (instance == nullptr) {
        PtclAssert(PtclSource::kFactory, 504);
        return;
    }
    if (!m_pools[kPoolInstances].IsInUse(instance)) {
        return;
    }
    while (!instance->textureAnims.IsEmpty()) {
        EmPtclTextureAnim* state = ListItem<EmPtclTextureAnim>(instance->textureAnims.First());
        instance->textureAnims.Unlink(state);
        state->~EmPtclTextureAnim();
        m_pools[kPoolTextureStates].Push(state);
    }
    while (!instance->fields.IsEmpty()) {
        EmPtclField* field = ListItem<EmPtclField>(instance->fields.First());
        instance->fields.Unlink(field);
        field->~EmPtclField();
        m_pools[kPoolFields].Push(field);
    }
    while (!instance->placements.IsEmpty()) {
        EmPtclPlacement* placement = ListItem<EmPtclPlacement>(instance->placements.First());
        instance->placements.Unlink(placement);
        placement->~EmPtclPlacement();
        m_pools[kPoolPlacements].Push(placement);
    }
    instance->Clear();
    instance->~EmPtclInstance();
    m_pools[kPoolInstances].Push(instance);
}

EmPtclPlacement* EmPtclFactory::CreatePlacement() {
    FactoryLockScope lock(m_instanceLock);
    void* slot = m_pools[kPoolPlacements].Pop();
    return slot != nullptr ? new (slot) EmPtclPlacement() : nullptr;
}

void EmPtclFactory::ReleasePlacement(EmPtclPlacement* placement) {
    FactoryLockScope lock(m_instanceLock);
    if (m_pools[kPoolPlacements].IsInUse(placement)) {
        placement->~EmPtclPlacement();
        m_pools[kPoolPlacements].Push(placement);
    }
}

EmPtclTexture* EmPtclFactory::CreateTextureObject() {
    FactoryLockScope lock(m_instanceLock);
    void* slot = m_pools[kPoolTextureObjects].Pop();
    return slot != nullptr ? new (slot) EmPtclTexture() : nullptr;
}

void EmPtclFactory::ReleaseTextureObject(EmPtclTexture* texture) {
    FactoryLockScope lock(m_instanceLock);
    if (m_pools[kPoolTextureObjects].IsInUse(texture)) {
        texture->~EmPtclTexture();
        m_pools[kPoolTextureObjects].Push(texture);
    }
}

EmPtclDrawNode* EmPtclFactory::CreateBatchEntry(void* payload) {
    FactoryLockScope lock(m_runtimeLock);
    void* slot = m_pools[kPoolBatchNodes].Pop();
    if (slot == nullptr) {
        return nullptr;
    }
    EmPtclDrawNode* node = new (slot) EmPtclDrawNode();
    node->payload = payload;
    return node;
}

EmPtclDrawNode* EmPtclFactory::CreateDrawEntry(void* payload) {
    FactoryLockScope lock(m_runtimeLock);
    void* slot = m_pools[kPoolDrawNodes].Pop();
    if (slot == nullptr) {
        return nullptr;
    }
    EmPtclDrawNode* node = new (slot) EmPtclDrawNode();
    node->payload = payload;
    return node;
}

void EmPtclFactory::ReleaseDrawEntry(EmPtclDrawNode* node) {
    FactoryLockScope lock(m_runtimeLock);
    if (m_pools[kPoolDrawNodes].IsInUse(node)) {
        node->~EmPtclDrawNode();
        m_pools[kPoolDrawNodes].Push(node);
    }
}

void EmPtclFactory::DropBatchEntries() {
    FactoryLockScope lock(m_runtimeLock);
    m_pools[kPoolBatchNodes].DropAll();
}

} // namespace Vantor::Kestra
