#include "engine/effect/EmPtclNull.h"

#include "engine/core/Quaternion.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmPtclFactory.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/VertexFormatList.h"

namespace Vantor::Kestra {

namespace {

constexpr float kNullDegreesToRadians = 0.017453292f;

Vector4 NullNodeVector(const uint8_t* node, size_t offset, float w) {
    return {Emp::NodeFloat(node, offset), Emp::NodeFloat(node, offset + 4), Emp::NodeFloat(node, offset + 8), w};
}

// The rotation that turns +Y onto the normalised velocity.
Matrix44 NullFaceVelocity(const Vector4& velocity) {
    const Vector4 d = Normalize3({velocity.x, velocity.y, velocity.z, 0.0f});
    Quaternion q;
    Quaternion::FromTwoVectors(&q, Vector4{0.0f, 1.0f, 0.0f, 0.0f}, d);
    Matrix44 m = Matrix44::Identity();
    m.FromQuaternion(q);
    return m;
}

} // namespace

void SetDebugRenderState(EmDrawContext* context) {
    if (context == nullptr) {
        return;
    }
    context->commandContext.SetBlend(0, 0x01220122u);
    context->commandContext.EnableAlphaTest(0);
    context->commandContext.SetDepthState(0, 0);
}

// ---- instance ------------------------------------------------------------------------------------

int32_t EmPtclNullInstance::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (EmPtclInstance::Initialize(context, parentInstance) == 0) {
        return 0;
    }
    vectors[kVecOffset] = NullNodeVector(node, Emp::kOffset, 1.0f);
    vectors[kVecShape] = Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    vectors[kVecRandomOffset] =
        EmPtclMotionUtil::RandomScale3(context.random, NullNodeVector(node, Emp::kOffsetRandom, 0.0f));
    position = Add4(Add4(context.position, vectors[kVecOffset]), vectors[kVecRandomOffset]);
    position.w = 1.0f;
    if ((Emp::NodeFlags(node) & Emp::kFlagFaceVelocity) != 0) {
        rotation = NullFaceVelocity(velocity);
    } else {
        vectors[kVecRotation] = NullNodeVector(node, Emp::kRotation, 1.0f);
        vectors[kVecRandomRotation] =
            EmPtclMotionUtil::RandomScale3(context.random, NullNodeVector(node, Emp::kRotationRandom, 0.0f));
        BuildRotation(true);
    }
    return 1;
}

void EmPtclNullInstance::BuildRotation(bool initial) {
    (void)initial;
    if ((Emp::NodeFlags(node) & Emp::kFlagFaceVelocity) != 0) {
        const Vector4 d = Normalize3({velocity.x, velocity.y, velocity.z, 0.0f});
        const Vector4 h = Normalize3({d.x, d.y + 1.0f, d.z, 0.0f});
        Quaternion q;
        q.x = h.z;
        q.y = 0.0f;
        q.z = -h.x;
        q.w = h.y;
        rotation.FromQuaternion(q);
        return;
    }
    const Vector4 angles = Add4(vectors[kVecRotation], vectors[kVecRandomRotation]);
    rotation.FromEulerAngles(angles.x * kNullDegreesToRadians, angles.y * kNullDegreesToRadians,
                             angles.z * kNullDegreesToRadians);
}

void EmPtclNullInstance::UpdateMotion(EmPtclUpdateContext& update, bool full) {
    Advance(update);
    if (state != kInstanceAlive || age < update.step) {
        return;
    }
    const Vector4 offsetBefore = vectors[kVecOffset];
    ApplyFields(update);
    EmPtclMotionUtil::EvaluateTracks(vectors, node + Emp::kTrackBlock, NormalizedTime());
    const Vector4 offsetChange = Sub4(vectors[kVecOffset], offsetBefore);
    position = Add4(Add4(position, offsetChange), Scale4(velocity, update.deltaTime));
    position.w = 1.0f;
    if (!full) {
        return;
    }
    for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
        EmPtclPlacement* placement = ListItem<EmPtclPlacement>(p);
        placement->position = Add4(placement->position, Scale4(placement->velocity, update.deltaTime));
        placement->position.w = 1.0f;
    }
    BuildRotation(false);
}

void EmPtclNullInstance::EmitPoint(EmPtclSpawnContext& context) {
    if (parent != nullptr) {
        parent->EmitPoint(context);
    }
}

void EmPtclNullInstance::DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    (void)settings; // the axes have colours of their own
    if (params.context == nullptr) {
        return;
    }
    for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
        const EmPtclPlacement& placement = *ListItem<EmPtclPlacement>(p);
        Matrix44 world = rotation * placement.matrix;
        const Vector4 origin = placement.WorldPoint(position);
        world.m[3][0] = origin.x;
        world.m[3][1] = origin.y;
        world.m[3][2] = origin.z;
        world.m[3][3] = 1.0f;
        EmDrawContext::BindDebugTechnique(params.context, 1);
        VertexFormatList::GetInstance().Bind(*params.context, 1);
        EmDrawContext::SetDebugTransform(params.context, false, &world);
        EmDrawContext::DrawAxes(params.context);
    }
}

void EmPtclNullInstance::RestartBase() {
    const uint16_t count = ReadEmp<uint16_t>(node + Emp::kTrackBlock + 2);
    const uint32_t offset = ReadEmp<uint32_t>(node + Emp::kTrackBlock + 4);
    bool offsetTracked = false;
    for (uint32_t i = 0; offset != 0 && i < count; ++i) {
        if (node[Emp::kTrackBlock + offset + Emp::kTrackSize * i] == kVecOffset) {
            offsetTracked = true;
        }
    }
    if (offsetTracked) {
        const Vector4 baseOffset = NullNodeVector(node, Emp::kOffset, 1.0f);
        position = Add4(position, Sub4(baseOffset, vectors[kVecOffset]));
        position.w = 1.0f;
        vectors[kVecOffset] = baseOffset;
    }
    vectors[kVecRotation] = NullNodeVector(node, Emp::kRotation, 1.0f);
}

