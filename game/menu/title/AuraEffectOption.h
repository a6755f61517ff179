#pragma once
// The aura-effect option of the graphics settings: 1 (on) at start; while on, raised character
// auras start their burst effect. Main thread only.

#include <cstdint>

namespace Vantor::Velk {

class AuraEffectOption {
public:
    static AuraEffectOption& Get();

    int32_t enabled = 1;
};

} // namespace Vantor::Velk
