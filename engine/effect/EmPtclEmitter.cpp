#include "engine/effect/EmPtclEmitter.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/effect/EmParticleEngine.h"
#include "engine/effect/EmPtclFactory.h"
#include "engine/effect/EmpImage.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/DebugShapes.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/VertexFormatList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Vantor::Kestra {

namespace {

constexpr float kEmitterDegreesToRadians = 0.017453292f;
constexpr float kEmitterTwoPi = 6.2831855f;

// dir in the emitter frame: d.x E0 + d.y E1 + d.z E2 (the rows of the rotation matrix).
Vector4 EmitterFrame(const Vector4& d, const Matrix44& rotation) {
    return RotateByRows(d, rotation);
}

} // namespace

// ---- emitter instance ----------------------------------------------------------------------------

int32_t EmPtclEmitterInstance::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (EmPtclInstance::Initialize(context, parentInstance) == 0) {
        return 0;
    }
    const uint8_t intervalBase = node[Emp::kIntervalBase];
    if (intervalBase == 0) {
        const int16_t countBase = ReadEmp<int16_t>(node + Emp::kCountBase);
        const int16_t countRandom = ReadEmp<int16_t>(node + Emp::kCountRandom);
        emissionTimer = emissionTimer - static_cast<float>(countBase + context.random.NextModulo(countRandom)) + 1.0f;
    }
    const Vector4 offset{Emp::NodeFloat(node, Emp::kOffset), Emp::NodeFloat(node, Emp::kOffset + 4),
                         Emp::NodeFloat(node, Emp::kOffset + 8), 1.0f};
    const Vector4 offsetRange{Emp::NodeFloat(node, Emp::kOffsetRandom), Emp::NodeFloat(node, Emp::kOffsetRandom + 4),
                              Emp::NodeFloat(node, Emp::kOffsetRandom + 8), 0.0f};
    vectors[kVecOffset] = offset;
    vectors[kVecRandomOffset] = EmPtclMotionUtil::RandomScale3(context.random, offsetRange);
    position = Add4(Add4(context.position, offset), vectors[kVecRandomOffset]);
    position.w = 1.0f;
    if ((Emp::NodeFlags(node) & Emp::kFlagFaceVelocity) != 0) {
        const Vector4 d = Normalize3({velocity.x, velocity.y, velocity.z, 0.0f});
        Quaternion q;
        Quaternion::FromTwoVectors(&q, Vector4{0.0f, 1.0f, 0.0f, 0.0f}, d);
        rotation = Matrix44::Identity();
        rotation.FromQuaternion(q);
    } else {
        vectors[kVecRotation] = {Emp::NodeFloat(node, Emp::kRotation), Emp::NodeFloat(node, Emp::kRotation + 4),
                                 Emp::NodeFloat(node, Emp::kRotation + 8), 1.0f};
        const Vector4 rotationRange{Emp::NodeFloat(node, Emp::kRotationRandom),
                                    Emp::NodeFloat(node, Emp::kRotationRandom + 4),
                                    Emp::NodeFloat(node, Emp::kRotationRandom + 8), 0.0f};
        vectors[kVecRandomRotation] = EmPtclMotionUtil::RandomScale3(context.random, rotationRange);
        BuildRotation(true);
    }
    vectors[kVecShape].x = Emp::NodeFloat(node, Emp::kDistanceBase);
    vectors[kVecShape].y = Emp::NodeFloat(node, Emp::kSpeedBase);
    vectors[kVecRandomShape].x = Emp::NodeFloat(node, Emp::kDistanceRandom);
    vectors[kVecRandomShape].y = Emp::NodeFloat(node, Emp::kSpeedRandom);
    return 1;
}

void EmPtclEmitterInstance::Update(EmPtclUpdateContext& update) {
    UpdateMotion(update, true);
    position.w = 1.0f;
}

void EmPtclEmitterInstance::UpdateNoRotation(EmPtclUpdateContext& update) {
    UpdateMotion(update, false);
    position.w = 1.0f;
}

void EmPtclEmitterInstance::RestartEmitterBase() {
    RestartBase();
    vectors[kVecShape].x = Emp::NodeFloat(node, Emp::kDistanceBase);
    vectors[kVecShape].y = Emp::NodeFloat(node, Emp::kSpeedBase);
    vectors[kVecRandomShape].x = Emp::NodeFloat(node, Emp::kDistanceRandom);
    vectors[kVecRandomShape].y = Emp::NodeFloat(node, Emp::kSpeedRandom);
}

