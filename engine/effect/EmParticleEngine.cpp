#include "engine/effect/EmParticleEngine.h"

#include "engine/core/Log.h"
#include "engine/effect/EmParticle.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/FixedBlockAllocator.h"
#include "engine/graphics/MaterialSet.h"

#include <cmath>
#include <cstring>
#include <map>
#include <new>

namespace Vantor::Kestra {

namespace {

// Holds a recursive lock for a scope.
class EngineLockScope {
public:
    explicit EngineLockScope(RecursiveLock& lock) : m_lock(lock) { m_lock.Acquire(); }
    ~EngineLockScope() { m_lock.Release(); }
    EngineLockScope(const EngineLockScope&) = delete;
    EngineLockScope& operator=(const EngineLockScope&) = delete;

private:
    RecursiveLock& m_lock;
};

void EngineAssert(int line) {
    PtclAssert(PtclSource::kEngine, line);
}

} // namespace

// ---- resource registry ---------------------------------------------------------------------------

struct EmParticleEngine::ResourceKey {
    const EmpImage* data = nullptr;
    MaterialSet* materials = nullptr;
    bool operator<(const ResourceKey& other) const {
        if (data != other.data) {
            return std::less<const EmpImage*>()(data, other.data);
        }
        return std::less<MaterialSet*>()(materials, other.materials);
    }
};

struct EmParticleEngine::ResourceEntry {
    uint16_t type = 0;
    EmPtclSlotArrayRef slots;
};

// Size of one registry map node block (the map's node type is smaller).
inline constexpr uint64_t kRegistryNodeBlock = 128;

// Map nodes come from the engine's fixed-block allocator, so the registry never grows past its
// capacity; the engine checks the count before each insertion.
template <typename T> struct RegistryNodeAllocator {
    using value_type = T;
    FixedBlockAllocator* blocks = nullptr;

    explicit RegistryNodeAllocator(FixedBlockAllocator* allocator) : blocks(allocator) {}
    template <typename U> RegistryNodeAllocator(const RegistryNodeAllocator<U>& other) : blocks(other.blocks) {}

    T* allocate(size_t n) {
        void* block = (n == 1 && sizeof(T) <= kRegistryNodeBlock && blocks != nullptr) ? blocks->Allocate() : nullptr;
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* p, size_t) { blocks->Free(p); }
    template <typename U> bool operator==(const RegistryNodeAllocator<U>& other) const {
        return blocks == other.blocks;
    }
};

class EmParticleEngine::Registry {
public:
    using Value = std::pair<const ResourceKey, ResourceEntry>;
    using Map = std::map<ResourceKey, ResourceEntry, std::less<ResourceKey>, RegistryNodeAllocator<Value>>;

