#include "game/resource/layout/TargetStepper2D.h"

#include <algorithm>
#include <cmath>

namespace Vantor::Velk {

uint32_t ClassifyDirection4(const float a[4], const float b[4], float direction[4]) {
    float d[4];
    for (int i = 0; i < 4; ++i) {
        d[i] = a[i] - b[i];
    }
    if (!(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > 0.0f)) {
        return 0;
    }
    float h[4] = {d[0], 0.0f, d[2], d[3]};
    const float length = std::sqrt(d[0] * d[0] + d[2] * d[2]);
    if (length != 0.0f) {
        for (float& component : h) {
            component /= length;
        }
    }
    const float yaw = direction[1];
    const float s = std::sin(yaw);
    const float c = std::cos(yaw);
    direction[0] = -s;
    direction[1] = 0.0f;
    direction[2] = -c;
    direction[3] = 1.0f;
    // Rounding can push the dot product of two unit vectors just outside acos's domain.
    const float dot = std::clamp(h[0] * -s + h[2] * -c, -1.0f, 1.0f);
    const float raw = std::acos(dot) * 10430.378f;
    int32_t angle = static_cast<int32_t>(raw >= 0.0f ? raw + 0.5f : raw - 0.49999994f);
    if (-c >= 0.0f && h[0] < 0.0f) {
        angle += 0x8000;
    }
    if (angle < 0x2000) {
        return 1;
    }
    if (angle <= 0x5FFF) {
        return 4;
    }
    if (angle <= 0x8000) {
        return 2;
    }
    if (angle <= 0x9FFF) {
        return 1;
    }
    if (angle <= 0xDFFF) {
        return 3;
    }
    return 2;
}

void TargetStepper2D::Step() {
    if (stepX == 0.0f && stepY == 0.0f) {
        return;
    }
    x += stepX;
    y += stepY;
    if ((stepX > 0.0f && x >= targetX) || (stepX < 0.0f && x <= targetX)) {
        x = targetX;
        stepX = 0.0f;
    }
    if ((stepY > 0.0f && y >= targetY) || (stepY < 0.0f && y <= targetY)) {
        y = targetY;
        stepY = 0.0f;
    }
}

} // namespace Vantor::Velk
