#pragma once
// Unprojection of points of the 1280 x 720 screen through a camera: a screen point at a depth (0 near
// plane, 1 far plane) into the world, and the picking ray through a screen point onto the ground
// plane y = 0.

namespace Vantor {
class Camera;
}

namespace Vantor::Velk {

void ScreenToWorld(float x, float y, float depth, Vantor::Camera& camera, float out[4]);
// The ground point under the screen point; the far point when the ray points upward or runs
// parallel to the ground. True when the ray meets the ground.
bool ScreenToGroundPoint(float x, float y, Vantor::Camera& camera, float out[4]);

} // namespace Vantor::Velk