    explicit Registry(FixedBlockAllocator* blocks) : map(RegistryNodeAllocator<Value>(blocks)) {}
    Map map;
};

// ---- engine --------------------------------------------------------------------------------------

EmParticleEngine::EmParticleEngine() = default;

EmParticleEngine::~EmParticleEngine() {
    Destroy();
}

void EmParticleEngine::Release() {
    // Engines are made by the manager in a block of the engine heap.
    this->~EmParticleEngine();
    Free(this);
}

int32_t EmParticleEngine::Create(const EmEngineDesc* desc, void* memory) {
    LogPrint(kPtclAssertChannel, "Create Engine");
    if (desc == nullptr) {
        EngineAssert(91);
        return 0;
    }
    if (desc->effectCount == 0) {
        EngineAssert(91);
        return 0;
    }
    if (desc->runtimeCount == 0) {
        EngineAssert(92);
        return 0;
    }
    if (desc->instanceCount == 0) {
        EngineAssert(93);
        return 0;
    }
    if (desc->textureCount == 0) {
        EngineAssert(94);
        return 0;
    }
    if (m_created != 0) {
        Destroy();
    }
    if (!m_factory.Setup(*desc, memory)) {
        LogPrint(kPtclAssertChannel, "Create Engine: the object pools could not be allocated");
        m_factory.Destroy();
        return 0;
    }
    if (!m_textures.Setup(static_cast<int32_t>(desc->textureCount))) {
        m_factory.Destroy();
        return 0;
    }
    m_registryNodes = FixedBlockAllocator::Create(kRegistryNodeBlock, 4, uint64_t{desc->textureCount} + 2, nullptr);
    if (m_registryNodes != nullptr) {
        m_registry = new (std::nothrow) Registry(m_registryNodes);
    }
    if (m_registry == nullptr) {
        LogPrint(kPtclAssertChannel, "Create Engine: the resource registry could not be allocated");
        if (m_registryNodes != nullptr) {
            m_registryNodes->Destroy();
            m_registryNodes = nullptr;
        }
        m_textures.Free();
        m_factory.Destroy();
        return 0;
    }
    m_created = 1;
    return 1;
}

void EmParticleEngine::Destroy() {
    EngineLockScope lock(m_lock);
    if (m_registry != nullptr) {
        UnregisterAll();
        delete m_registry;
        m_registry = nullptr;
    }
    if (m_registryNodes != nullptr) {
        m_registryNodes->Destroy();
        m_registryNodes = nullptr;
    }
    m_textures.Free();
    m_active.Clear();
    m_reused.Clear();
    m_batches.Clear();
    m_reuseTable.clear();
    m_factory.Destroy();
    m_created = 0;
}

void EmParticleEngine::Reset() {
    EngineLockScope lock(m_lock);
    m_active.Clear();
    m_reused.Clear();
    m_batches.Clear();
    m_reuseTable.clear();
    // The texture objects live in a pool too: the table must not keep pointers into freed slots.
    if (m_textures.HasArrays()) {
        m_textures.Reset();
    }
    if (m_registry != nullptr) {
        for (auto& entry : m_registry->map) {
            for (int32_t& slot : entry.second.slots->slots) {
                slot = -1;
            }
        }
    }
    m_factory.Reset();
}

void EmParticleEngine::ClearReuseTable() {
    EngineLockScope lock(m_lock);
    m_reuseTable.clear();
}

EmParticle* EmParticleEngine::CreateEffect(const EmpImage* data, MaterialSet* materials, uint32_t groupId,
                                           float scale) {
    if (data == nullptr) {
        EngineAssert(166);
        return nullptr;
    }
    if (!data->IsValid()) {
        LogPrint(kPtclAssertChannel, "CreateEffect: effect image refused (it failed its check)");
        return nullptr;
    }
    const bool reuseAllowed = !data->IsReuseForbidden() && m_reuseEnabled != 0;
    if (reuseAllowed) {
        EmParticle* source = nullptr;
        {
            EngineLockScope lock(m_lock);
            for (const auto& pair : m_reuseTable) {
                if (pair.first == data) {
                    source = pair.second;
                    break;
                }
            }
        }
        if (source != nullptr) {
            EmParticle* effect = m_factory.CreateEffectReused(source, scale);
            if (effect != nullptr) {
                EngineLockScope lock(m_lock);
                effect->SetGroupId(groupId);
                effect->engine = this;
                m_reused.Append(effect);
            }
            return effect;
        }
    }
    EmPtclSlotArrayRef slots;
    uint32_t seed = 0;
    {
        EngineLockScope lock(m_lock);
        if (m_registry != nullptr) {
            const auto found = m_registry->map.find(ResourceKey{data, materials});
            if (found == m_registry->map.end()) {
                EngineAssert(195);
            } else {
                slots = found->second.slots;
            }
        }
        seed = m_random.NextUInt();
    }
    EmParticle* effect = m_factory.CreateEffect(data, seed, scale, slots, materials);
    if (effect == nullptr) {
        return nullptr;
    }
    EngineLockScope lock(m_lock);
    effect->SetGroupId(groupId);
    effect->engine = this;
    m_active.Append(effect);
    if (reuseAllowed) {
        m_reuseTable.emplace_back(data, effect);
    }
    return effect;
}

void EmParticleEngine::DestroyEffect(EmParticle* effect) {
    if (effect == nullptr) {
        EngineAssert(222);
        return;
    }
    {
        EngineLockScope lock(m_lock);
        if (effect->engine != this || !m_factory.IsEffectInUse(effect)) {
            LogPrint(kPtclAssertChannel, "DestroyEffect: not a live effect of engine \"%s\"; refused", m_name.c_str());
            return;
        }
        if (effect->IsReused()) {
            m_reused.Unlink(effect);
            // Its placements stay in the source's instances (the other clones' indexes hold).
            if (effect->source != nullptr) {
                for (EmPtclLink* r = effect->source->runtimes.First(); !effect->source->runtimes.IsEnd(r);
                     r = r->next) {
                    struct Walk {
                        static void Clear(EmPtclRuntime* runtime, EmParticle* owner) {
                            for (EmPtclLink* i = runtime->instances.First(); !runtime->instances.IsEnd(i);
                                 i = i->next) {
                                EmPtclList& placements = ListItem<EmPtclInstance>(i)->placements;
                                for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
                                    if (ListItem<EmPtclPlacement>(p)->owner == owner) {
                                        ListItem<EmPtclPlacement>(p)->owner = nullptr;
                                    }
                                }
                            }
                            for (EmPtclLink* c = runtime->children.First(); !runtime->children.IsEnd(c); c = c->next) {
                                Clear(ListItem<EmPtclRuntime>(c), owner);
                            }
                        }
                    };
                    Walk::Clear(ListItem<EmPtclRuntime>(r), effect);
                }
            }
        } else {
            if (effect->cloneCount != 0) {
                for (EmPtclLink* r = m_reused.First(); !m_reused.IsEnd(r); r = r->next) {
                    EmParticle* clone = ListItem<EmParticle>(r);
                    if (clone->source == effect) {
                        clone->source = nullptr;
                    }
                }
            }
            // The pair goes whatever the switch says now: the effect's pool slot is reused next.
            for (auto it = m_reuseTable.begin(); it != m_reuseTable.end(); ++it) {
                if (it->second == effect) {
                    m_reuseTable.erase(it);
                    break;
                }
            }
            m_active.Unlink(effect);
        }
        effect->engine = nullptr;
    }
    m_factory.ReleaseEffect(effect);
}