void EmPtclEmitterInstance::Restart(EmPtclUpdateContext& update) {
    RestartEmitterBase();
    EmPtclEmitterInstance::Update(update);
}

int32_t EmPtclEmitterInstance::NextEmitCount(EmPtclUpdateContext& update) {
    const float s = static_cast<float>(update.step) / 65536.0f;
    const uint8_t intervalBase = node[Emp::kIntervalBase];
    const int16_t countBase = ReadEmp<int16_t>(node + Emp::kCountBase);
    const int16_t countRandom = ReadEmp<int16_t>(node + Emp::kCountRandom);
    if (intervalBase > 0) {
        emissionTimer -= s;
        if (emissionTimer > 0.0f) {
            return 0;
        }
        const int32_t count = countBase + update.random.NextModulo(countRandom);
        emissionTimer += static_cast<float>(intervalBase + update.random.NextModulo(node[Emp::kIntervalRandom]));
        if (emissionTimer < 0.0f) {
            emissionTimer = 0.0f;
        }
        return count;
    }
    if (emissionTimer > 0.0f) {
        emissionTimer -= s * static_cast<float>(countBase + update.random.NextModulo(countRandom));
    }
    if (emissionTimer > 0.0f) {
        return 0;
    }
    int32_t additions = 0;
    while (emissionTimer <= 0.0f) {
        emissionTimer += 1.0f;
        ++additions;
    }
    return additions;
}

void EmPtclEmitterInstance::DrawDistanceAndSpeed(EmPtclRandomSource& random, float* distance, float* speed) const {
    *distance = random.NextFloat() * vectors[kVecRandomShape].x + vectors[kVecShape].x;
    *speed = random.NextFloat() * vectors[kVecRandomShape].y + vectors[kVecShape].y;
}

void EmPtclEmitterInstance::PlaceChild(EmPtclSpawnContext& context, const Vector4& shapePoint, const Vector4& dir,
                                       float distance, float speed) const {
    context.position = Add4(Add4(position, shapePoint), Scale4(dir, distance));
    context.position.w = 1.0f;
    context.velocity = Scale4(dir, speed);
}

// ---- cone and sphere -----------------------------------------------------------------------------

int32_t EmPtclConeEmitter::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (EmPtclEmitterInstance::Initialize(context, parentInstance) == 0) {
        PtclAssert(PtclSource::kEmitter, 506);
        return 0;
    }
    vectors[kVecShape].z = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomShape].z = context.random.NextFloat() * Emp::NodeFloat(node, Emp::kShapeParamRandom);
    return 1;
}

void EmPtclConeEmitter::EmitPoint(EmPtclSpawnContext& context) {
    const float theta = (vectors[kVecShape].z + vectors[kVecRandomShape].z) * kEmitterDegreesToRadians;
    const Vector4 d = context.random.RandomConeDirection(theta);
    const Vector4 dir = EmitterFrame(d, rotation);
    float distance = 0.0f;
    float speed = 0.0f;
    DrawDistanceAndSpeed(context.random, &distance, &speed);
    PlaceChild(context, Vector4{}, dir, distance, speed);
}

void EmPtclConeEmitter::Restart(EmPtclUpdateContext& update) {
    vectors[kVecShape].z = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomShape].z = update.random.NextFloat() * Emp::NodeFloat(node, Emp::kShapeParamRandom);
    EmPtclEmitterInstance::Restart(update);
}

void EmPtclSphereEmitter::EmitPoint(EmPtclSpawnContext& context) {
    const Vector4 dir = context.random.RandomUnitVector();
    float distance = 0.0f;
    float speed = 0.0f;
    DrawDistanceAndSpeed(context.random, &distance, &speed);
    PlaceChild(context, Vector4{}, dir, distance, speed);
}

// ---- ring and area -------------------------------------------------------------------------------

int32_t EmPtclRingEmitter::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (EmPtclEmitterInstance::Initialize(context, parentInstance) == 0) {
        PtclAssert(PtclSource::kEmitter, 653);
        return 0;
    }
    vectors[kVecShape].z = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomShape].z = Emp::NodeFloat(node, Emp::kShapeParamRandom);
    vectors[kVecShapeExtent].x = Emp::NodeFloat(node, Emp::kRadius);
    vectors[kVecRandomExtent].x = context.random.NextFloat() * Emp::NodeFloat(node, Emp::kRadiusRandom);
    vectors[kVecShapeExtent].y = Emp::NodeFloat(node, Emp::kDepth);
    vectors[kVecRandomExtent].y = context.random.NextFloat() * Emp::NodeFloat(node, Emp::kDepthRandom);
    phase = 0.0f;
    return 1;
}

