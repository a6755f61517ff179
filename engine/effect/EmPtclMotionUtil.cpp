#include "engine/effect/EmPtclMotionUtil.h"

#include "engine/effect/EmPtclUtil.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Kestra {

Vector4 Normalize3(const Vector4& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f) {
        return v;
    }
    return {v.x / length, v.y / length, v.z / length, v.w};
}

Vector4 RotateByRows(const Vector4& v, const Matrix44& rows) {
    Vector4 out;
    out.x = v.x * rows.m[0][0] + v.y * rows.m[1][0] + v.z * rows.m[2][0];
    out.y = v.x * rows.m[0][1] + v.y * rows.m[1][1] + v.z * rows.m[2][1];
    out.z = v.x * rows.m[0][2] + v.y * rows.m[1][2] + v.z * rows.m[2][2];
    out.w = 0.0f;
    return out;
}

int32_t EmPtclRandomSource::NextModulo(int32_t range) {
    const uint32_t draw = NextUInt();
    if (range < 0) {
        return 0;
    }
    return static_cast<int32_t>(draw % (static_cast<uint32_t>(range) + 1u));
}

Vector4 EmPtclRandomSource::RandomUnitVector() {
    const float a = NextFloat() - 0.5f;
    const float b = NextFloat() - 0.5f;
    const float c = NextFloat() - 0.5f;
    return Normalize3({c, b, a, 0.0f});
}

Vector4 EmPtclRandomSource::RandomConeDirection(float theta) {
    const float cosTheta = std::cos(theta);
    const float y = NextFloat() * (1.0f - cosTheta) + cosTheta;
    const float phi = NextFloat() * 6.2831855f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return Normalize3({std::cos(phi) * r, y, std::sin(phi) * r, 0.0f});
}

namespace EmPtclMotionUtil {

namespace {

struct MotionTrackView {
    uint8_t target;
    uint8_t component;
    uint8_t interpolation;
    bool loop;
    uint16_t length;
    uint16_t keys;
    const uint8_t* frames;
    const uint8_t* values;
    const uint8_t* indexes;
};

bool ReadMotionTrack(const uint8_t* track, MotionTrackView* view) {
    view->target = track[0];
    view->component = track[1] & 0x0F;
    view->interpolation = static_cast<uint8_t>(track[1] >> 4);
    view->loop = (track[2] & 1u) != 0;
    view->length = ReadEmp<uint16_t>(track + 8);
    view->keys = ReadEmp<uint16_t>(track + 10);
    const uint32_t offset = ReadEmp<uint32_t>(track + 12);
    if (offset == 0 || view->keys == 0) {
        return false;
    }
    view->frames = track + offset;
    view->values = view->frames + 2u * (view->keys + (view->keys & 1u));
    view->indexes = view->values + 4u * view->keys;
    return true;
}

} // namespace

bool FirstTrackValue(const uint8_t* track, float* value) {
    MotionTrackView view{};
    if (!ReadMotionTrack(track, &view)) {
        return false;
    }
    *value = ReadEmp<float>(view.values);
    return true;
}

bool EvaluateTrack(Vector4* outputs, const uint8_t* track, int32_t time) {
    MotionTrackView view{};
    if (!ReadMotionTrack(track, &view)) {
        return false;
    }
    if (view.interpolation > 2) {
        return false;
    }
    int64_t t = time;
    if (view.loop) {
        const int64_t n = view.length <= 1 ? 1 : view.length - 1;
        if (t > n * 65536) {
            const int64_t whole = (t >> 16) / n;
            t -= n * whole * 65536;
        }
    }
    const int64_t frame = t >> 16;
    uint32_t e = view.keys - 1u;
    if (frame >= 0 && frame < view.length) {
        e = ReadEmp<uint16_t>(view.indexes + 2 * frame);
    }
    const uint32_t l = e < view.keys - 1u ? e + 1u : e;
    const float first = ReadEmp<float>(view.values + 4 * e);
    float value = first;
    if (view.interpolation != 0) {
        const int32_t frameE = ReadEmp<int16_t>(view.frames + 2 * e);
        const int32_t frameL = ReadEmp<int16_t>(view.frames + 2 * l);
        if (frameE != frameL) {
            const float x = static_cast<float>(t - static_cast<int64_t>(frameE) * 65536) / 65536.0f /
                            (static_cast<float>(frameL - frameE));
            const float second = ReadEmp<float>(view.values + 4 * l);
            value = (1.0f - x) * first + x * second;
        }
    }
    Component(outputs[view.target], view.component) = value;
    return true;
}

void EvaluateTracks(Vector4* outputs, const uint8_t* trackSet, int32_t time) {
    if (trackSet == nullptr) {
        PtclAssert(PtclSource::kMotionUtil, 58);
        return;
    }
    const uint16_t count = ReadEmp<uint16_t>(trackSet + 2);
    const uint32_t offset = ReadEmp<uint32_t>(trackSet + 4);
    if (count == 0) {
        return;
    }
    if (offset == 0) {
        PtclAssert(PtclSource::kMotionUtil, 62);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        EvaluateTrack(outputs, trackSet + offset + 16u * i, time);
    }
}

Vector4 RandomScale3(EmPtclRandomSource& random, const Vector4& range) {
    const float r1 = random.NextFloat();
    const float r2 = random.NextFloat();
    const float r3 = random.NextFloat();
    return {r3 * range.x, r2 * range.y, r1 * range.z, 0.0f};
}

Vector4 RandomScale4(EmPtclRandomSource& random, const Vector4& range) {
    const float r1 = random.NextFloat();
    const float r2 = random.NextFloat();
    const float r3 = random.NextFloat();
    const float r4 = random.NextFloat();
    Vector4 out{r4 * range.x, r3 * range.y, r2 * range.z, r1 * range.w};
    out.x = std::max(out.x, 0.0f);
    out.y = std::max(out.y, 0.0f);
    out.z = std::max(out.z, 0.0f);
    out.w = std::max(out.w, 0.0f);
    return out;
}

void MixColor(uint32_t* colour, uint32_t second, float t) {
    if (t == 0.0f) {
        return;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((*colour >> shift) & 0xFFu) * (1.0f / 255.0f);
        const float b = static_cast<float>((second >> shift) & 0xFFu) * (1.0f / 255.0f);
        float mixed = (a * (1.0f - t) + b * t) * 255.0f;
        mixed = std::clamp(mixed, 0.0f, 255.0f);
        out |= static_cast<uint32_t>(mixed) << shift;
    }
    *colour = out;
}

} // namespace EmPtclMotionUtil

} // namespace Vantor::Kestra