bool EmParticleEngine::GroupMatches(uint32_t wanted, uint32_t id, int32_t mode) {
    const uint32_t wantedHigh = (wanted >> 16) == 0 ? 0xFFFFu : (wanted >> 16);
    const uint32_t wantedLow = (wanted & 0xFFFFu) == 0 ? 0xFFFFu : (wanted & 0xFFFFu);
    const uint32_t high = (id >> 16) == 0 ? 0xFFFFu : (id >> 16);
    const uint32_t low = (id & 0xFFFFu) == 0 ? 0xFFFFu : (id & 0xFFFFu);
    if (mode == 0) {
        return (wantedHigh & high) != 0 && (wantedLow & low) != 0;
    }
    if (mode == 1) {
        return (wantedHigh & high) != 0 && (low & wantedLow) == wantedLow;
    }
    return false;
}

template <typename Action> void EmParticleEngine::ForEachMatch(uint32_t groupId, int32_t mode, Action&& action) {
    if (mode != 0 && mode != 1) {
        return;
    }
    EmPtclLink* at = m_active.First();
    while (!m_active.IsEnd(at)) {
        EmParticle* effect = ListItem<EmParticle>(at);
        at = at->next;
        if (GroupMatches(groupId, effect->GetGroupId(), mode)) {
            action(effect);
        }
    }
}

void EmParticleEngine::DestroyGroup(uint32_t groupId, int32_t mode) {
    ForEachMatch(groupId, mode, [this](EmParticle* effect) { DestroyEffect(effect); });
}

void EmParticleEngine::StopEffect(EmParticle* effect) {
    if (effect == nullptr) {
        EngineAssert(269);
        return;
    }
    for (EmPtclLink* r = effect->runtimes.First(); !effect->runtimes.IsEnd(r); r = r->next) {
        ListItem<EmPtclRuntime>(r)->Stop();
    }
}

void EmParticleEngine::StopGroup(uint32_t groupId, int32_t mode) {
    ForEachMatch(groupId, mode, [this](EmParticle* effect) { StopEffect(effect); });
}

void EmParticleEngine::UpdateEffect(EmParticle* effect) {
    if (effect == nullptr) {
        EngineAssert(291);
        return;
    }
    effect->Update(m_frameStep);
}

void EmParticleEngine::UpdateGroup(uint32_t groupId, int32_t mode) {
    ForEachMatch(groupId, mode, [this](EmParticle* effect) { UpdateEffect(effect); });
}

EmPtclDrawParams EmParticleEngine::MakeDrawParams(EmDrawContext* context) {
    EmPtclDrawParams params;
    params.context = context;
    Matrix44::Inverse(params.camera, context->viewState.GetWorldView());
    params.drawStats = m_drawStats;
    params.textures = &m_textures;
    return params;
}