void EmPtclRingEmitter::Restart(EmPtclUpdateContext& update) {
    vectors[kVecShape].z = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomShape].z = Emp::NodeFloat(node, Emp::kShapeParamRandom);
    vectors[kVecShapeExtent].x = Emp::NodeFloat(node, Emp::kRadius);
    vectors[kVecShapeExtent].y = Emp::NodeFloat(node, Emp::kDepth);
    EmPtclEmitterInstance::Restart(update);
}

Vector4 EmPtclRingEmitter::CirclePoint(EmPtclRandomSource& random) {
    const float draw = random.NextFloat();
    const float radius = vectors[kVecShapeExtent].x + vectors[kVecRandomExtent].x;
    float a = draw * kEmitterTwoPi;
    if ((Emp::NodeFlags(node) & Emp::kFlagStepMode) != 0) {
        phase += Emp::NodeFloat(node, Emp::kPhaseStep);
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        a = phase * kEmitterTwoPi;
    }
    return {std::sin(a) * radius, 0.0f, -std::cos(a) * radius, 1.0f};
}

Vector4 EmPtclRingEmitter::RectanglePoint(EmPtclRandomSource& random) {
    const float w = vectors[kVecShapeExtent].x + vectors[kVecRandomExtent].x;
    const float h = vectors[kVecShapeExtent].y + vectors[kVecRandomExtent].y;
    if ((Emp::NodeFlags(node) & Emp::kFlagStepMode) != 0) {
        phase += Emp::NodeFloat(node, Emp::kPhaseStep);
        if (phase >= 1.0f) {
            phase -= 1.0f;
        }
        const float perimeter = 4.0f * w + 4.0f * h;
        const float s = phase * perimeter;
        const bool firstHalf = perimeter > 0.0f && phase < (2.0f * w + h) / perimeter;
        const bool beforeThird = perimeter > 0.0f && phase < w / perimeter + 0.5f;
        const float xRun = firstHalf ? s : 4.0f * w + 2.0f * h - s;
        const float zRun = beforeThird ? s - 2.0f * w : perimeter - s;
        const float x = std::clamp(xRun, 0.0f, 2.0f * w) - w;
        const float z = std::clamp(zRun, 0.0f, 2.0f * h) - h;
        return {x, 0.0f, z, 1.0f};
    }
    const uint32_t k = random.NextUInt();
    const float sign = static_cast<int32_t>(k) < 0 ? -1.0f : 1.0f;
    if ((k & 1u) != 0) {
        return {sign * w, 0.0f, random.NextFloat() * 2.0f * h - h, 1.0f};
    }
    return {random.NextFloat() * 2.0f * w - w, 0.0f, sign * h, 1.0f};
}

Vector4 EmPtclRingEmitter::TiltedDirection(const Vector4& point, EmPtclRandomSource& random) const {
    const Vector4 axis = Normalize3({point.z, 0.0f, -point.x, 0.0f});
    const float angle =
        (random.NextFloat() * vectors[kVecRandomShape].z + vectors[kVecShape].z) * kEmitterDegreesToRadians * 0.5f;
    const float s = std::sin(angle);
    Quaternion q;
    q.x = axis.x * s;
    q.y = axis.y * s;
    q.z = axis.z * s;
    q.w = std::cos(angle);
    Matrix44 m = Matrix44::Identity();
    m.FromQuaternion(q);
    return {m.m[1][0], m.m[1][1], m.m[1][2], 0.0f};
}

void EmPtclRingEmitter::EmitPoint(EmPtclSpawnContext& context) {
    const int16_t shape = ReadEmp<int16_t>(node + Emp::kShape);
    Vector4 p{0.0f, 0.0f, 0.0f, 1.0f};
    if (shape == 0) {
        p = CirclePoint(context.random);
    } else if (shape == 1) {
        p = RectanglePoint(context.random);
    }
    const Vector4 d = TiltedDirection(p, context.random);
    const Vector4 dir = EmitterFrame(d, rotation);
    const Vector4 shapePoint = EmitterFrame(p, rotation);
    float distance = 0.0f;
    float speed = 0.0f;
    DrawDistanceAndSpeed(context.random, &distance, &speed);
    PlaceChild(context, shapePoint, dir, distance, speed);
}

