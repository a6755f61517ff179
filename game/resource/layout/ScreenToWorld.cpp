#include "game/resource/layout/ScreenToWorld.h"

#include "engine/graphics/Camera.h"

#include <cmath>

namespace Vantor::Velk {

void ScreenToWorld(float x, float y, float depth, Vantor::Camera& camera, float out[4]) {
    if ((camera.dirty & Vantor::Camera::kDirtyView) != 0 && !camera.IsLocked()) {
        camera.UpdateView();
        camera.dirty &= ~Vantor::Camera::kDirtyView;
    }
    Vantor::Matrix44 inverseView;
    Vantor::Matrix44::Inverse(inverseView, camera.GetViewMatrix());
    Vantor::Matrix44 inverseProjection;
    Vantor::Matrix44::Inverse(inverseProjection, camera.GetProjectionMatrix());
    Vantor::Matrix44 viewport = Vantor::Matrix44::Identity();
    viewport.m[0][0] = 640.0f;
    viewport.m[1][1] = -360.0f;
    viewport.m[3][0] = 640.0f;
    viewport.m[3][1] = 360.0f;
    Vantor::Matrix44 unproject;
    Vantor::Matrix44::Inverse(unproject, viewport);
    unproject.Multiply(inverseProjection);
    unproject.Multiply(inverseView);
    Vantor::Vector4 q{x, y, depth, 1.0f};
    q.Transform(unproject);
    out[0] = q.x / q.w;
    out[1] = q.y / q.w;
    out[2] = q.z / q.w;
    out[3] = q.w / q.w;
}

bool ScreenToGroundPoint(float x, float y, Vantor::Camera& camera, float out[4]) {
    float nearPoint[4];
    float farPoint[4];
    ScreenToWorld(x, y, 0.0f, camera, nearPoint);
    ScreenToWorld(x, y, 1.0f, camera, farPoint);
    float d[3] = {farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length != 0.0f) {
        for (float& component : d) {
            component /= length;
        }
    }
    // A ray that points upward, or runs parallel to the ground, never meets it: the far point.
    if (d[1] >= 0.0f) {
        for (int i = 0; i < 4; ++i) {
            out[i] = farPoint[i];
        }
        return false;
    }
    const float t = -nearPoint[1] / d[1];
    out[0] = nearPoint[0] + d[0] * t;
    out[1] = nearPoint[1] + d[1] * t;
    out[2] = nearPoint[2] + d[2] * t;
    out[3] = 1.0f;
    return true;
}

} // namespace Vantor::Velk
