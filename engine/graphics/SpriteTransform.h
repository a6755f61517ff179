#pragma once
// The accumulated 2D transform that sprite parents hand to their children, the process-wide sprite
// lock with the transform stack it guards, and the hit area used for pointer tests.

#include <cstdint>

namespace Vantor {

// Flag bits of SpriteTransform::flags; a child's flags are ORed into the accumulated record.
namespace SpriteTransformFlag {
constexpr uint32_t kIgnoreChildTranslation = 0x001;
constexpr uint32_t kIgnoreChildColour = 0x002;
constexpr uint32_t kIgnoreChildScale = 0x004;
constexpr uint32_t kNoPointTransform = 0x008;
constexpr uint32_t kNoColours = 0x010;
constexpr uint32_t kTranslateOnly = 0x020;
constexpr uint32_t kAbsolutePosition = 0x040;
constexpr uint32_t kAbsoluteColour = 0x080;
constexpr uint32_t kReplaceScale = 0x100;
} // namespace SpriteTransformFlag

struct SpriteTransform {
    uint32_t flags = 0;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f; // degrees
    float scaleZ = 1.0f;
    float extraFactor = 1.0f;
    uint8_t addColour[4] = {0, 0, 0, 0}; // R, G, B, A; added with saturation at 255
    float colours[4][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}; // RGBA per corner

    // Folds a child's transform into this accumulated one.
    void Accumulate(const SpriteTransform& child);
    // Transforms the point in place; returns the new x.
    float TransformPoint(float& px, float& py, float& pz) const;
    // Applies the record's colours to four RGBA colours and a packed add colour (R, G, B, A bytes
    // from the low byte up).
    void ApplyColours(float c0[4], float c1[4], float c2[4], float c3[4], uint32_t& add) const;
    // The add colour as one word, R in the low byte.
    uint32_t PackedAddColour() const;
    void SetPackedAddColour(uint32_t rgba);
};
static_assert(sizeof(SpriteTransform) == 112, "SpriteTransform is a 112-byte record");

// The record returned as the top while the transform stack is empty.
const SpriteTransform& DefaultSpriteTransform();
// Takes the sprite lock and pushes a copy of the top record (a full stack drops the push but keeps
// the lock). Every push is paired with one PopSpriteTransform on the same thread.
void PushSpriteTransform();
// Pops the top record (nothing when empty) and releases the sprite lock once.
void PopSpriteTransform();
// The current top of the stack, or null when it is empty.
SpriteTransform* CurrentSpriteTransform();
// The process-wide re-entrant sprite lock, for walks that must not interleave with another thread.
void AcquireSpriteLock();
void ReleaseSpriteLock();

struct SpriteHitArea {
    int32_t kind = 0; // 0 none, 1 rectangle, 2 circle
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float radius = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f; // degrees

    // 1 when the point lies inside the area in its own frame, else 0.
    int32_t Contains(float px, float py) const;
};

} // namespace Vantor