int32_t EmPtclAreaEmitter::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (EmPtclEmitterInstance::Initialize(context, parentInstance) == 0) {
        PtclAssert(PtclSource::kEmitter, 886);
        return 0;
    }
    vectors[kVecShape].z = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomShape].z = Emp::NodeFloat(node, Emp::kShapeParamRandom);
    vectors[kVecShapeExtent].x = Emp::NodeFloat(node, Emp::kRadius);
    vectors[kVecRandomExtent].x = context.random.NextFloat() * Emp::NodeFloat(node, Emp::kRadiusRandom);
    vectors[kVecShapeExtent].y = Emp::NodeFloat(node, Emp::kDepth);
    vectors[kVecRandomExtent].y = context.random.NextFloat() * Emp::NodeFloat(node, Emp::kDepthRandom);
    return 1;
}

void EmPtclAreaEmitter::Restart(EmPtclUpdateContext& update) {
    vectors[kVecShape].z = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomShape].z = Emp::NodeFloat(node, Emp::kShapeParamRandom);
    vectors[kVecShapeExtent].x = Emp::NodeFloat(node, Emp::kRadius);
    vectors[kVecShapeExtent].y = Emp::NodeFloat(node, Emp::kDepth);
    vectors[kVecRandomExtent].x = update.random.NextFloat() * Emp::NodeFloat(node, Emp::kRadiusRandom);
    vectors[kVecRandomExtent].y = update.random.NextFloat() * Emp::NodeFloat(node, Emp::kDepthRandom);
    EmPtclEmitterInstance::Restart(update);
}

void EmPtclAreaEmitter::EmitPoint(EmPtclSpawnContext& context) {
    const int16_t shape = ReadEmp<int16_t>(node + Emp::kShape);
    Vector4 p{0.0f, 0.0f, 0.0f, 1.0f};
    if (shape == 0) {
        const float r = context.random.NextFloat() * (vectors[kVecShapeExtent].x + vectors[kVecRandomExtent].x);
        const float a = context.random.NextFloat() * kEmitterTwoPi;
        p = {std::sin(a) * r, 0.0f, std::cos(a) * r, 1.0f};
    } else if (shape == 1) {
        const float w = vectors[kVecShapeExtent].x + vectors[kVecRandomExtent].x;
        const float h = vectors[kVecShapeExtent].y + vectors[kVecRandomExtent].y;
        const float x = context.random.NextFloat() * 2.0f * w - w;
        const float z = context.random.NextFloat() * 2.0f * h - h;
        p = {x, 0.0f, z, 1.0f};
    }
    const Vector4 d = TiltedDirection(p, context.random);
    const Vector4 dir = EmitterFrame(d, rotation);
    const Vector4 shapePoint = EmitterFrame(p, rotation);
    float distance = 0.0f;
    float speed = 0.0f;
    DrawDistanceAndSpeed(context.random, &distance, &speed);
    PlaceChild(context, shapePoint, dir, distance, speed);
}

// ---- mesh ----------------------------------------------------------------------------------------

int32_t EmPtclMeshEmitter::Initialize(EmPtclSpawnContext& context, EmPtclInstance* parentInstance) {
    if (EmPtclEmitterInstance::Initialize(context, parentInstance) == 0) {
        PtclAssert(PtclSource::kEmitter, 1059);
        return 0;
    }
    mesh = Emp::Relative(node, Emp::kMeshRecord);
    if (mesh == nullptr) {
        return 0;
    }
    vectors[kVecShapeExtent].x = Emp::NodeFloat(node, Emp::kShapeParam);
    vectors[kVecRandomExtent].x = context.random.NextFloat() * Emp::NodeFloat(node, Emp::kShapeParamRandom);
    return 1;
}

void EmPtclMeshEmitter::Restart(EmPtclUpdateContext& update) {
    vectors[kVecShapeExtent].x = Emp::NodeFloat(node, Emp::kShapeParam);
    EmPtclEmitterInstance::Restart(update);
}

