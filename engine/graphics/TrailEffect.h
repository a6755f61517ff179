#pragma once
// Trail effect instances: an effect owns one track per track descriptor of its resource; each
// track keeps a ring of recent points that follow a node of the bound provider and is drawn as a
// trail. The records live in the trail system's pools (TrailSystem.h); this file gives their fresh
// values and the instance's transform, time and binding operations. The owner of an instance
// serialises the calls.

#include <cstdint>

namespace Vantor {

struct TrailForceLink;
struct TrailSamplerSet;
struct TrailPoint;

// What a trail follows: a model whose nodes are found by name.
class TrailProvider {
public:
    virtual ~TrailProvider() = default;
    virtual void GetMatrixA(float out[16], int32_t first, int32_t second) = 0;
    virtual void GetMatrixB(float out[16], int32_t first, int32_t second) = 0;
    virtual void GetRotation(float out[4], int32_t first, int32_t second) = 0;
    // Node index of the name, or a negative value.
    virtual int32_t FindNode(const char* name) = 0;
    // Node index for a track descriptor (176 bytes), or a negative value.
    virtual int32_t FindNodeFor(const uint8_t* descriptor) = 0;
};

// One track of an instance, in the track pool; a fresh record holds the identity matrix, scales of
// 1.0 and zero elsewhere.
struct TrailTrack {
    static constexpr uint32_t kDisabled = 1u << 29;
    static constexpr uint32_t kBoundByName = 1u << 30;

    float localMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float mirrorScales[4] = {1, 1, 1, 1};
    float freeAxes[3] = {0, 0, 0}; // -1: the axis is free
    int32_t time = 0;              // 16.16
    int32_t nextEmission = 0;
    int32_t textureClock = 0;
    TrailPoint* points = nullptr;
    TrailForceLink* forceLinks = nullptr;
    int16_t pointCount = 0;
    int16_t ringStart = 0; // ring index of the newest point
    int16_t capacity = 0;
    TrailSamplerSet* samplerSet = nullptr;
    void* materialSet = nullptr;
    int16_t kind = 0;
    int32_t active = 0;
    uint32_t flags = 0;
    int32_t lifetime = 0;
    int32_t nodeIndex = 0;               // negative: none
    const uint8_t* descriptor = nullptr; // 176 bytes in the resource

    // Point j counted back from the newest: ring index (start - j + capacity) mod capacity.
    TrailPoint* PointBack(int32_t j) const;
};

// One point of a track's ring, in the point pool, in its fresh state.
struct TrailPoint {
    int32_t age = 0;
    int32_t previousAge = 0;
    float centre[4] = {0, 0, 0, 1}; // the position
    float direction[4] = {0, 1, 0, 0};
    float velocity[4] = {0, 0, 0, 1};
    float birthFrame[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float edges[2][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    float normals[2][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    float tangents[2][4] = {{0, 0, 0, 1}, {0, 0, 0, 1}};
    float texCoords[2][4] = {{0, 0, 1, 1}, {0, 0, 1, 1}};
    // Colour of edge 0, colour of edge 1, then the half width and three unused values.
    float animated[3][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 0}};
    int32_t totalTime = 0;
    TrailForceLink* links = nullptr; // the point's own entries: never copied
};

// Copies every field of a point except the destination's own entry pointer (used when two points
// merge).
void CopyTrailPoint(TrailPoint& destination, const TrailPoint& source);

// One live trail effect, in the instance pool.
struct TrailEffect {
    static constexpr uint32_t kResourceTrackCountOffset = 12;
    static constexpr uint32_t kResourceDescriptorOffset = 16;
    static constexpr uint32_t kDescriptorBytes = 176;
    static constexpr uint32_t kDescriptorNameOffset = 32;
    static constexpr uint32_t kDescriptorAxisBitsOffset = 88;

    float localMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // fourth row: position
    float inverseMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    int32_t step = 0x10000;      // speed, 16.16
    int32_t timeScale = 0x10000; // the effect's own rate, 16.16
    TrailTrack* tracks = nullptr;
    const uint8_t* resource = nullptr; // track count at byte 12, descriptor offset at byte 16
    TrailProvider* provider = nullptr;
    int32_t bindByName = 0;

    // Tracks of the resource (0 without one).
    int32_t GetTrackCount() const;

    // The operations, in the order of the trail interface.
    void SetSpeed(float speed);
    // With keepPoints, every point moves by -(position - current position), so the points keep
    // their place in the world; then the position row is set and the inverse recomputed.
    void SetPosition(const float position[4], int32_t keepPoints);
    void SetTransform(const float matrix[16]);
    const float* GetTransform() const { return localMatrix; }
    // The largest sum of the descriptor's 16-bit values at bytes 160, 94 and 90 over the tracks.
    int32_t GetLength() const;
    // Forwarded to the provider; without one the identity matrix, or (0, 0, 0, 1).
    void GetProviderMatrixA(float out[16], int32_t first, int32_t second) const;
    void GetProviderMatrixB(float out[16], int32_t first, int32_t second) const;
    void GetProviderRotation(float out[4], int32_t first, int32_t second) const;
    // 1 when no track is active and none has points.
    int32_t IsFinished() const;
    // Stores the provider and binds every track's node (by name when the name-binding flag is set
    // and the descriptor names one; free axes from its byte 88); a track without a node is
    // deactivated.
    void Bind(TrailProvider* boundProvider);
    // Every track's time += seconds x 65536 (truncated).
    void Advance(float seconds);
    // Clears (on) or sets (off) the disabled flag of one track, or of all for a negative index; an
    // index at or beyond the count does nothing.
    void SetTrackEnabled(int32_t track, int32_t on);

private:
    void RecomputeInverse();
};

} // namespace Vantor