uint16_t EmParticleEngine::FinishDraw(EmDrawContext* context, uint16_t materialIndex) {
    // The draw passes leave the last material they began open: it is ended here, when it is a
    // material of the context's current set.
    const int32_t index = static_cast<int16_t>(materialIndex);
    MaterialSet* materials = context->currentMaterialSet;
    if (index >= 0 && materials != nullptr && index < materials->GetSlotCount()) {
        if (Material* material = materials->GetMaterial(index)) {
            material->End(*context);
        }
    }
    return materialIndex;
}

uint16_t EmParticleEngine::DrawEffect(EmParticle* effect, EmDrawContext* context) {
    if (effect == nullptr) {
        EngineAssert(313);
        return 0;
    }
    if (context == nullptr) {
        EngineAssert(314);
        return 0;
    }
    const EmPtclDrawParams params = MakeDrawParams(context);
    if (effect->drawGroups.IsEmpty()) {
        return 0;
    }
    uint16_t materialIndex = 0xFFFF;
    for (EmPtclLink* g = effect->drawGroups.First(); !effect->drawGroups.IsEnd(g); g = g->next) {
        const EmPtclDrawNode& group = *ListItem<EmPtclDrawNode>(g);
        if (group.vertexCount != 0) {
            EmPtclDrawGroup::Draw(group, params, &materialIndex);
        }
    }
    return FinishDraw(context, materialIndex);
}

uint16_t EmParticleEngine::DrawGroup(EmDrawContext* context, uint32_t groupId, int32_t mode) {
    if (context == nullptr) {
        EngineAssert(338);
        return 0;
    }
    m_factory.DropBatchEntries();
    m_batches.Clear();
    m_drawStats[0] = 0;
    m_drawStats[1] = 0;
    const EmPtclDrawParams params = MakeDrawParams(context);
    const Matrix44& worldView = context->viewState.GetWorldView();
    for (EmPtclLink* e = m_active.First(); !m_active.IsEnd(e); e = e->next) {
        EmParticle* effect = ListItem<EmParticle>(e);
        const Vector4 p = Row(effect->world, 3);
        effect->viewDepth =
            p.x * worldView.m[0][2] + p.y * worldView.m[1][2] + p.z * worldView.m[2][2] + p.w * worldView.m[3][2];
    }
    // Selection sort over the links: greater view depth first.
    for (EmPtclLink* position = m_active.First(); !m_active.IsEnd(position);) {
        EmPtclLink* best = position;
        for (EmPtclLink* later = position->next; !m_active.IsEnd(later); later = later->next) {
            if (ListItem<EmParticle>(later)->viewDepth > ListItem<EmParticle>(best)->viewDepth) {
                best = later;
            }
        }
        if (best != position) {
            m_active.Swap(position, best);
            position = best->next;
        } else {
            position = position->next;
        }
    }
    if (mode != 0 && mode != 1) {
        return 0;
    }
    ForEachMatch(groupId, mode, [this](EmParticle* effect) { effect->MergeDraw(m_batches); });
    uint16_t materialIndex = 0xFFFF;
    for (EmPtclLink* b = m_batches.First(); !m_batches.IsEnd(b); b = b->next) {
        EmPtclDrawGroup::Draw(*ListItem<EmPtclDrawNode>(b), params, &materialIndex);
    }
    return FinishDraw(context, materialIndex);
}

uint64_t EmParticleEngine::GetRequiredMemorySize(const EmEngineDesc* desc) const {
    return desc != nullptr ? EmPtclFactory::RequiredMemorySize(*desc) : 0;
}

float EmParticleEngine::SetFrameRate(float rate) {
    if (!(rate > 0.0f) || std::isinf(rate)) {
        LogPrint(kPtclAssertChannel, "SetFrameRate: rate %f ignored", static_cast<double>(rate));
        return m_frameStep;
    }
    m_frameStep = 1.0f / rate;
    return m_frameStep;
}

void EmParticleEngine::SetSeed(uint32_t seed) {
    EngineLockScope lock(m_lock);
    m_random.SetSeed(seed);
}

uint32_t EmParticleEngine::GetSeed() {
    EngineLockScope lock(m_lock);
    return m_random.GetSeed();
}