void EmPtclNullInstance::Restart(EmPtclUpdateContext& update) {
    RestartBase();
    Update(update);
}

// ---- runtime -------------------------------------------------------------------------------------

int32_t EmPtclNullRuntime::Initialize(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) {
    if (context.node == nullptr) {
        PtclAssert(PtclSource::kNull, 232);
    } else if (Emp::NodeKind(context.node) != Emp::kKindNull) {
        PtclAssert(PtclSource::kNull, 233);
    }
    return InitializeWithChildren(context, counter);
}

int32_t EmPtclNullRuntime::SpawnInstance(EmPtclSpawnContext& context, EmPtclInstance* parent) {
    if (factory == nullptr) {
        PtclAssert(PtclSource::kNull, 293);
        return 0;
    }
    EmPtclInstance* instance = factory->CreateInstance(context, parent);
    if (instance == nullptr) {
        PtclAssert(PtclSource::kNull, 296);
        return 0;
    }
    instances.Append(instance);
    flags |= kRuntimeSpawned;
    const bool ownPoint = (Emp::NodeFlags(node) & Emp::kFlagChildrenAtOwnPoint) != 0;
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        if (child->startDelay != 0 ||
            static_cast<int32_t>(child->instances.Count()) >= Emp::NodeMaxInstances(child->node)) {
            continue;
        }
        EmPtclSpawnContext spawn = EmPtclSpawnContext::FromUpdate(context, factory);
        spawn.velocity = context.velocity;
        spawn.startDelay = context.startDelay;
        spawn.position = instance->position;
        spawn.node = child->node;
        spawn.owner = context.owner;
        spawn.materials = context.materials;
        spawn.drawGroups = context.drawGroups;
        if (!ownPoint) {
            instance->EmitPoint(spawn);
        }
        if (child->SpawnInstance(spawn, instance) == 0) {
            return 0;
        }
    }
    return 1;
}

void EmPtclNullRuntime::Update(EmPtclUpdateContext& update) {
    const uint32_t nodeFlags = Emp::NodeFlags(node);
    if ((nodeFlags & Emp::kFlagLoop) != 0 && (flags & kRuntimeStopping) != 0) {
        while (!instances.IsEmpty()) {
            ReleaseInstance(ListItem<EmPtclInstance>(instances.First()));
        }
    }
    const bool noRotation = (nodeFlags & Emp::kFlagNoRotationUpdate) != 0;
    for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
        EmPtclInstance* instance = ListItem<EmPtclInstance>(i);
        if (noRotation) {
            instance->UpdateNoRotation(update);
        } else {
            instance->Update(update);
        }
    }
    UpdateChildren(update);
    EmPtclLink* at = instances.First();
    while (!instances.IsEnd(at)) {
        EmPtclInstance* instance = ListItem<EmPtclInstance>(at);
        at = at->next;
        if (instance->state == kInstanceAlive) {
            SpawnDueChildren(instance, update);
        } else if (instance->state == kInstanceEnded) {
            SpawnOnEnd(instance, update);
            ReleaseInstance(instance);
        }
    }
}

int32_t EmPtclNullRuntime::SpawnDueChildren(EmPtclInstance* instance, EmPtclUpdateContext& update) {
    const bool ownPoint = (Emp::NodeFlags(node) & Emp::kFlagChildrenAtOwnPoint) != 0;
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        const int32_t d = child->startDelay;
        const bool due = instance->age - update.step < d && d <= instance->age;
        if (!due || static_cast<int32_t>(child->instances.Count()) >= Emp::NodeMaxInstances(child->node)) {
            continue;
        }
        EmPtclSpawnContext spawn = EmPtclSpawnContext::FromUpdate(update, factory);
        spawn.position = instance->position;
        spawn.velocity = instance->velocity;
        spawn.node = child->node;
        spawn.startDelay = 0;
        if (!ownPoint) {
            instance->EmitPoint(spawn);
        }
        if (child->SpawnInstance(spawn, instance) == 0) {
            return 0;
        }
    }
    return 1;
}

void EmPtclNullRuntime::SpawnOnEnd(EmPtclInstance* instance, EmPtclUpdateContext& update) {
    const bool ownPoint = (Emp::NodeFlags(node) & Emp::kFlagChildrenAtOwnPoint) != 0;
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        const int32_t d = child->startDelay;
        if (d < instance->age || static_cast<int32_t>(child->instances.Count()) >= Emp::NodeMaxInstances(child->node)) {
            continue;
        }
        EmPtclSpawnContext spawn = EmPtclSpawnContext::FromUpdate(update, factory);
        spawn.position = instance->position;
        spawn.velocity = instance->velocity;
        spawn.node = child->node;
        spawn.startDelay = d - instance->age;
        if (!ownPoint) {
            instance->EmitPoint(spawn);
        }
        child->SpawnInstance(spawn, instance);
    }
}

void EmPtclNullRuntime::DrawDebug(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    if ((flags & kRuntimeHidden) != 0 || (settings.words[0] & 0x2u) == 0) {
        return;
    }
    SetDebugRenderState(params.context);
    for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
        EmPtclInstance* instance = ListItem<EmPtclInstance>(i);
        if (instance->state == kInstanceAlive) {
            instance->DrawGizmo(params, settings);
        }
    }
    EmPtclRuntime::DrawDebug(params, settings);
}

} // namespace Vantor::Kestra
