#pragma once
// The game host: made by GameLayer::Initialize, it owns the GameRoot and answers the window
// messages the game layer forwards: every registered listener sees each message, and the sound is
// silenced while the window is inactive or minimised. One instance at a time. Main thread only
// (messages arrive through the main thread's message pump).

#include "engine/core/Heap.h"

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

namespace Vantor::Velk {

class GameRoot;

// The window message that reports activation.
constexpr uint32_t kWmActivate = 6;
// Sheet slots 1..102 carry sound effects; 0, 103, 104 and 105 carry music.
constexpr int32_t kFirstSeSheet = 1;
constexpr int32_t kLastSeSheet = 102;

class GameHost : public HeapObject {
public:
    // A window-message listener: (message, wParam, lParam, context); its result is ignored.
    using WindowListener = void (*)(uint32_t message, uint64_t wParam, int64_t lParam, void* context);

    // Becomes the process-wide instance and creates the GameRoot.
    GameHost();
    // Deletes the root, then the listener set; clears the process-wide instance.
    virtual ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // The live host, or null.
    static GameHost* GetInstance();

    // Message filter: never consumes a message (0).
    virtual int32_t FilterMessage(const Platform::Window::Message* message);
    // Calls every listener in set order, then handles WM_ACTIVATE (mute or restore the sound).
    // Returns 0.
    virtual int32_t OnWindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                    int64_t lParam);

    // Each (listener, context) pair is held at most once.
    void AddListener(WindowListener listener, void* context);
    void RemoveListener(WindowListener listener, void* context);
    size_t ListenerCount() const { return m_listeners.size(); }

    // The owned root (null only when it could not be made).
    GameRoot* GetRoot() const { return m_root.get(); }

private:
    std::set<std::pair<WindowListener, void*>> m_listeners;
    std::unique_ptr<GameRoot> m_root;
};

} // namespace Vantor::Velk