void EmParticleEngine::RegisterResource(int32_t type, MaterialSet* materials, const EmpImage* data) {
    if (m_registry == nullptr) {
        EngineAssert(394);
        return;
    }
    if (data == nullptr) {
        EngineAssert(395);
        return;
    }
    if (type == 0) {
        EngineAssert(396);
        return;
    }
    if (type == 1 && materials == nullptr) {
        EngineAssert(398);
        return;
    }
    if (!data->IsValid()) {
        LogPrint(kPtclAssertChannel, "RegisterResource: effect image refused (it failed its check)");
        return;
    }
    const ResourceKey key{data, type == 2 ? nullptr : materials};
    if (m_registry->map.count(key) != 0) {
        return;
    }
    if (m_registryNodes == nullptr || m_registryNodes->GetCount() >= m_registryNodes->GetCapacity() - 2) {
        LogPrint(kPtclAssertChannel, "RegisterResource: the registry is full (%zu resources); refused",
                 m_registry->map.size());
        return;
    }
    ResourceEntry entry;
    entry.type = static_cast<uint16_t>(type);
    entry.slots = std::make_shared<EmPtclSlotArray>();
    EmPtclSlotArray& slots = *entry.slots;
    m_registry->map.emplace(key, std::move(entry));
    if (type != 1) {
        return;
    }
    data->ForEachNode([&](const uint8_t* node) {
        if (!Emp::IsParticleKind(Emp::NodeKind(node))) {
            return;
        }
        if (materials == nullptr) {
            EngineAssert(546);
            return;
        }
        const int16_t materialIndex = Emp::NodeMaterialIndex(node);
        if (materialIndex < 0 || materialIndex >= materials->GetSlotCount()) {
            return;
        }
        const int16_t count = Emp::NodeTextureCount(node);
        for (int j = 0; j < count; ++j) {
            const uint8_t* textureEntry = Emp::NodeTextureEntry(node, j);
            if (textureEntry == nullptr) {
                continue;
            }
            EmPtclTexture* texture = m_factory.CreateTextureObject();
            if (texture == nullptr) {
                // No object: the slot list keeps its positions with an empty slot.
                slots.slots.push_back(-1);
                continue;
            }
            texture->Initialize(textureEntry, j, materials, materialIndex);
            const int32_t slot = m_textures.Add(texture);
            if (slot == -1) {
                EngineAssert(568);
                m_factory.ReleaseTextureObject(texture);
            }
            slots.slots.push_back(slot);
        }
    });
}

void EmParticleEngine::UnregisterResource(MaterialSet* materials, const EmpImage* data) {
    if (m_registry == nullptr) {
        return;
    }
    const auto found = m_registry->map.find(ResourceKey{data, materials});
    if (found == m_registry->map.end()) {
        EngineAssert(435);
        return;
    }
    EmPtclSlotArray& slots = *found->second.slots;
    for (int32_t& slot : slots.slots) {
        if (!m_textures.HasArrays()) {
            PtclAssert(PtclSource::kTexture, 954);
            continue;
        }
        if (slot < 0 || slot >= m_textures.Capacity()) {
            PtclAssert(PtclSource::kTexture, 953);
            continue;
        }
        EmPtclTexture* texture = m_textures.Get(slot);
        if (texture != nullptr) {
            m_textures.Remove(slot);
            m_factory.ReleaseTextureObject(texture);
        }
        slot = -1;
    }
    slots.released = true;
    m_registry->map.erase(found);
}

void EmParticleEngine::UnregisterAll() {
    if (m_registry == nullptr) {
        EngineAssert(582);
        return;
    }
    if (m_textures.HasArrays()) {
        for (int32_t slot = 0; slot < m_textures.Capacity(); ++slot) {
            EmPtclTexture* texture = m_textures.Get(slot);
            if (texture != nullptr) {
                m_factory.ReleaseTextureObject(texture);
            }
        }
        m_textures.Reset();
    }
    for (auto& entry : m_registry->map) {
        for (int32_t& slot : entry.second.slots->slots) {
            slot = -1;
        }
        entry.second.slots->released = true;
    }
    m_registry->map.clear();
}

const EmPtclSlotArray* EmParticleEngine::FindResource(MaterialSet* materials, const EmpImage* data) const {
    if (m_registry == nullptr) {
        return nullptr;
    }
    const auto found = m_registry->map.find(ResourceKey{data, materials});
    return found == m_registry->map.end() ? nullptr : found->second.slots.get();
}

size_t EmParticleEngine::GetResourceCount() const {
    return m_registry != nullptr ? m_registry->map.size() : 0;
}

