#pragma once
// A clamped colour blend.

namespace Vantor {

// Nothing when weight is 0; otherwise each of the four components becomes
// max(weight x target + (1 - weight) x colour, 0).
void BlendColourTowards(float colour[4], const float target[4], float weight);

} // namespace Vantor
