#include "game/spine/HardwareLayer.h"

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Profile.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"

namespace Vantor::Velk {

HardwareLayer::HardwareLayer(Layer* next, HardwareInput* input, const Clock* realClock)
    : ForwardingLayer(next), m_input(input), m_realClock(realClock) {}

HardwareLayer::~HardwareLayer() = default;

HardwareInput& HardwareLayer::Input() const {
    return m_input != nullptr ? *m_input : HardwareInput::GetInstance();
}

int32_t HardwareLayer::Configure(Profile* const* profile) {
    if (profile != nullptr && *profile != nullptr) {
        DeclareHardwareSettings(**profile);
    }
    return Next() != nullptr ? Next()->Configure(profile) : 0;
}

int32_t HardwareLayer::Initialize() {
    if (int32_t result = Input().Initialize()) {
        return result;
    }
    return ForwardingLayer::Initialize();
}

void HardwareLayer::Update(int32_t mode) {
    const Clock& clock = m_realClock != nullptr ? *m_realClock : Application::GetInstance()->GetRealClock();
    Input().Update(clock.GetDelta());
    ForwardingLayer::Update(mode);
}

void HardwareLayer::Terminate() {
    ForwardingLayer::Terminate();
    Input().Terminate();
}

} // namespace Vantor::Velk
