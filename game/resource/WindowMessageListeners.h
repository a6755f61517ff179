#pragma once
// The game layer's window-message listener set as the resource code reaches it: the host that owns
// the set installs its add and remove operations; without a host, adding and removing do nothing.
// Main thread only.

#include <cstdint>

namespace Vantor::Velk::WindowMessageListeners {

// (message, wParam, lParam, context); its result is ignored.
using Listener = void (*)(uint32_t message, uint64_t wParam, int64_t lParam, void* context);

struct Hooks {
    void (*add)(Listener listener, void* context) = nullptr;
    void (*remove)(Listener listener, void* context) = nullptr;
};

// Installs the owner's operations (null: none).
void Install(const Hooks* hooks);
void Add(Listener listener, void* context);
void Remove(Listener listener, void* context);

} // namespace Vantor::Velk::WindowMessageListeners
