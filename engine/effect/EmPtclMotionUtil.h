#pragma once
// Small shared routines of the played effects: key-track evaluation, the random source every draw
// goes through, the random range draws, the colour mix and the vector arithmetic of the nodes.

#include "engine/core/Matrix44.h"
#include "engine/core/RandomGenerator.h"

#include <cstdint>

namespace Vantor::Kestra {

// Vector helpers (x, y, z, w).
inline Vector4 V4(float x, float y, float z, float w) {
    return Vector4{x, y, z, w};
}
inline Vector4 Add4(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 Sub4(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 Scale4(const Vector4& a, float s) {
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
// The x, y, z part normalised (w kept); a zero vector stays zero.
Vector4 Normalize3(const Vector4& v);
// x * row 0 + y * row 1 + z * row 2 (the orientation rows of a matrix), w 0.
Vector4 RotateByRows(const Vector4& v, const Matrix44& rows);
inline Vector4 Row(const Matrix44& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]};
}
inline void SetRow(Matrix44* m, int r, const Vector4& v) {
    m->m[r][0] = v.x;
    m->m[r][1] = v.y;
    m->m[r][2] = v.z;
    m->m[r][3] = v.w;
}
inline float& Component(Vector4& v, int c) {
    return c == 0 ? v.x : c == 1 ? v.y : c == 2 ? v.z : v.w;
}

// The random source of a context: a copy of the effect's generator state (never drawn from) and the
// generator every draw goes to.
class EmPtclRandomSource {
public:
    EmPtclRandomSource() = default;
    explicit EmPtclRandomSource(RandomGenerator* source) { Bind(source); }
    void Bind(RandomGenerator* source) {
        m_source = source;
        if (source != nullptr) {
            m_copy.SetSeed(source->GetSeed());
        }
    }
    RandomGenerator* Source() const { return m_source; }

    uint32_t NextUInt() { return m_source->NextUInt(); }
    float NextFloat() { return m_source->NextFloat(); }
    // NextUInt() mod (range + 1) for range >= 0; a smaller divisor draws the number and gives 0.
    int32_t NextModulo(int32_t range);
    // Three draws a, b, c of NextFloat - 0.5; normalised (c, b, a).
    Vector4 RandomUnitVector();
    // A direction inside the cap of half-angle theta (radians) around +Y.
    Vector4 RandomConeDirection(float theta);

private:
    RandomGenerator m_copy;
    RandomGenerator* m_source = nullptr;
};

namespace EmPtclMotionUtil {

// Evaluates every track of a track-set record (+2 count, +4 offset of 16-byte tracks) at the time
// (16.16 frames) into the output vectors. A null set prints its assert line and returns.
void EvaluateTracks(Vector4* outputs, const uint8_t* trackSet, int32_t time);
// Evaluates one track; false when it wrote nothing.
bool EvaluateTrack(Vector4* outputs, const uint8_t* track, int32_t time);
// The first key value of a track, false when it has none.
bool FirstTrackValue(const uint8_t* track, float* value);

// Three draws r1, r2, r3: (r3 * x, r2 * y, r1 * z, 0).
Vector4 RandomScale3(EmPtclRandomSource& random, const Vector4& range);
// Four draws r1..r4: w = r1 * range.w, z = r2 * range.z, y = r3 * y, x = r4 * x; negatives become 0.
Vector4 RandomScale4(EmPtclRandomSource& random, const Vector4& range);
// The ARGB colour mixed towards the second by t, channel by channel; t exactly 0 leaves it.
void MixColor(uint32_t* colour, uint32_t second, float t);

} // namespace EmPtclMotionUtil

} // namespace Vantor::Kestra
