#pragma once
// World points to the 1280 x 720 screen (y downwards; 0 to 1440 with the double-height flag) and
// screen points back to the world. Pure functions of the matrices given; any thread.

#include <cstdint>

namespace Vantor {

struct Matrix44;
struct Vector4;

// Projects (x, y, z) through view and projection onto the screen: writes (sx, sy, 0, 0) and
// returns sx. The half height is 720 with the double-height flag, else 360.
float WorldToScreen(const Matrix44& view, const Matrix44& projection, bool doubleHeight, float x, float y, float z,
                    Vector4* out);
// The way back for a screen of `width` x `height`: with S the rows (w/2, 0, 0, 0), (0, -h, 0, 0),
// (0, 0, 1, 0), (w/2, h, 0, 1), out = (x, y, depth, 1) x inverse(S) x inverse(projection) x
// inverse(view), all four components divided by its w.
void ScreenToWorld(const Matrix44& view, const Matrix44& projection, float width, float height, float x, float y,
                   float depth, Vector4* out);
// The same with the size of the application's view 0 (1280 x 720 while there is no application).
void ScreenToWorld(const Matrix44& view, const Matrix44& projection, float x, float y, float depth, Vector4* out);

} // namespace Vantor
