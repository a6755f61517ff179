#include "engine/effect/EmPtclRuntime.h"

#include "engine/effect/EmParticle.h"
#include "engine/effect/EmPtclFactory.h"
#include "engine/effect/EmPtclField.h"
#include "engine/effect/EmpImage.h"

#include <cstring>

namespace Vantor::Kestra {

EmPtclSpawnContext EmPtclSpawnContext::FromUpdate(const EmPtclUpdateContext& update, EmPtclFactory* factory) {
    EmPtclSpawnContext context;
    context.step = update.step;
    context.frameTime = update.frameTime;
    context.deltaTime = update.deltaTime;
    context.random = update.random;
    context.factory = factory;
    return context;
}

float EmPtclPlacement::OwnerScale() const {
    return owner != nullptr ? owner->scale : 0.0f;
}

Vector4 EmPtclPlacement::WorldPoint(const Vector4& local) const {
    Vector4 point = Add4(position, RotateByRows(Scale4(local, OwnerScale()), matrix));
    point.w = 1.0f;
    return point;
}

// ---- instances ------------------------------------------------------------------------------------

int32_t EmPtclInstance::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (context.node == nullptr) {
        PtclAssert(PtclSource::kRuntime, 51);
        return 0;
    }
    parent = parentInstance;
    node = context.node;
    emissionTimer = 0.0f;
    if (context.startDelay > 0) {
        state = kInstanceWaiting;
        age = -context.startDelay;
    } else {
        age = 0;
        state = parentInstance != nullptr ? kInstanceAlive : kInstanceWaiting;
    }
    const uint16_t lifeBase = ReadEmp<uint16_t>(node + Emp::kLifeBase);
    const int16_t lifeRandom = ReadEmp<int16_t>(node + Emp::kLifeRandom);
    const int32_t drawn = context.random.NextModulo(lifeRandom);
    // The sum is kept as a 16-bit value before it becomes 16.16.
    const int16_t frames = static_cast<int16_t>(static_cast<uint16_t>(lifeBase + drawn));
    life = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(frames)) << 16);
    if (life <= 0) {
        PtclAssert(PtclSource::kRuntime, 67);
    }
    lifeReciprocal = life > 0x10000 ? static_cast<int32_t>((int64_t{1} << 32) / (life - 0x10000)) : 0x10000;
    velocity = context.velocity;
    return 1;
}

uint32_t EmPtclInstance::AddPlacement(EmPtclPlacement* placement) {
    const uint32_t before = placements.Count();
    placements.Append(placement);
    return before;
}

void EmPtclInstance::Advance(const EmPtclUpdateContext& update) {
    age += update.step;
    if (age < 0) {
        state = kInstanceWaiting;
    } else if (age >= life) {
        if ((Emp::NodeFlags(node) & Emp::kFlagLoop) != 0) {
            age -= life;
            state = kInstanceAlive;
        } else {
            state = kInstanceEnded;
        }
    } else {
        state = kInstanceAlive;
    }
    if (parent != nullptr && parent->state == kInstanceEnded) {
        parent = nullptr;
    }
}

EmPtclPlacement* EmPtclInstance::GetPlacement(uint32_t index) {
    uint32_t i = 0;
    for (EmPtclLink* at = placements.First(); !placements.IsEnd(at); at = at->next, ++i) {
        if (i == index) {
            return ListItem<EmPtclPlacement>(at);
        }
    }
    PtclAssert(PtclSource::kRuntime, 323);
    return placements.IsEmpty() ? nullptr : ListItem<EmPtclPlacement>(placements.First());
}

int32_t EmPtclInstance::NormalizedTime() const {
    const int64_t product = static_cast<int64_t>(age) * static_cast<int64_t>(lifeReciprocal);
    return static_cast<int32_t>((product >> 16) * 100);
}

void EmPtclInstance::ApplyFields(EmPtclUpdateContext& update) {
    const int32_t t = NormalizedTime();
    for (EmPtclLink* at = fields.First(); !fields.IsEnd(at); at = at->next) {
        EmPtclField* field = ListItem<EmPtclField>(at);
        field->EvaluateTracks(t);
        field->Apply(this, update);
    }
}

// ---- runtimes ------------------------------------------------------------------------------------

