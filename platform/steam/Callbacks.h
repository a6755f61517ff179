#pragma once
// Callbacks of the platform client: handlers registered by callback id, and the queue that only
// the client's own RunCallbacks empties.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace Platform::Steam {

class CallbackDispatcher;

// A platform call handle: names the one result of an asynchronous call; 0 is no call.
using CallHandle = uint64_t;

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

// A handler of one call result: it receives exactly one result, for the handle it was set to, from
// its client's RunCallbacks, and is then unset. It unsets itself when destroyed.
class CallResultBase {
public:
    CallResultBase() = default;
    CallResultBase(const CallResultBase&) = delete;
    CallResultBase& operator=(const CallResultBase&) = delete;
    virtual ~CallResultBase();

    // Called from RunCallbacks with the result of the call (valid only during the call).
    virtual void Run(const void* payload, uint32_t size) = 0;

    // The handle it waits for, 0 when it waits for none.
    CallHandle PendingHandle() const { return m_dispatcher != nullptr ? m_handle : 0; }
    // Stops waiting; the result, when it comes, is dropped.
    void Cancel();

private:
    friend class CallbackDispatcher;
    CallbackDispatcher* m_dispatcher = nullptr;
    CallHandle m_handle = 0;
};

// A callback handler that calls a function.
class FunctionCallback : public CallbackBase {
public:
    using Function = std::function<void(const void* payload, uint32_t size)>;
    explicit FunctionCallback(Function function) : m_function(std::move(function)) {}
    void Run(const void* payload, uint32_t size) override { m_function(payload, size); }

private:
    Function m_function;
};

// A call-result handler that calls a function.
class FunctionCallResult : public CallResultBase {
public:
    using Function = std::function<void(const void* payload, uint32_t size)>;
    explicit FunctionCallResult(Function function) : m_function(std::move(function)) {}
    void Run(const void* payload, uint32_t size) override { m_function(payload, size); }

private:
    Function m_function;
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

    // Sets a call-result handler to wait for the result of handle (moving it from any earlier wait).
    void SetCallResult(CallResultBase* handler, CallHandle handle);
    void CancelCallResult(CallResultBase* handler);
    // Appends the result of a call: Run hands it to the handler waiting for the handle at that
    // moment, once; without one it is dropped.
    void QueueCallResult(CallHandle handle, int32_t callbackId, const void* payload, uint32_t size);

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
        CallHandle handle = 0; // non-zero: a call result
        std::vector<uint8_t> payload;
    };
    struct CallResultWait {
        CallResultBase* handler = nullptr;
        CallHandle handle = 0;
    };
    struct Registration {
        CallbackBase* handler = nullptr;
        int32_t id = 0;
    };

    void UnregisterLocked(CallbackBase* handler);
    void CancelCallResultLocked(CallResultBase* handler);
    uint32_t DeliverCallResult(const Pending& pending);

    mutable std::mutex m_mutex;
    std::vector<Registration> m_registrations;
    std::vector<CallResultWait> m_callResults;
    std::deque<Pending> m_pending;
    bool m_running = false;
};

} // namespace Platform::Steam
