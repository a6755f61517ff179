#include "engine/graphics/SpriteTransform.h"

#include "engine/core/Log.h"
#include "engine/graphics/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace Vantor {

namespace {
constexpr float kSpriteTransformDegToRad = 0.017453292f;

uint8_t SpriteTransformAddSaturated(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(std::min(255, static_cast<int>(a) + static_cast<int>(b)));
}
} // namespace

void SpriteTransform::Accumulate(const SpriteTransform& child) {
    using namespace SpriteTransformFlag;
    if ((flags & kIgnoreChildTranslation) == 0) {
        if ((flags & kAbsolutePosition) != 0) {
            x = child.x;
            y = child.y;
            z = child.z;
        } else {
            const float dx = child.x * scaleX;
            const float dy = child.y * scaleY;
            if (rotation != 0.0f) {
                const float r = rotation * kSpriteTransformDegToRad;
                x += dx * std::cos(r) - dy * std::sin(r);
                y += dx * std::sin(r) + dy * std::cos(r);
            } else {
                x += dx;
                y += dy;
            }
            z += child.z;
        }
    }
    if ((flags & kIgnoreChildScale) == 0) {
        if ((flags & kReplaceScale) != 0) {
            scaleX = child.scaleX;
            scaleY = child.scaleY;
            rotation = child.rotation;
            scaleZ = child.scaleZ;
            extraFactor = child.extraFactor;
        } else {
            scaleX *= child.scaleX;
            scaleY *= child.scaleY;
            scaleZ *= child.scaleZ;
            extraFactor *= child.extraFactor;
            rotation += child.rotation;
        }
    }
    if ((flags & kIgnoreChildColour) == 0) {
        if ((flags & kAbsoluteColour) != 0) {
            std::copy(&child.colours[0][0], &child.colours[0][0] + 16, &colours[0][0]);
            std::copy(child.addColour, child.addColour + 4, addColour);
        } else {
            for (int i = 0; i < 4; ++i) {
                for (int c = 0; c < 4; ++c) {
                    colours[i][c] *= child.colours[i][c];
                }
                addColour[i] = SpriteTransformAddSaturated(addColour[i], child.addColour[i]);
            }
        }
    }
    flags |= child.flags;
}

float SpriteTransform::TransformPoint(float& px, float& py, float& pz) const {
    using namespace SpriteTransformFlag;
    if ((flags & kNoPointTransform) == 0) {
        if ((flags & kAbsolutePosition) != 0) {
            px = x;
            py = y;
            pz = z;
        } else {
            if ((flags & kTranslateOnly) == 0) {
                if (rotation != 0.0f) {
                    const float r = rotation * kSpriteTransformDegToRad;
                    const float sx = scaleX * px;
                    const float sy = scaleY * py;
                    px = sx * std::cos(r) - sy * std::sin(r);
                    py = sx * std::sin(r) + sy * std::cos(r);
                } else {
                    px *= scaleX;
                    py *= scaleY;
                }
            }
            px += x;
            py += y;
            pz += z;
        }
    }
    px += offsetX;
    py += offsetY;
    return px;
}

void SpriteTransform::ApplyColours(float c0[4], float c1[4], float c2[4], float c3[4], uint32_t& add) const {
    using namespace SpriteTransformFlag;
    if ((flags & kNoColours) != 0) {
        return;
    }
    float* outs[4] = {c0, c1, c2, c3};
    if ((flags & kAbsoluteColour) != 0) {
        for (int i = 0; i < 4; ++i) {
            std::copy(colours[i], colours[i] + 4, outs[i]);
        }
        add = PackedAddColour();
        return;
    }
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 4; ++c) {
            outs[i][c] *= colours[i][c];
        }
        const auto byte = static_cast<uint8_t>(add >> (8 * i));
        result |= static_cast<uint32_t>(SpriteTransformAddSaturated(byte, addColour[i])) << (8 * i);
    }
    add = result;
}

uint32_t SpriteTransform::PackedAddColour() const {
    return static_cast<uint32_t>(addColour[0]) | static_cast<uint32_t>(addColour[1]) << 8 |
           static_cast<uint32_t>(addColour[2]) << 16 | static_cast<uint32_t>(addColour[3]) << 24;
}

void SpriteTransform::SetPackedAddColour(uint32_t rgba) {
    for (int i = 0; i < 4; ++i) {
        addColour[i] = static_cast<uint8_t>(rgba >> (8 * i));
    }
}

const SpriteTransform& DefaultSpriteTransform() {
    static const SpriteTransform record;
    return record;
}

void AcquireSpriteLock() {
    SpriteRenderer::GetInstance().GetSpriteLock().Acquire();
}

void ReleaseSpriteLock() {
    SpriteRenderer::GetInstance().GetSpriteLock().Release();
}

void PushSpriteTransform() {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    renderer.GetSpriteLock().Acquire();
    renderer.PushTransform();
}

void PopSpriteTransform() {
    SpriteRenderer& renderer = SpriteRenderer::GetInstance();
    if (!renderer.GetSpriteLock().IsHeldByCurrentThread()) {
        LogPrint("SpriteRenderer", "transform pop on a thread that does not hold the sprite lock");
        return;
    }
    renderer.PopTransform();
    renderer.GetSpriteLock().Release();
}

SpriteTransform* CurrentSpriteTransform() {
    return SpriteRenderer::GetInstance().TopTransform();
}

int32_t SpriteHitArea::Contains(float px, float py) const {
    if (kind != 1 && kind != 2) {
        return 0;
    }
    const float a = -rotation * kSpriteTransformDegToRad;
    const float dx = px - originX;
    const float dy = py - originY;
    const float u = (std::cos(a) * dx - std::sin(a) * dy) / scaleX;
    const float v = (std::sin(a) * dx + std::cos(a) * dy) / scaleY;
    if (kind == 1) {
        return left <= u && u <= right && top <= v && v <= bottom ? 1 : 0;
    }
    return (v - centreY) * (v - centreY) + (u - centreX) * (u - centreX) <= radius * radius ? 1 : 0;
}

} // namespace Vantor
