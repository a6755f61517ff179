#include "engine/core/Log.h"

#include "engine/core/InstanceSlot.h"

#include <cstdio>

namespace Vantor {

namespace {

LogSink* g_defaultSink = nullptr;

} // namespace

// ---- sinks and channels -----------------------------------------------------------------------

void DefaultLogSink::Write(LogChannel& channel, const char* text) {
    channel.Queue().Push(text);
}

void LogChannel::AddSink(LogSink* sink) {
    if (sink == nullptr) {
        return;
    }
    Lock().Acquire();
    RecursiveLock::ReleaseGuard guard(Lock());
    m_sinks.push_back(sink);
}

std::vector<LogSink*> LogChannel::Sinks() const {
    Lock().Acquire();
    RecursiveLock::ReleaseGuard guard(Lock());
    return m_sinks;
}

// ---- registry ---------------------------------------------------------------------------------

LogChannelRegistry::LogChannelRegistry() = default;

LogChannelRegistry::LogChannelRegistry(ProcessWide) : m_published(true) {
    InstanceSlot<LogChannelRegistry>::SetInstance(this);
    g_defaultSink = &m_defaultSink;
}

LogChannelRegistry::~LogChannelRegistry() {
    if (m_published) {
        InstanceSlot<LogChannelRegistry>::ClearInstance(this);
        g_defaultSink = nullptr;
    }
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    m_channels.clear();
}

LogChannel* LogChannelRegistry::Find(std::string_view name) const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    const auto found = m_channels.find(name);
    return found != m_channels.end() ? found->second.get() : nullptr;
}

LogChannel* LogChannelRegistry::GetOrCreate(std::string_view name) {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    const auto found = m_channels.find(name);
    if (found != m_channels.end()) {
        return found->second.get();
    }
    std::unique_ptr<LogChannel> channel(new LogChannel);
    if (channel == nullptr) {
        return nullptr;
    }
    LogChannel* result = channel.get();
    m_channels.emplace(std::string(name), std::move(channel));
    result->AddSink(&m_defaultSink);
    return result;
}

size_t LogChannelRegistry::Count() const {
    m_lock.Acquire();
    RecursiveLock::ReleaseGuard guard(m_lock);
    return m_channels.size();
}

void LogChannelRegistry::Dispatch(const char* name, const char* text) {
    if (name == nullptr || text == nullptr) {
        return;
    }
    LogChannel* channel = Find(name);
    if (channel == nullptr) {
        channel = GetOrCreate(name);
        if (channel == nullptr) {
            return;
        }
    }
    // Channels live as long as the registry, so the pointer stays valid without the lock.
    for (LogSink* sink : channel->Sinks()) {
        sink->Write(*channel, text);
    }
}

void LogChannelRegistry::ClearAllHistories() {
    // Collected first so that no channel lock is taken while the registry lock is held.
    std::vector<LogChannel*> channels;
    {
        m_lock.Acquire();
        RecursiveLock::ReleaseGuard guard(m_lock);
        channels.reserve(m_channels.size());
        for (const auto& entry : m_channels) {
            channels.push_back(entry.second.get());
        }
    }
    for (LogChannel* channel : channels) {
        channel->Lock().Acquire();
        RecursiveLock::ReleaseGuard guard(channel->Lock());
        channel->Queue().Clear();
    }
}

LogChannelRegistry* LogChannelRegistry::GetInstance() {
    return InstanceSlot<LogChannelRegistry>::GetInstance();
}

LogSink* LogChannelRegistry::GetDefaultSink() {
    return g_defaultSink;
}

// The process-wide registry, built by static construction and destroyed at exit.
struct LogRegistryStorage {
    LogChannelRegistry registry{LogChannelRegistry::ProcessWide{}};
};

namespace {
LogRegistryStorage g_registryStorage;
} // namespace

// ---- print ------------------------------------------------------------------------------------

void LogPrintV(const char* channel, const char* format, va_list arguments) {
    LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
    if (registry == nullptr || channel == nullptr || format == nullptr) {
        return;
    }
    char buffer[kLogBufferSize];
    // At most kLogMaxLength characters and the terminator.
    if (std::vsnprintf(buffer, kLogMaxLength + 1, format, arguments) < 0) {
        buffer[0] = '\0';
    }
    registry->Dispatch(channel, buffer);
}

void LogPrint(const char* channel, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    LogPrintV(channel, format, arguments);
    va_end(arguments);
}

} // namespace Vantor