void EmPtclMeshEmitter::EmitPoint(EmPtclSpawnContext& context) {
    Vector4 v{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 n{0.0f, 1.0f, 0.0f, 0.0f};
    const uint16_t parts = mesh != nullptr ? ReadEmp<uint16_t>(mesh + 6) : 0;
    const uint32_t partDraw = context.random.NextUInt();
    const uint8_t* part = parts > 0 ? mesh + ReadEmp<uint32_t>(mesh + 8 + 4 * (partDraw % parts)) : nullptr;
    const uint16_t vertices = part != nullptr ? ReadEmp<uint16_t>(part + 16) : 0;
    const uint32_t vertexDraw = context.random.NextUInt();
    if (part == nullptr || vertices == 0) {
        if (!loggedEmpty) {
            LogPrint(kPtclAssertChannel, "mesh emitter \"%.32s\" without parts or vertices emits from its origin",
                     Emp::NodeName(node));
            loggedEmpty = true;
        }
    } else {
        const uint16_t format = ReadEmp<uint16_t>(part + 0);
        if (format == 0x43 || format == 0x47) {
            const uint16_t stride = ReadEmp<uint16_t>(part + 18);
            const uint8_t* vertex =
                part + ReadEmp<uint32_t>(part + 20) + static_cast<size_t>(vertexDraw % vertices) * stride;
            v = {ReadEmp<float>(vertex), ReadEmp<float>(vertex + 4), ReadEmp<float>(vertex + 8), 1.0f};
            n = {ReadEmp<float>(vertex + 12), ReadEmp<float>(vertex + 16), ReadEmp<float>(vertex + 20), 0.0f};
        } else {
            PtclAssert(PtclSource::kEmitter, 1103);
        }
    }
    v = Scale4(v, vectors[kVecShapeExtent].x + vectors[kVecRandomExtent].x);
    const Vector4 shapePoint = EmitterFrame(v, rotation);
    const Vector4 dir = EmitterFrame(n, rotation);
    float distance = 0.0f;
    float speed = 0.0f;
    DrawDistanceAndSpeed(context.random, &distance, &speed);
    PlaceChild(context, shapePoint, dir, distance, speed);
    if ((Emp::NodeFlags(node) & Emp::kFlagStepMode) != 0) {
        context.velocity = Scale4(context.velocity, -1.0f);
    }
}

// ---- gizmos --------------------------------------------------------------------------------------

EmConeGizmo MakeConeGizmo(const EmPtclEmitterInstance& instance, const EmPtclPlacement& placement) {
    EmConeGizmo gizmo;
    const float s = placement.OwnerScale();
    gizmo.apex = placement.WorldPoint(instance.position);
    float h = std::max(instance.vectors[kVecShape].x, 0.1f) * s;
    const float angle = std::clamp(instance.vectors[kVecShape].z, 1.0f, 179.0f) * kEmitterDegreesToRadians;
    const float t = std::tan(angle);
    if (t < 0.0f) {
        h = -h;
    }
    const Vector4 e1 = Row(instance.rotation, 1);
    gizmo.axis = Scale4(RotateByRows(e1, placement.matrix), h);
    gizmo.radius = h * t;
    return gizmo;
}

EmSphereGizmo MakeSphereGizmo(const EmPtclEmitterInstance& instance, const EmPtclPlacement& placement) {
    EmSphereGizmo gizmo;
    gizmo.centre = placement.WorldPoint(instance.position);
    gizmo.radius = std::max(instance.vectors[kVecShape].x, 0.1f) * placement.OwnerScale();
    return gizmo;
}

EmRingGizmo MakeRingGizmo(const EmPtclRingEmitter& instance, const EmPtclPlacement& placement) {
    EmRingGizmo gizmo;
    const float s = placement.OwnerScale();
    const Matrix44 rows = instance.rotation * placement.matrix;
    const float tilt = instance.vectors[kVecShape].z * kEmitterDegreesToRadians;
    const float distance = instance.vectors[kVecShape].x;
    gizmo.centre = Add4(placement.WorldPoint(instance.position), Scale4(Row(rows, 1), std::cos(tilt) * distance * s));
    gizmo.centre.w = 1.0f;
    const Vector4 row0{rows.m[0][0], rows.m[0][1], rows.m[0][2], 0.0f};
    const Vector4 row2{rows.m[2][0], rows.m[2][1], rows.m[2][2], 0.0f};
    const float lean = std::sin(tilt) * distance;
    if (ReadEmp<int16_t>(instance.node + Emp::kShape) == 1) {
        gizmo.rectangle = true;
        const float w = instance.vectors[kVecShapeExtent].x + instance.vectors[kVecRandomExtent].x + lean;
        const float d = instance.vectors[kVecShapeExtent].y + instance.vectors[kVecRandomExtent].y + lean;
        gizmo.axisA = Scale4(row0, std::max(w, 0.01f) * s);
        gizmo.axisB = Scale4(row2, std::max(d, 0.01f) * s);
    } else {
        const float g =
            std::max(lean + instance.vectors[kVecShapeExtent].x + instance.vectors[kVecRandomExtent].x, 0.01f) * s;
        gizmo.axisA = Scale4(row0, g);
        gizmo.axisB = Scale4(row2, g);
    }
    return gizmo;
}

namespace {

// Colour words of the debug settings per shape.
constexpr int kConeColourWord = 3;
constexpr int kSphereColourWord = 4;
constexpr int kRingColourWord = 5;
constexpr int kAreaColourWord = 6;

// What every emitter gizmo draws with: debug technique 1, built-in vertex layout 1 and the current
// combined transform. False without a context.
bool BeginEmitterGizmo(EmDrawContext* context) {
    if (context == nullptr) {
        return false;
    }
    EmDrawContext::BindDebugTechnique(context, 1);
    VertexFormatList::GetInstance().Bind(*context, 1);
    const Matrix44 identity = Matrix44::Identity();
    EmDrawContext::SetDebugTransform(context, true, &identity);
    return true;
}

} // namespace

void EmPtclConeEmitter::DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    if (!BeginEmitterGizmo(params.context)) {
        return;
    }
    for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
        const EmConeGizmo gizmo = MakeConeGizmo(*this, *ListItem<EmPtclPlacement>(p));
        EmDrawContext::DrawCone(params.context, gizmo.apex, gizmo.axis, gizmo.radius, settings.words[kConeColourWord]);
    }
}

