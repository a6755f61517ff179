#include "engine/effect/EmPtclField.h"

#include "engine/effect/EmParticle.h"
#include "engine/effect/EmpImage.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Kestra {

void EmPtclField::Initialize(const uint8_t* fieldRecord, EmPtclSpawnContext& context) {
    if (fieldRecord == nullptr) {
        PtclAssert(PtclSource::kField, 62);
        return;
    }
    record = fieldRecord;
    const uint16_t count = ReadEmp<uint16_t>(record + 2);
    const uint32_t offset = ReadEmp<uint32_t>(record + 4);
    if (count == 0) {
        return;
    }
    if (offset == 0) {
        PtclAssert(PtclSource::kField, 68);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* track = record + offset + Emp::kTrackSize * i;
        const int target = track[0];
        const int component = track[1] & 0x0F;
        float first = 0.0f;
        if (EmPtclMotionUtil::FirstTrackValue(track, &first)) {
            Component(base[target], component) = first;
        } else {
            PtclAssert(PtclSource::kField, 72);
        }
        // The per-track random range lies in the track's bytes 4 to 7.
        const float range = ReadEmp<float>(track + 4);
        Component(offsets[target], component) = context.random.NextFloat() * range;
    }
}

void EmPtclField::EvaluateTracks(int32_t time) {
    if (record == nullptr) {
        return;
    }
    EmPtclMotionUtil::EvaluateTracks(base, record, time);
}

void EmPtclField::Apply(EmPtclInstance* instance, EmPtclUpdateContext& update) {
    if (instance == nullptr) {
        PtclAssert(PtclSource::kField, 95);
        return;
    }
    if (record == nullptr) {
        return;
    }
    switch (record[0]) {
    case kFieldTranslate:
        ApplyTranslate(*instance, update);
        break;
    case kFieldAccelerate:
        ApplyAccelerate(*instance, update);
        break;
    case kFieldRadialTranslate:
        ApplyRadial(*instance, update, false);
        break;
    case kFieldRadialAccelerate:
        ApplyRadial(*instance, update, true);
        break;
    case kFieldSpring:
        ApplySpring(*instance, update);
        break;
    case kFieldVortex:
        ApplyVortex(*instance, update);
        break;
    case kFieldJitter:
        ApplyJitter(*instance, update);
        break;
    case kFieldDrag:
        ApplyDrag(*instance, update);
        break;
    case kFieldConverge:
        ApplyConverge(*instance, update);
        break;
    default:
        break;
    }
}

void EmPtclField::Move(EmPtclInstance& instance, const Vector4& dp, const Vector4& dv) const {
    if ((Flags() & kFieldOnPlacements) != 0) {
        for (EmPtclLink* p = instance.placements.First(); !instance.placements.IsEnd(p); p = p->next) {
            EmPtclPlacement* placement = ListItem<EmPtclPlacement>(p);
            const float s = placement->OwnerScale();
            placement->position = Add4(placement->position, Scale4(dp, s));
            placement->velocity = Add4(placement->velocity, Scale4(dv, s));
        }
        return;
    }
    instance.position = Add4(instance.position, dp);
    instance.velocity = Add4(instance.velocity, dv);
}

namespace {

Vector4 FieldXyz(const Vector4& v) {
    return {v.x, v.y, v.z, 0.0f};
}

} // namespace

void EmPtclField::ApplyTranslate(EmPtclInstance& instance, const EmPtclUpdateContext& update) {
    const Vector4 dp = Scale4(FieldXyz(Normalize3(Param(0))), Param(1).x * update.deltaTime);
    Move(instance, dp, Vector4{});
}

void EmPtclField::ApplyAccelerate(EmPtclInstance& instance, const EmPtclUpdateContext& update) {
    const float dt = update.deltaTime;
    const Vector4 a = Scale4(FieldXyz(Normalize3(Param(0))), Param(1).x);
    Move(instance, Scale4(a, dt * dt * 0.5f), Scale4(a, dt));
}

void EmPtclField::ApplyRadial(EmPtclInstance& instance, const EmPtclUpdateContext& update, bool accelerate) {
    Vector4 d = Sub4(instance.position, Param(0));
    if ((Flags() & kFieldRelativeToParent) != 0 && instance.parent != nullptr) {
        d = Sub4(d, instance.parent->position);
    }
    d.w = 0.0f;
    const float dt = update.deltaTime;
    const Vector4 n = Normalize3(d);
    if (!accelerate) {
        Move(instance, Scale4(n, Param(1).x * dt), Vector4{});
        return;
    }
    const Vector4 a = Scale4(n, Param(1).x);
    Move(instance, Scale4(a, dt * dt * 0.5f), Scale4(a, dt));
}

void EmPtclField::ApplySpring(EmPtclInstance& instance, const EmPtclUpdateContext& update) {
    Vector4 d = Sub4(Param(0), instance.position);
    if ((Flags() & kFieldRelativeToParent) != 0 && instance.parent != nullptr) {
        d = Add4(d, instance.parent->position);
    }
    d.w = 0.0f;
    const float dt = update.deltaTime;
    const Vector4 a = Scale4(d, Param(1).x);
    Move(instance, Scale4(a, dt * dt * 0.5f), Scale4(a, dt));
}