int32_t EmPtclRuntime::Initialize(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) {
    (void)counter;
    if (context.node == nullptr) {
        PtclAssert(PtclSource::kRuntime, 215);
        return 0;
    }
    if (context.factory == nullptr) {
        PtclAssert(PtclSource::kRuntime, 216);
        return 0;
    }
    factory = context.factory;
    ReleaseAll();
    node = context.node;
    flags = (Emp::NodeFlags(node) & Emp::kFlagStartHidden) != 0 ? kRuntimeHidden : 0;
    if ((context.flags & kSpawnDeferred) == 0) {
        flags |= kRuntimeRunFinishTest;
    }
    const uint8_t delayBase = node[Emp::kDelayBase];
    const uint8_t delayRandom = node[Emp::kDelayRandom];
    startDelay = (delayBase + context.random.NextModulo(delayRandom)) << 16;
    return 1;
}

int32_t EmPtclRuntime::InitializeWithChildren(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) {
    if (EmPtclRuntime::Initialize(context, counter) == 0) {
        return 0;
    }
    if (CreateChildRuntimes(context, counter) == 0) {
        return 0;
    }
    if ((context.flags & kSpawnDeferred) == 0) {
        EmPtclSpawnContext first = context;
        first.node = node;
        first.startDelay = startDelay;
        if (SpawnInstance(first, nullptr) == 0) {
            return 0;
        }
        EmPtclInstance* instance = ListItem<EmPtclInstance>(instances.First());
        if (!instance->placements.IsEmpty()) {
            ListItem<EmPtclPlacement>(instance->placements.First())->owner = context.owner;
        }
    }
    return 1;
}

int32_t EmPtclRuntime::CreateChildRuntimes(const EmPtclSpawnContext& context, EmPtclTextureCounter* counter) {
    for (const uint8_t* child = Emp::NodeFirstChild(node); child != nullptr; child = Emp::NodeNextSibling(child)) {
        EmPtclSpawnContext childContext = context;
        childContext.node = child;
        childContext.flags |= kSpawnDeferred;
        EmPtclRuntime* runtime = factory->CreateRuntime(childContext, counter);
        if (runtime == nullptr) {
            return 0;
        }
        children.Append(runtime);
    }
    return 1;
}

void EmPtclRuntime::ReleaseAll() {
    while (!children.IsEmpty()) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(children.First());
        children.Unlink(child);
        factory->ReleaseRuntime(child);
    }
    while (!instances.IsEmpty()) {
        ReleaseInstance(ListItem<EmPtclInstance>(instances.First()));
    }
}

void EmPtclRuntime::ReleaseInstance(EmPtclInstance* instance) {
    instances.Unlink(instance);
    // Children spawned from this instance must not follow the link to the pool's next occupant.
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclList& childInstances = ListItem<EmPtclRuntime>(c)->instances;
        for (EmPtclLink* i = childInstances.First(); !childInstances.IsEnd(i); i = i->next) {
            EmPtclInstance* child = ListItem<EmPtclInstance>(i);
            if (child->parent == instance) {
                child->parent = nullptr;
            }
        }
    }
    factory->ReleaseInstance(instance);
}

void EmPtclRuntime::Stop() {
    flags |= kRuntimeStopping;
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        for (EmPtclLink* i = child->instances.First(); !child->instances.IsEnd(i); i = i->next) {
            ListItem<EmPtclInstance>(i)->parent = nullptr;
        }
        child->Stop();
    }
}

void EmPtclRuntime::UpdateChildren(EmPtclUpdateContext& update) {
    if ((flags & kRuntimeRunFinishTest) != 0) {
        TestFinished();
    }
    EmPtclLink* at = children.First();
    while (!children.IsEnd(at)) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(at);
        at = at->next;
        if ((child->flags & kRuntimeFinished) != 0) {
            children.Unlink(child);
            factory->ReleaseRuntime(child);
        } else {
            child->Update(update);
        }
    }
}

void EmPtclRuntime::DrawDebug(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        ListItem<EmPtclRuntime>(c)->DrawDebug(params, settings);
    }
}

