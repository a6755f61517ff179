#include "platform/steam/Controller.h"

#include "platform/steam/Client.h"

namespace Platform::Steam {

bool Controller::Init() {
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    ++m_client.m_counters.controllerInitCalls;
    if (m_client.m_config.controllerInitFails) {
        return false;
    }
    m_initialized = true;
    return true;
}

bool Controller::Shutdown() {
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    ++m_client.m_counters.controllerShutdownCalls;
    m_initialized = false;
    return true;
}

bool Controller::IsInitialized() const {
    std::lock_guard<std::mutex> lock(m_client.m_mutex);
    return m_initialized;
}

} // namespace Platform::Steam
