#pragma once
// Small helpers of the HUD and field code: the four-way direction class of one point seen from
// another, a 2D value stepping toward a target, and an integer list of fixed capacity.

#include <cstdint>

namespace Vantor::Velk {

// Class 0-4 of the horizontal direction from b to a relative to the yaw held in direction[1]; on
// return direction holds the forward vector of that yaw (unchanged when a equals b, class 0).
uint32_t ClassifyDirection4(const float a[4], const float b[4], float direction[4]);

class TargetStepper2D {
public:
    virtual ~TargetStepper2D() = default;
    // Adds the steps; an axis that reaches or passes its target stops there with step 0.
    void Step();

    float x = 0.0f;
    float y = 0.0f;
    float targetX = 0.0f;
    float targetY = 0.0f;
    float stepX = 0.0f;
    float stepY = 0.0f;
};

struct BoundedIntList {
    uint32_t capacity = 0;
    uint32_t count = 0;
    int32_t* items = nullptr; // capacity entries, owned by the list's owner

    // Appends when there is room; a full list is left unchanged.
    void Push(int32_t value) {
        if (count < capacity) {
            items[count++] = value;
        }
    }
};

} // namespace Vantor::Velk
