#include "game/resource/WindowMessageListeners.h"

namespace Vantor::Velk::WindowMessageListeners {

namespace {

const Hooks* g_windowListenerHooks = nullptr;

} // namespace

void Install(const Hooks* hooks) {
    g_windowListenerHooks = hooks;
}

void Add(Listener listener, void* context) {
    if (g_windowListenerHooks != nullptr && g_windowListenerHooks->add != nullptr) {
        g_windowListenerHooks->add(listener, context);
    }
}

void Remove(Listener listener, void* context) {
    if (g_windowListenerHooks != nullptr && g_windowListenerHooks->remove != nullptr) {
        g_windowListenerHooks->remove(listener, context);
    }
}

} // namespace Vantor::Velk::WindowMessageListeners