void EmPtclSphereEmitter::DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    if (!BeginEmitterGizmo(params.context)) {
        return;
    }
    for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
        const EmSphereGizmo gizmo = MakeSphereGizmo(*this, *ListItem<EmPtclPlacement>(p));
        EmDrawContext::DrawSphere(params.context, gizmo.centre, gizmo.radius, settings.words[kSphereColourWord],
                                  static_cast<uint32_t>(gizmo.segments));
    }
}

// The area emitter draws the same shapes in its own colour.
void EmPtclRingEmitter::DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    if (!BeginEmitterGizmo(params.context)) {
        return;
    }
    const uint32_t colour =
        settings.words[Emp::NodeKind(node) == Emp::kKindArea ? kAreaColourWord : kRingColourWord];
    for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
        const EmRingGizmo gizmo = MakeRingGizmo(*this, *ListItem<EmPtclPlacement>(p));
        if (gizmo.rectangle) {
            EmDrawContext::DrawGrid(params.context, gizmo.axisA, gizmo.axisB, gizmo.centre, colour);
        } else {
            EmDrawContext::DrawCircle(params.context, gizmo.centre, gizmo.axisA, gizmo.axisB, colour,
                                      static_cast<uint32_t>(gizmo.segments));
        }
    }
}

Matrix44 MakeMeshGizmoWorld(const EmPtclEmitterInstance& instance, const EmPtclPlacement& placement) {
    const float k = (instance.vectors[kVecShapeExtent].x + instance.vectors[kVecRandomExtent].x) *
                    placement.OwnerScale();
    Matrix44 local = instance.rotation;
    for (int r = 0; r < 3; ++r) {
        SetRow(&local, r, Scale4(Row(instance.rotation, r), k));
    }
    SetRow(&local, 3, {instance.position.x, instance.position.y, instance.position.z, 1.0f});
    Matrix44 world = local * placement.matrix;
    for (int c = 0; c < 3; ++c) {
        world.m[3][c] += (&placement.position.x)[c] - placement.matrix.m[3][c];
    }
    return world;
}