void EmPtclField::ApplyVortex(EmPtclInstance& instance, const EmPtclUpdateContext& update) {
    const Vector4 p1 = Param(1);
    if (p1.x == 0.0f && p1.y == 0.0f && p1.z == 0.0f && p1.w == 0.0f) {
        return;
    }
    const float dt = update.deltaTime;
    const Vector4 axis = Normalize3(p1);
    const float angle = Param(2).y * dt * 0.017453292f;
    Matrix44 rotation;
    MakeRotationAxisSinCos(rotation, axis, std::sin(angle), std::cos(angle));
    Vector4 centre = Param(0);
    if ((Flags() & kFieldRelativeToParent) != 0 && instance.parent != nullptr) {
        centre = Add4(centre, instance.parent->position);
    }
    const Vector4 o = FieldXyz(Sub4(instance.position, centre));
    const Vector4 r = RotateByRows(o, rotation);
    const Vector4 dp = Sub4(r, o);
    Vector4 dv = Scale4(Normalize3(dp), Param(2).x * dt);
    dv.w = 0.0f;
    Move(instance, dp, dv);
}

void EmPtclField::ApplyJitter(EmPtclInstance& instance, EmPtclUpdateContext& update) {
    const Vector4 p0 = Param(0);
    const float strength = Param(1).x * update.deltaTime;
    const float x = (update.random.NextFloat() - 0.5f) * p0.x * strength;
    const float y = (update.random.NextFloat() - 0.5f) * p0.y * strength;
    const float z = (update.random.NextFloat() - 0.5f) * p0.z * strength;
    instance.position = Add4(instance.position, Vector4{x, y, z, 0.0f});
}

void EmPtclField::ApplyDrag(EmPtclInstance& instance, const EmPtclUpdateContext& update) {
    const float f = std::max(0.0f, 1.0f - Param(0).x * update.deltaTime);
    instance.velocity = Scale4(instance.velocity, f);
    for (EmPtclLink* p = instance.placements.First(); !instance.placements.IsEnd(p); p = p->next) {
        EmPtclPlacement* placement = ListItem<EmPtclPlacement>(p);
        placement->velocity = Scale4(placement->velocity, f);
    }
}

void EmPtclField::ApplyConverge(EmPtclInstance& instance, const EmPtclUpdateContext& update) {
    const int32_t rem = instance.life - instance.age;
    const float dt = update.deltaTime;
    if (rem < 0x10000) {
        const float f = std::max(0.0f, static_cast<float>(rem) / 65536.0f);
        instance.velocity = Scale4(instance.velocity, f);
        for (EmPtclLink* p = instance.placements.First(); !instance.placements.IsEnd(p); p = p->next) {
            EmPtclPlacement* placement = ListItem<EmPtclPlacement>(p);
            placement->velocity = Scale4(placement->velocity, f);
        }
        return;
    }
    const float t = static_cast<float>(rem) / 65536.0f * dt;
    if (!(t > 0.0f)) {
        return; // no time to converge in (a speed of 0): nothing to steer
    }
    Vector4 h = Sub4(Sub4(Param(0), instance.position), Scale4(instance.velocity, t));
    h.w = 0.0f;
    const float m = Param(1).x / (t * t * 0.5f);
    const float q = dt * dt * 0.5f;
    const bool onPlacements = (Flags() & kFieldOnPlacements) != 0;
    if ((Flags() & kFieldRelativeToParent) != 0) {
        EmPtclInstance* parent = instance.parent;
        if (parent == nullptr) {
            return;
        }
        h = Add4(h, parent->position);
        h.w = 0.0f;
        if (onPlacements) {
            EmPtclLink* pp = parent->placements.First();
            for (EmPtclLink* p = instance.placements.First();
                 !instance.placements.IsEnd(p) && !parent->placements.IsEnd(pp); p = p->next, pp = pp->next) {
                EmPtclPlacement* placement = ListItem<EmPtclPlacement>(p);
                Vector4 o = Scale4(Sub4(Add4(h, ListItem<EmPtclPlacement>(pp)->position), placement->position), m);
                o.w = 0.0f;
                placement->position = Add4(placement->position, Scale4(o, q));
                placement->velocity = Add4(placement->velocity, Scale4(o, dt));
            }
            return;
        }
    } else if (onPlacements) {
        for (EmPtclLink* p = instance.placements.First(); !instance.placements.IsEnd(p); p = p->next) {
            EmPtclPlacement* placement = ListItem<EmPtclPlacement>(p);
            Vector4 ownerTranslation{};
            if (placement->owner != nullptr) {
                ownerTranslation = Row(placement->owner->world, 3);
            }
            Vector4 o = Scale4(Sub4(Add4(h, ownerTranslation), placement->position), m);
            o.w = 0.0f;
            placement->position = Add4(placement->position, Scale4(o, q));
            placement->velocity = Add4(placement->velocity, Scale4(o, dt));
        }
        return;
    }
    const Vector4 hm = Scale4(h, m);
    instance.position = Add4(instance.position, Scale4(hm, q));
    instance.velocity = Add4(instance.velocity, Scale4(hm, dt));
}

} // namespace Vantor::Kestra
