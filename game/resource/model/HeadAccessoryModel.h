#pragma once
// The head accessory model of a character slot (avatar head parts), as far as the slot needs it so
// far: the arguments of its last load. Building and drawing the part models comes with the rig.
// Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class HeadAccessoryModel {
public:
    virtual ~HeadAccessoryModel() = default;

    // Records the part set and side; answers the ear mode of the parts (0 until the part models
    // are built).
    int32_t Load(int32_t partSet, int32_t side) {
        this->partSet = partSet;
        this->side = side;
        ++loadCount;
        return 0;
    }

    int32_t partSet = 0;
    int32_t side = 0;
    int32_t loadCount = 0;
};

} // namespace Vantor::Velk
