#pragma once
// Callbacks of the platform client: handlers registered by callback id, and the queue that only
// the client's own RunCallbacks empties.

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace Platform::Steam {

class CallbackDispatcher;

// A handler of one callback id. It unregisters itself when destroyed; it must not be destroyed on
// another thread while its client runs callbacks.
class CallbackBase {
public:
    CallbackBase() = default;
    CallbackBase(const CallbackBase&) = delete;
    CallbackBase& operator=(const CallbackBase&) = delete;
    virtual ~CallbackBase();

    // Called from RunCallbacks with the payload of one callback (valid only during the call).
    virtual void Run(const void* payload, uint32_t size) = 0;

    // The id it is registered for, 0 when not registered.
    int32_t RegisteredId() const { return m_dispatcher != nullptr ? m_id : 0; }

private:
    friend class CallbackDispatcher;
    CallbackDispatcher* m_dispatcher = nullptr;
    int32_t m_id = 0;
};

// Registrations and pending callbacks of one client. Queue may be called from any thread;
// Register, Unregister and Run belong to the thread that runs the callbacks.
class CallbackDispatcher {
public:
    CallbackDispatcher() = default;
    CallbackDispatcher(const CallbackDispatcher&) = delete;
    CallbackDispatcher& operator=(const CallbackDispatcher&) = delete;
    // Detaches every handler still registered (they stay alive; they are only forgotten).
    ~CallbackDispatcher();

    // Registers a handler for a callback id; a handler registered before (here or with another
    // dispatcher) is moved to this id. Handlers of one id run in registration order.
    void Register(CallbackBase* handler, int32_t callbackId);
    void Unregister(CallbackBase* handler);

    // Appends a callback with a copy of its payload.
    void Queue(int32_t callbackId, const void* payload, uint32_t size);

    // Delivers the callbacks queued before the call, in order, each to the handlers registered for
    // its id at that moment. Callbacks queued meanwhile wait for the next call; a nested call does
    // nothing. Returns the number of handler calls.
    uint32_t Run();

    // Drops every pending callback.
    void Clear();
    size_t PendingCount() const;

private:
    struct Pending {
        int32_t id = 0;
        std::vector<uint8_t> payload;
    };
    struct Registration {
        CallbackBase* handler = nullptr;
        int32_t id = 0;
    };

    void UnregisterLocked(CallbackBase* handler);

    mutable std::mutex m_mutex;
    std::vector<Registration> m_registrations;
    std::deque<Pending> m_pending;
    bool m_running = false;
};

} // namespace Platform::Steam
