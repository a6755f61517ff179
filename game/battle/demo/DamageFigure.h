#pragma once
// The large number that shows the damage of an attack: a back and a frame animation (the frame shows
// the attacking side), one digit animation per decimal digit centred around the figure's origin, and
// an optional extra mark. Built when first shown; released once its frame animation has finished.
// Showing a fresh value of 5000 or more awards the attacking team points once. Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class DamageFigure {
public:
    static constexpr int32_t kLayoutFile = 11;
    static constexpr int32_t kDigitScene = 0;
    static constexpr int32_t kBackScene = 1;
    static constexpr int32_t kFrameScene = 2;
    static constexpr int32_t kMarkScene = 6;
    static constexpr float kDigitSpacing = 90.0f;

    DamageFigure() = default;
    ~DamageFigure();
    DamageFigure(const DamageFigure&) = delete;
    DamageFigure& operator=(const DamageFigure&) = delete;

    // Builds the figure when it is not shown (awarding points unless finished); releases it once the
    // frame animation has finished (and the voice slot is idle in the arcade's voice mode).
    void Show();
    // Creates the animations of the value, side and mark; shown 1, finished 0.
    void Build();
    // Releases every animation.
    void Release();

    // The x offset of the ones digit of a figure of d digits; each higher digit sits 90 further left.
    static float FirstDigitOffset(int32_t digits);
    // The number of decimal digits of a value (1 below 10), counted in single precision.
    static int32_t CountDigits(int32_t value);

    int32_t value = 0;
    int32_t side = 0;
    int32_t markCount = 0;
    LayoutAnimHandle backAnim = 0;
    LayoutAnimHandle frameAnim = 0;
    std::vector<LayoutAnimHandle> digits;
    LayoutAnimHandle markAnim = 0;
    int32_t shown = 0;
    int32_t finished = 1;
};

} // namespace Vantor::Velk
