#include "engine/effect/EmParticle.h"

#include "engine/effect/EmPtclFactory.h"
#include "engine/effect/EmpImage.h"

#include <cmath>
#include <limits>

namespace Vantor::Kestra {

EmParticle::~EmParticle() {
    if (!runtimes.IsEmpty()) {
        PtclAssert(PtclSource::kParticle, 96);
    }
}

void EmParticle::SetMatrix(const Matrix44& matrix, int32_t moveSubtree) {
    if (IsReused()) {
        if (source != nullptr) {
            for (EmPtclLink* r = source->runtimes.First(); !source->runtimes.IsEnd(r); r = r->next) {
                ListItem<EmPtclRuntime>(r)->MovePlacement(matrix, placementIndex, moveSubtree);
            }
        }
    } else {
        for (EmPtclLink* r = runtimes.First(); !runtimes.IsEnd(r); r = r->next) {
            ListItem<EmPtclRuntime>(r)->MoveTo(matrix, moveSubtree);
        }
    }
    world = matrix;
    matrixFlag = moveSubtree;
}

void EmParticle::SetSpeed(float value) {
    const float scaled = value * 65536.0f;
    if (std::isnan(scaled)) {
        speed = 0;
    } else if (scaled >= static_cast<float>(std::numeric_limits<int32_t>::max())) {
        speed = std::numeric_limits<int32_t>::max();
    } else if (scaled <= static_cast<float>(std::numeric_limits<int32_t>::min())) {
        speed = std::numeric_limits<int32_t>::min();
    } else {
        speed = static_cast<int32_t>(scaled);
    }
}

bool EmParticle::IsFinished() const {
    if (IsReused()) {
        return source == nullptr || source->IsFinished();
    }
    return runtimes.IsEmpty();
}

void EmParticle::SetVisibleByName(const char* name, int32_t visible) {
    for (EmPtclLink* r = runtimes.First(); !runtimes.IsEnd(r); r = r->next) {
        if (ListItem<EmPtclRuntime>(r)->SetVisibleByName(name, visible) != 0) {
            return;
        }
    }
}

void EmParticle::RestartByName(const char* name) {
    EmPtclUpdateContext update;
    update.step = 0;
    update.random.Bind(random);
    for (EmPtclLink* r = runtimes.First(); !runtimes.IsEnd(r); r = r->next) {
        if (ListItem<EmPtclRuntime>(r)->RestartByName(name, update) != 0) {
            return;
        }
    }
}

int32_t EmParticle::Initialize(const EmpImage* data, EmPtclFactory* owner, uint32_t seed, float effectScale,
                               const EmPtclSlotArrayRef& slotArray, MaterialSet* materialSet) {
    if (data == nullptr) {
        PtclAssert(PtclSource::kParticle, 110);
        return 0;
    }
    if (owner == nullptr) {
        PtclAssert(PtclSource::kParticle, 111);
        return 0;
    }
    data->Upgrade();
    image = data;
    factory = owner;
    ownRandom.SetSeed(seed);
    scale = effectScale;
    cloneCount = 0;
    source = nullptr;
    slots = slotArray;
    materials = materialSet;

    EmPtclSpawnContext context;
    context.step = speed;
    context.frameTime = 0.0f;
    context.deltaTime = 0.0f;
    context.random.Bind(random);
    context.owner = this;
    context.factory = factory;
    context.materials = materials;
    context.drawGroups = &drawGroups;

    EmPtclTextureCounter counter;
    counter.next = 0;
    counter.slots = slots.get();
    for (const uint8_t* root = data->FirstRoot(); root != nullptr; root = Emp::NodeNextSibling(root)) {
        context.node = root;
        EmPtclRuntime* runtime = factory->CreateRuntime(context, &counter);
        if (runtime == nullptr) {
            return 0;
        }
        runtimes.Append(runtime);
    }
    return 1;
}

void EmParticle::ReleaseAll() {
    if (factory == nullptr) {
        PtclAssert(PtclSource::kParticle, 177);
        return;
    }
    while (!runtimes.IsEmpty()) {
        EmPtclRuntime* runtime = ListItem<EmPtclRuntime>(runtimes.First());
        runtimes.Unlink(runtime);
        factory->ReleaseRuntime(runtime);
    }
    factory->RuntimeLock().Acquire();
    RecursiveLock::ReleaseGuard guard(factory->RuntimeLock());
    while (!drawGroups.IsEmpty()) {
        EmPtclDrawNode* group = ListItem<EmPtclDrawNode>(drawGroups.First());
        while (!group->entries.IsEmpty()) {
            EmPtclDrawNode* entry = ListItem<EmPtclDrawNode>(group->entries.First());
            group->entries.Unlink(entry);
            factory->ReleaseDrawEntry(entry);
        }
        drawGroups.Unlink(group);
        factory->ReleaseDrawEntry(group);
    }
}

void EmParticle::Update(float frameTime) {
    if (runtimes.IsEmpty()) {
        return;
    }
    EmPtclUpdateContext update;
    update.step = speed;
    update.frameTime = frameTime;
    const float frames = static_cast<float>(speed & 0xFFFF) / 65536.0f + static_cast<float>(speed >> 16);
    update.deltaTime = frames * frameTime;
    update.random.Bind(random);
    EmPtclLink* at = runtimes.First();
    while (!runtimes.IsEnd(at)) {
        EmPtclRuntime* runtime = ListItem<EmPtclRuntime>(at);
        at = at->next;
        if ((runtime->flags & kRuntimeFinished) != 0) {
            runtimes.Unlink(runtime);
            factory->ReleaseRuntime(runtime);
        } else {
            runtime->Update(update);
        }
    }
    PrepareDraw();
}

void EmParticle::PrepareDraw() {
    EmPtclLink* g = drawGroups.First();
    while (!drawGroups.IsEnd(g)) {
        EmPtclDrawNode* group = ListItem<EmPtclDrawNode>(g);
        g = g->next;
        group->vertexCount = 0;
        EmPtclLink* e = group->entries.First();
        while (!group->entries.IsEnd(e)) {
            EmPtclDrawNode* entry = ListItem<EmPtclDrawNode>(e);
            e = e->next;
            auto* runtime = static_cast<EmPtclParticleRuntime*>(entry->payload);
            if ((runtime->flags & kRuntimeFinished) != 0) {
                group->entries.Unlink(entry);
                factory->ReleaseDrawEntry(entry);
            } else if ((runtime->flags & kRuntimeHidden) == 0) {
                entry->vertexCount = runtime->GetVertexEstimate();
                group->vertexCount += entry->vertexCount * (cloneCount + 1);
            }
        }
        if (group->entries.IsEmpty()) {
            drawGroups.Unlink(group);
            factory->ReleaseDrawEntry(group);
        }
    }
}

namespace {

uint32_t ParticleGroupKey(const EmPtclDrawNode& group) {
    if (group.entries.IsEmpty()) {
        return 0;
    }
    const auto* runtime = static_cast<const EmPtclRuntime*>(ListItem<EmPtclDrawNode>(group.entries.First())->payload);
    return Emp::NodeDrawGroup(runtime->node);
}

// Copies the group's entries into the batch; false when the batch pool ran out.
bool ParticleAddEntries(EmPtclFactory& factory, EmPtclDrawNode& batch, const EmPtclDrawNode& group) {
    for (const EmPtclLink* e = group.entries.First(); !group.entries.IsEnd(e); e = e->next) {
        const auto* entry = static_cast<const EmPtclDrawNode*>(e);
        EmPtclDrawNode* copy = factory.CreateBatchEntry(entry->payload);
        if (copy == nullptr) {
            PtclAssert(PtclSource::kParticle, 548);
            return false;
        }
        copy->vertexCount = entry->vertexCount;
        batch.entries.Append(copy);
    }
    batch.vertexCount += group.vertexCount;
    return true;
}

} // namespace

void EmParticle::MergeDraw(EmPtclList& batches) {
    for (EmPtclLink* g = drawGroups.First(); !drawGroups.IsEnd(g); g = g->next) {
        EmPtclDrawNode& group = *ListItem<EmPtclDrawNode>(g);
        if (group.vertexCount == 0) {
            continue;
        }
        const uint32_t key = ParticleGroupKey(group);
        EmPtclLink* insertBefore = batches.End();
        bool merged = false;
        for (EmPtclLink* b = batches.First(); !batches.IsEnd(b); b = b->next) {
            EmPtclDrawNode& batch = *ListItem<EmPtclDrawNode>(b);
            const uint32_t batchKey = ParticleGroupKey(batch);
            if (batchKey == key) {
                if (!batch.entries.IsEmpty()) {
                    const auto* first = static_cast<const EmPtclParticleRuntime*>(
                        ListItem<EmPtclDrawNode>(batch.entries.First())->payload);
                    if (first->DrawsSeparately(batches, group, key) != 0) {
                        insertBefore = b;
                        break;
                    }
                }
                ParticleAddEntries(*factory, batch, group);
                merged = true;
                break;
            }
            if (batchKey > key) {
                insertBefore = b;
                break;
            }
        }
        if (merged) {
            continue;
        }
        EmPtclDrawNode* batch = factory->CreateBatchEntry(nullptr);
        if (batch == nullptr) {
            continue;
        }
        batches.InsertBefore(insertBefore, batch);
        ParticleAddEntries(*factory, *batch, group);
    }
}

uint32_t EmParticle::CountInstances() const {
    uint32_t count = 0;
    for (const EmPtclLink* r = runtimes.First(); !runtimes.IsEnd(r); r = r->next) {
        count += static_cast<const EmPtclRuntime*>(r)->CountInstances();
    }
    return count;
}

uint32_t EmParticle::AddPlacements(EmParticle* newEffect) {
    uint32_t result = 0;
    for (EmPtclLink* r = runtimes.First(); !runtimes.IsEnd(r); r = r->next) {
        const uint32_t added = ListItem<EmPtclRuntime>(r)->AddPlacementForEffect(newEffect);
        if (added != 0) {
            result = added;
        }
    }
    ++cloneCount;
    return result;
}

} // namespace Vantor::Kestra
