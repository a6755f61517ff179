#pragma once
// A character's hero-switch state as the form flag handlers set it: the switch flag that shows the
// switched hero model. The switch model itself is not part of this class yet. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class HeroSwitchModel {
public:
    uint8_t visible = 0;
};

} // namespace Vantor::Velk
