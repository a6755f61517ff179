#include "game/network/peer/FrameTime.h"

#include "engine/core/Application.h"

namespace Vantor::Network {

namespace {
const FrameTime* g_source = nullptr;
} // namespace

float FrameTime::CurrentNow() {
    if (g_source != nullptr) {
        return g_source->Now();
    }
    Application* application = Application::GetInstance();
    return application != nullptr ? application->GetGameClock().GetTime() : 0.0f;
}

float FrameTime::CurrentDelta() {
    if (g_source != nullptr) {
        return g_source->Delta();
    }
    Application* application = Application::GetInstance();
    return application != nullptr ? application->GetGameClock().GetDelta() : 0.0f;
}

void FrameTime::Install(const FrameTime* source) {
    g_source = source;
}

} // namespace Vantor::Network