void EmParticleEngine::DrawDebug(EmParticle* effect, EmDrawContext* context) {
    if (effect == nullptr) {
        EngineAssert(476);
        return;
    }
    if (context == nullptr) {
        EngineAssert(477);
        return;
    }
    if ((m_debug.words[0] & 1u) == 0 || effect->runtimes.IsEmpty()) {
        return;
    }
    const EmPtclDrawParams params = MakeDrawParams(context);
    for (EmPtclLink* r = effect->runtimes.First(); !effect->runtimes.IsEnd(r); r = r->next) {
        ListItem<EmPtclRuntime>(r)->DrawDebug(params, m_debug);
    }
}

void EmParticleEngine::SetDebugSettings(const EmDebugSettings* settings) {
    if (settings != nullptr) {
        m_debug = *settings;
    }
}

void EmParticleEngine::FillPools(EmEngineDesc* out, int which) const {
    const int order[6] = {kPoolEffects,       kPoolRuntimes, kPoolInstances,
                          kPoolTextureStates, kPoolFields,   kPoolPlacements};
    uint32_t values[6];
    for (int i = 0; i < 6; ++i) {
        const EmPtclPool& pool = m_factory.Pool(order[i]);
        values[i] = which == 0 ? pool.Used() : which == 1 ? pool.Peak() : pool.Capacity();
    }
    out->effectCount = values[0];
    out->runtimeCount = values[1];
    out->instanceCount = values[2];
    out->textureCount = values[3];
    out->fieldCount = values[4];
    out->placementCount = values[5];
}

uint32_t EmParticleEngine::GetPoolUsage(EmEngineDesc* out) const {
    FillPools(out, 0);
    return out->placementCount;
}

uint32_t EmParticleEngine::GetPoolPeak(EmEngineDesc* out) const {
    FillPools(out, 1);
    return out->placementCount;
}

uint32_t EmParticleEngine::GetPoolCapacity(EmEngineDesc* out) const {
    FillPools(out, 2);
    return out->placementCount;
}

void EmParticleEngine::ResetDrawStats() {
    m_drawStats[0] = 0;
    m_drawStats[1] = 0;
}

// ---- manager -------------------------------------------------------------------------------------

EmParticleEngineManager& EmParticleEngineManager::GetInstance() {
    static EmParticleEngineManager manager;
    return manager;
}

EmParticleEngineManager::~EmParticleEngineManager() {
    DestroyAllEngines();
}

EmParticleEngine* EmParticleEngineManager::CreateEngine(const char* name, const EmEngineDesc* desc, void* memory) {
    EngineLockScope lock(m_lock);
    void* block = Allocate(sizeof(EmParticleEngine), 16, 0, -1, 0);
    if (block == nullptr) {
        return nullptr;
    }
    EmParticleEngine* engine = new (block) EmParticleEngine();
    engine->Create(desc, memory);
    engine->SetName(name);
    m_engines.push_back(engine);
    return engine;
}

void EmParticleEngineManager::DestroyEngine(EmParticleEngine* engine) {
    EngineLockScope lock(m_lock);
    for (auto it = m_engines.begin(); it != m_engines.end(); ++it) {
        if (*it == engine && engine != nullptr) {
            engine->Release();
            m_engines.erase(it);
            return;
        }
    }
}

void EmParticleEngineManager::DestroyAllEngines() {
    EngineLockScope lock(m_lock);
    for (EmParticleEngine* engine : m_engines) {
        engine->Release();
    }
    m_engines.clear();
}

uint32_t EmParticleEngineManager::GetEngineCount() const {
    EngineLockScope lock(m_lock);
    return static_cast<uint32_t>(m_engines.size());
}

EmParticleEngine* EmParticleEngineManager::GetEngine(int32_t index) const {
    EngineLockScope lock(m_lock);
    if (index < 0) {
        return nullptr;
    }
    int32_t i = 0;
    for (EmParticleEngine* engine : m_engines) {
        if (i++ == index) {
            return engine;
        }
    }
    return nullptr;
}

EmParticleEngine* EmParticleEngineManager::FindEngine(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    EngineLockScope lock(m_lock);
    for (EmParticleEngine* engine : m_engines) {
        if (std::strcmp(engine->GetName(), name) == 0) {
            return engine;
        }
    }
    return nullptr;
}

} // namespace Vantor::Kestra