namespace {

constexpr int kMeshColourWord = 7;
// Render-state values of the mesh outline: wireframe without culling, then solid with back-face culling.
constexpr uint32_t kFillWireframe = 2;
constexpr uint32_t kFillSolid = 3;
constexpr int32_t kCullNone = 0;
constexpr int32_t kCullBack = 2;

// One part of the mesh sub-record drawn as 16-byte vertices (position, colour) with its index blocks.
void DrawMeshGizmoPart(EmDrawContext& context, const uint8_t* part, uint32_t colour) {
    CommandWriter* writer = context.commandContext.GetWriter();
    const uint16_t vertexCount = ReadEmp<uint16_t>(part + 16);
    if (writer == nullptr || vertexCount == 0) {
        return;
    }
    auto* vertices = static_cast<DebugDrawVertex*>(
        writer->AllocateAligned(static_cast<uint32_t>(sizeof(DebugDrawVertex)) * vertexCount, 16));
    if (vertices == nullptr) {
        return;
    }
    const uint16_t format = ReadEmp<uint16_t>(part + 0);
    if (format == 0x43 || format == 0x47) {
        const uint16_t stride = ReadEmp<uint16_t>(part + 18);
        const uint8_t* data = part + ReadEmp<uint32_t>(part + 20);
        for (uint16_t i = 0; i < vertexCount; ++i) {
            const uint8_t* vertex = data + static_cast<size_t>(i) * stride;
            vertices[i] = {ReadEmp<float>(vertex), ReadEmp<float>(vertex + 4), ReadEmp<float>(vertex + 8), colour};
        }
    } else {
        // A part without position-first vertices is drawn at the origin rather than from stale memory.
        PtclAssert(PtclSource::kEmitter, 1173);
        for (uint16_t i = 0; i < vertexCount; ++i) {
            vertices[i] = {0.0f, 0.0f, 0.0f, colour};
        }
    }
    const bool strip = ReadEmp<uint16_t>(part + 24) == 1;
    const uint16_t blocks = ReadEmp<uint16_t>(part + 26);
    const uint8_t* table = part + ReadEmp<uint32_t>(part + 28);
    for (uint16_t b = 0; b < blocks; ++b) {
        const uint8_t* block = part + ReadEmp<uint32_t>(table + 4 * b);
        const uint16_t count = ReadEmp<uint16_t>(block + 18);
        const uint32_t primitives = strip ? (count >= 3 ? count - 2u : 0u) : count / 3u;
        if (primitives == 0) {
            continue;
        }
        auto* indices = static_cast<uint16_t*>(writer->AllocateAligned(2u * count, 16));
        if (indices == nullptr) {
            return;
        }
        std::memcpy(indices, block + Emp::kIndexBlockIndices, 2u * count);
        context.commandContext.DrawIndexed(strip ? DebugTopology::kTriangleStrip : DebugTopology::kTriangleList,
                                           vertexCount, primitives, indices, vertices, sizeof(DebugDrawVertex));
    }
}

} // namespace

void EmPtclMeshEmitter::DrawGizmo(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    if (mesh == nullptr || !BeginEmitterGizmo(params.context)) {
        return;
    }
    EmDrawContext& context = *params.context;
    RenderCommandContext& commands = context.commandContext;
    CommandWriter* writer = commands.GetWriter();
    if (writer == nullptr) {
        return;
    }
    RenderPackets::WriteSetFillMode(*writer, kFillWireframe);
    commands.SetCullMode(kCullNone);
    commands.SetDepthState(0, 0);
    const uint32_t colour = settings.words[kMeshColourWord];
    const uint16_t parts = ReadEmp<uint16_t>(mesh + 6);
    for (EmPtclLink* p = placements.First(); !placements.IsEnd(p); p = p->next) {
        const Matrix44 world = MakeMeshGizmoWorld(*this, *ListItem<EmPtclPlacement>(p));
        EmDrawContext::SetDebugTransform(&context, true, &world);
        for (uint16_t i = 0; i < parts; ++i) {
            DrawMeshGizmoPart(context, mesh + ReadEmp<uint32_t>(mesh + 8 + 4 * i), colour);
        }
    }
    RenderPackets::WriteSetFillMode(*writer, kFillSolid);
    commands.SetCullMode(kCullBack);
    commands.SetDepthState(1, 1);
}

// ---- runtime -------------------------------------------------------------------------------------

int32_t EmPtclEmitterRuntime::Initialize(EmPtclSpawnContext& context, EmPtclTextureCounter* counter) {
    if (context.node == nullptr) {
        PtclAssert(PtclSource::kEmitter, 225);
    } else if ((Emp::NodeKind(context.node) & Emp::kEmitterBit) == 0) {
        PtclAssert(PtclSource::kEmitter, 226);
    }
    return InitializeWithChildren(context, counter);
}

int32_t EmPtclEmitterRuntime::SpawnInstance(EmPtclSpawnContext& context, EmPtclInstance* parent) {
    if (factory == nullptr) {
        PtclAssert(PtclSource::kEmitter, 286);
        return 0;
    }
    EmPtclInstance* instance = factory->CreateInstance(context, parent);
    if (instance == nullptr) {
        PtclAssert(PtclSource::kEmitter, 289);
        return 0;
    }
    instances.Append(instance);
    flags |= kRuntimeSpawned;
    if (instance->state == kInstanceAlive) {
        EmPtclUpdateContext update;
        update.step = context.step;
        update.frameTime = context.frameTime;
        update.deltaTime = context.deltaTime;
        update.random = context.random;
        EmitChildren(static_cast<EmPtclEmitterInstance*>(instance), update);
    }
    return 1;
}

