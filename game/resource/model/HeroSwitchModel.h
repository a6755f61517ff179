#pragma once
// A character's hero-switch model: the switch flag that shows the switched hero model (set by the
// form flag handlers) and the path of its last load. Building the switch model comes with the rig.
// Main thread only.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class HeroSwitchModel {
public:
    virtual ~HeroSwitchModel() = default;

    void Load(const std::string& path) {
        this->path = path;
        ++loadCount;
    }

    uint8_t visible = 0;
    std::string path;
    int32_t loadCount = 0;
};

} // namespace Vantor::Velk
