#include "platform/steam/Callbacks.h"

#include <algorithm>
#include <cstring>

namespace Platform::Steam {

CallbackBase::~CallbackBase() {
    if (m_dispatcher != nullptr) {
        m_dispatcher->Unregister(this);
    }
}

CallResultBase::~CallResultBase() {
    Cancel();
}

void CallResultBase::Cancel() {
    if (m_dispatcher != nullptr) {
        m_dispatcher->CancelCallResult(this);
    }
}

CallbackDispatcher::~CallbackDispatcher() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Registration& r : m_registrations) {
        r.handler->m_dispatcher = nullptr;
    }
    m_registrations.clear();
    for (CallResultWait& w : m_callResults) {
        w.handler->m_dispatcher = nullptr;
    }
    m_callResults.clear();
}

void CallbackDispatcher::SetCallResult(CallResultBase* handler, CallHandle handle) {
    if (handler == nullptr) {
        return;
    }
    if (handler->m_dispatcher != nullptr && handler->m_dispatcher != this) {
        handler->m_dispatcher->CancelCallResult(handler);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    CancelCallResultLocked(handler);
    if (handle == 0) {
        return;
    }
    m_callResults.push_back({handler, handle});
    handler->m_dispatcher = this;
    handler->m_handle = handle;
}

void CallbackDispatcher::CancelCallResult(CallResultBase* handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    CancelCallResultLocked(handler);
}

void CallbackDispatcher::CancelCallResultLocked(CallResultBase* handler) {
    auto it = std::find_if(m_callResults.begin(), m_callResults.end(),
                           [handler](const CallResultWait& w) { return w.handler == handler; });
    if (it == m_callResults.end()) {
        return;
    }
    m_callResults.erase(it);
    handler->m_dispatcher = nullptr;
    handler->m_handle = 0;
}

void CallbackDispatcher::QueueCallResult(CallHandle handle, int32_t callbackId, const void* payload, uint32_t size) {
    Pending pending;
    pending.id = callbackId;
    pending.handle = handle;
    if (payload != nullptr && size > 0) {
        pending.payload.resize(size);
        std::memcpy(pending.payload.data(), payload, size);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(pending));
}

uint32_t CallbackDispatcher::DeliverCallResult(const Pending& pending) {
    CallResultBase* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = std::find_if(m_callResults.begin(), m_callResults.end(),
                               [&](const CallResultWait& w) { return w.handle == pending.handle; });
        if (it == m_callResults.end()) {
            return 0;
        }
        handler = it->handler;
        m_callResults.erase(it);
        handler->m_dispatcher = nullptr;
        handler->m_handle = 0;
    }
    handler->Run(pending.payload.empty() ? nullptr : pending.payload.data(),
                 static_cast<uint32_t>(pending.payload.size()));
    return 1;
}

void CallbackDispatcher::Register(CallbackBase* handler, int32_t callbackId) {
    if (handler == nullptr) {
        return;
    }
    if (handler->m_dispatcher != nullptr && handler->m_dispatcher != this) {
        handler->m_dispatcher->Unregister(handler);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    UnregisterLocked(handler);
    m_registrations.push_back({handler, callbackId});
    handler->m_dispatcher = this;
    handler->m_id = callbackId;
}

void CallbackDispatcher::Unregister(CallbackBase* handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    UnregisterLocked(handler);
}

void CallbackDispatcher::UnregisterLocked(CallbackBase* handler) {
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [handler](const Registration& r) { return r.handler == handler; });
    if (it == m_registrations.end()) {
        return;
    }
    m_registrations.erase(it);
    handler->m_dispatcher = nullptr;
    handler->m_id = 0;
}

void CallbackDispatcher::Queue(int32_t callbackId, const void* payload, uint32_t size) {
    Pending pending;
    pending.id = callbackId;
    if (payload != nullptr && size > 0) {
        pending.payload.resize(size);
        std::memcpy(pending.payload.data(), payload, size);
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(pending));
}

uint32_t CallbackDispatcher::Run() {
    std::deque<Pending> batch;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running) {
            return 0;
        }
        m_running = true;
        batch.swap(m_pending);
    }
    uint32_t calls = 0;
    for (const Pending& pending : batch) {
        if (pending.handle != 0) {
            calls += DeliverCallResult(pending);
            continue;
        }
        std::vector<CallbackBase*> handlers;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (const Registration& r : m_registrations) {
                if (r.id == pending.id) {
                    handlers.push_back(r.handler);
                }
            }
        }
        for (CallbackBase* handler : handlers) {
            {
                // A handler unregistered by an earlier one in this pass is skipped.
                std::lock_guard<std::mutex> lock(m_mutex);
                bool stillRegistered =
                    std::any_of(m_registrations.begin(), m_registrations.end(),
                                [&](const Registration& r) { return r.handler == handler && r.id == pending.id; });
                if (!stillRegistered) {
                    continue;
                }
            }
            handler->Run(pending.payload.empty() ? nullptr : pending.payload.data(),
                         static_cast<uint32_t>(pending.payload.size()));
            ++calls;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    return calls;
}

void CallbackDispatcher::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.clear();
}

size_t CallbackDispatcher::PendingCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

} // namespace Platform::Steam
