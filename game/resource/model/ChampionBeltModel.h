#pragma once
// The champion belt model of a character slot, as far as the slot needs it so far: the arguments
// of its last load. Building and drawing the belt comes with the rig. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class ChampionBeltModel {
public:
    virtual ~ChampionBeltModel() = default;

    void Load(int32_t belt, int32_t side, int32_t kind) {
        this->belt = belt;
        this->side = side;
        this->kind = kind;
        ++loadCount;
    }

    int32_t belt = 0;
    int32_t side = 0;
    int32_t kind = 0;
    int32_t loadCount = 0;
};

} // namespace Vantor::Velk