void EmPtclEmitterRuntime::Update(EmPtclUpdateContext& update) {
    if ((flags & kRuntimeStopping) != 0) {
        while (!instances.IsEmpty()) {
            ReleaseInstance(ListItem<EmPtclInstance>(instances.First()));
        }
    }
    const bool noRotation = (Emp::NodeFlags(node) & Emp::kFlagNoRotationUpdate) != 0;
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
        auto* instance = static_cast<EmPtclEmitterInstance*>(ListItem<EmPtclInstance>(at));
        at = at->next;
        if (instance->state == kInstanceAlive) {
            if (EmitChildren(instance, update) == 0) {
                Stop();
            }
        } else if (instance->state == kInstanceEnded) {
            EmitOnEnd(instance, update);
            ReleaseInstance(instance);
        }
    }
}

int32_t EmPtclEmitterRuntime::EmitChildren(EmPtclEmitterInstance* instance, EmPtclUpdateContext& update) {
    const int32_t n = instance->NextEmitCount(update);
    if (n == 0) {
        return 1;
    }
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        const int32_t maximum = Emp::NodeMaxInstances(child->node);
        const int32_t count = static_cast<int32_t>(child->instances.Count());
        if (child->startDelay > instance->age || count >= maximum) {
            continue;
        }
        const int32_t emit = std::min(n, maximum - count);
        for (int32_t k = 0; k < emit; ++k) {
            EmPtclSpawnContext spawn = EmPtclSpawnContext::FromUpdate(update, factory);
            spawn.node = child->node;
            spawn.startDelay = 0;
            instance->EmitPoint(spawn);
            if (child->SpawnInstance(spawn, instance) == 0) {
                return 0;
            }
        }
    }
    return 1;
}

void EmPtclEmitterRuntime::EmitOnEnd(EmPtclEmitterInstance* instance, EmPtclUpdateContext& update) {
    const int16_t countBase = ReadEmp<int16_t>(node + Emp::kCountBase);
    const int16_t countRandom = ReadEmp<int16_t>(node + Emp::kCountRandom);
    const uint16_t m = static_cast<uint16_t>(countBase + update.random.NextModulo(countRandom));
    if (m == 0) {
        return;
    }
    for (EmPtclLink* c = children.First(); !children.IsEnd(c); c = c->next) {
        EmPtclRuntime* child = ListItem<EmPtclRuntime>(c);
        if ((child->flags & kRuntimeSpawned) != 0 && child->startDelay < instance->age) {
            continue;
        }
        const int32_t emit = std::min<int32_t>(m, Emp::NodeMaxInstances(child->node));
        for (int32_t k = 0; k < emit; ++k) {
            EmPtclSpawnContext spawn = EmPtclSpawnContext::FromUpdate(update, factory);
            spawn.node = child->node;
            spawn.startDelay = std::max(0, child->startDelay - instance->age);
            instance->EmitPoint(spawn);
            child->SpawnInstance(spawn, instance);
        }
    }
}

int32_t EmPtclEmitterRuntime::IsShapeVisible(const EmDebugSettings& settings) const {
    if ((settings.words[0] & 0x4u) == 0 || (flags & kRuntimeHidden) != 0) {
        return 0;
    }
    const uint16_t kind = Emp::NodeKind(node);
    if (!Emp::IsEmitterKind(kind)) {
        PtclAssert(PtclSource::kEmitter, 486);
        return 0;
    }
    const uint32_t bit = 1u << (kind - Emp::kKindCone + 1);
    return (settings.words[1] & bit) != 0 ? 1 : 0;
}

void EmPtclEmitterRuntime::DrawDebug(const EmPtclDrawParams& params, const EmDebugSettings& settings) {
    if (IsShapeVisible(settings) != 0) {
        SetDebugRenderState(params.context);
        for (EmPtclLink* i = instances.First(); !instances.IsEnd(i); i = i->next) {
            EmPtclInstance* instance = ListItem<EmPtclInstance>(i);
            if (instance->state == kInstanceAlive) {
                instance->DrawGizmo(params, settings);
            }
        }
    }
    EmPtclRuntime::DrawDebug(params, settings);
}

} // namespace Vantor::Kestra
