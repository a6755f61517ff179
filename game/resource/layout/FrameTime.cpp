#include "game/resource/layout/FrameTime.h"

#include "engine/core/Application.h"
#include "engine/core/Profile.h"

namespace Vantor::Velk {

namespace {
constexpr const char* kFrameTimeUpdateRateKey = "System/GameLoop/UpdateRate";
constexpr int64_t kFrameTimeThirtyFpsIndex = 1;
} // namespace

float GetGameLoopRate() {
    Application* application = Application::GetInstance();
    if (application == nullptr || *application->GetProfile() == nullptr) {
        return 60.0f;
    }
    return GetGameLoopRate(**application->GetProfile());
}

float GetGameLoopRate(Profile& profile) {
    const auto index = static_cast<int32_t>(profile.Get(kFrameTimeUpdateRateKey)->GetInteger());
    return index == kFrameTimeThirtyFpsIndex ? 30.0f : 60.0f;
}

} // namespace Vantor::Velk