int32_t EmPtclRuntime::TestFinished() {
    if ((flags & (kRuntimeStopping | kRuntimeSpawned)) == 0 || !instances.IsEmpty()) {
        return 0;
    }
    int32_t result = 1;
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        if (child->TestFinished() == 0) {
            result = 0;
        }
        if ((child->flags & kRuntimeSpawned) == 0) {
            if (child->children.IsEmpty()) {
                child->flags |= kRuntimeFinished;
            }
            for (EmPtclLink* g = child->children.First(); !child->children.IsEnd(g); g = g->next) {
                ListItem<EmPtclRuntime>(g)->MarkSubtreeFinished();
            }
        }
    }
    if (result == 1) {
        flags |= kRuntimeFinished;
    }
    return result;
}

void EmPtclRuntime::MarkSubtreeFinished() {
    if (children.IsEmpty()) {
        flags |= kRuntimeFinished;
    }
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        ListItem<EmPtclRuntime>(c)->MarkSubtreeFinished();
    }
}

namespace {

void MoveRuntimePlacement(EmPtclPlacement* placement, const Matrix44& matrix) {
    if (placement == nullptr) {
        return;
    }
    placement->position.x += matrix.m[3][0] - placement->matrix.m[3][0];
    placement->position.y += matrix.m[3][1] - placement->matrix.m[3][1];
    placement->position.z += matrix.m[3][2] - placement->matrix.m[3][2];
    placement->matrix = matrix;
}

} // namespace

void EmPtclRuntime::MoveTo(const Matrix44& matrix, int32_t subtree) {
    for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
        EmPtclInstance* instance = ListItem<EmPtclInstance>(i);
        if (!instance->placements.IsEmpty()) {
            MoveRuntimePlacement(ListItem<EmPtclPlacement>(instance->placements.First()), matrix);
        }
    }
    if (subtree != 0) {
        for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
            ListItem<EmPtclRuntime>(c)->MoveTo(matrix, subtree);
        }
    }
}

int32_t EmPtclRuntime::MovePlacement(const Matrix44& matrix, uint32_t index, int32_t subtree) {
    for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
        MoveRuntimePlacement(ListItem<EmPtclInstance>(i)->GetPlacement(index), matrix);
    }
    if (subtree != 0) {
        for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
            ListItem<EmPtclRuntime>(c)->MovePlacement(matrix, index, subtree);
        }
    }
    return subtree;
}

int32_t EmPtclRuntime::SetVisibleByName(const char* name, int32_t visible) {
    const bool matches = name == nullptr || std::strncmp(name, Emp::NodeName(node), Emp::kNameSize) == 0;
    if (matches) {
        if (visible != 0) {
            flags &= ~kRuntimeHidden;
        } else {
            flags |= kRuntimeHidden;
        }
        if (name != nullptr) {
            return 1;
        }
    }
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        if (ListItem<EmPtclRuntime>(c)->SetVisibleByName(name, visible) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t EmPtclRuntime::RestartByName(const char* name, EmPtclUpdateContext& update) {
    const bool matches = name == nullptr || std::strncmp(name, Emp::NodeName(node), Emp::kNameSize) == 0;
    if (matches) {
        for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
            ListItem<EmPtclInstance>(i)->Restart(update);
        }
        if (name != nullptr) {
            return 1;
        }
    }
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        if (ListItem<EmPtclRuntime>(c)->RestartByName(name, update) != 0) {
            return 1;
        }
    }
    return 0;
}

uint32_t EmPtclRuntime::AddPlacementForEffect(EmParticle* owner) {
    uint32_t result = 0;
    for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
        EmPtclPlacement* placement = factory->CreatePlacement();
        if (placement == nullptr) {
            continue;
        }
        placement->owner = owner;
        result = ListItem<EmPtclInstance>(i)->AddPlacement(placement);
    }
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        const uint32_t childResult = ListItem<EmPtclRuntime>(c)->AddPlacementForEffect(owner);
        if (childResult != 0) {
            result = childResult;
        }
    }
    return result;
}

uint32_t EmPtclRuntime::CountInstances() const {
    uint32_t count = instances.Count();
    for (const EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        count += static_cast<const EmPtclRuntime*>(c)->CountInstances();
    }
    return count;
}

namespace EmPtclDrawGroup {

void Draw(const EmPtclDrawNode& group, const EmPtclDrawParams& params, uint16_t* materialIndex) {
    (void)group;
    (void)params;
    (void)materialIndex;
}

} // namespace EmPtclDrawGroup

} // namespace Vantor::Kestra
