#pragma once
// Hands a camera's view volume to a view: with view mode 0 the view tests nothing against a
// frustum; otherwise it tests against the given frustum seen through the given view matrix.

#include <cstdint>

namespace Vantor {
struct Matrix44;
struct ViewSettings;
struct ViewFrustum;
} // namespace Vantor

namespace Vantor::Velk {

// Bit 3 of the view settings' flags: the frustum test is on.
constexpr uint32_t kViewFrustumTest = 0x8;

// Mode 0 clears the frustum-test flag; any other mode sets it and copies frustum and view matrix.
void SetViewportFrustum(ViewSettings& settings, int32_t viewMode, const ViewFrustum& frustum, const Matrix44& view);

} // namespace Vantor::Velk
