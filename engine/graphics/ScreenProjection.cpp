#include "engine/graphics/ScreenProjection.h"

#include "engine/core/Application.h"
#include "engine/core/Matrix44.h"

namespace Vantor {

float WorldToScreen(const Matrix44& view, const Matrix44& projection, bool doubleHeight, float x, float y, float z,
                    Vector4* out) {
    Matrix44 combined;
    Matrix44::Translate(&combined, Matrix44::Identity(), x, y, z);
    combined.Multiply(view);
    combined.Multiply(projection);
    const float h = doubleHeight ? 720.0f : 360.0f;
    Matrix44 screen = Matrix44::Identity();
    screen.m[0][0] = 640.0f;
    screen.m[1][1] = -h;
    screen.m[3][0] = 640.0f;
    screen.m[3][1] = h;
    screen.m[3][3] = 1.0f;
    combined.Multiply(screen);
    const float* v = combined.m[3];
    *out = Vector4{v[0] / v[3], v[1] / v[3], 0.0f, 0.0f};
    return out->x;
}

void ScreenToWorld(const Matrix44& view, const Matrix44& projection, float width, float height, float x, float y,
                   float depth, Vector4* out) {
    Matrix44 screen = Matrix44::Identity();
    screen.m[0][0] = width / 2.0f;
    screen.m[1][1] = -height;
    screen.m[3][0] = width / 2.0f;
    screen.m[3][1] = height;
    Matrix44 unproject;
    Matrix44::Inverse(unproject, screen);
    Matrix44 inverse;
    Matrix44::Inverse(inverse, projection);
    unproject.Multiply(inverse);
    Matrix44::Inverse(inverse, view);
    unproject.Multiply(inverse);
    Vector4 point{x, y, depth, 1.0f};
    point.Transform(unproject);
    *out = Vector4{point.x / point.w, point.y / point.w, point.z / point.w, point.w / point.w};
}

void ScreenToWorld(const Matrix44& view, const Matrix44& projection, float x, float y, float depth, Vector4* out) {
    float width = 1280.0f;
    float height = 720.0f;
    if (const Application* application = Application::GetInstance();
        application != nullptr && application->GetViewportCount() > 0) {
        const Viewport& viewport = application->GetViewport(0);
        if (viewport.displayWidth > 0 && viewport.displayHeight > 0) {
            width = static_cast<float>(viewport.displayWidth);
            height = static_cast<float>(viewport.displayHeight);
        }
    }
    ScreenToWorld(view, projection, width, height, x, y, depth, out);
}

} // namespace Vantor
