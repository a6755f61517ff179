#pragma once
// The engine log: named channels, each with a list of sinks and a store of its recent messages.
// Channels are created on first use and live until the registry is destroyed at process exit.

#include "engine/core/Heap.h"
#include "engine/core/LogMessageQueue.h"
#include "engine/core/RecursiveLock.h"

#include <cstdarg>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantor {

class LogChannel;

// Receives every text printed to the channels it is attached to. Write may be called from any
// thread; implementations guard their own state.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogChannel& channel, const char* text) = 0;
};

// The sink attached to every new channel: pushes the text into the channel's message queue.
class DefaultLogSink final : public LogSink {
public:
    void Write(LogChannel& channel, const char* text) override;
};

// One named channel: its sinks (not owned, called in list order) and its message queue. The
// sink list and the queue are guarded by the channel's lock (the queue's lock).
class LogChannel : public HeapObject {
public:
    LogChannel() = default;
    LogChannel(const LogChannel&) = delete;
    LogChannel& operator=(const LogChannel&) = delete;

    // Appends a sink; the sink must outlive the channel. Thread-safe.
    void AddSink(LogSink* sink);
    // A copy of the sink list, in call order. Thread-safe.
    std::vector<LogSink*> Sinks() const;

    LogMessageQueue& Queue() { return m_queue; }
    const LogMessageQueue& Queue() const { return m_queue; }
    RecursiveLock& Lock() const { return m_queue.Lock(); }

private:
    std::vector<LogSink*> m_sinks;
    LogMessageQueue m_queue;
};

// The channels by name (byte-wise order) under a re-entrant lock, and the default sink. One
// process-wide instance exists from static initialisation until process exit (GetInstance);
// further instances can be made for tests and are not published.
class LogChannelRegistry {
public:
    LogChannelRegistry();
    virtual ~LogChannelRegistry();
    LogChannelRegistry(const LogChannelRegistry&) = delete;
    LogChannelRegistry& operator=(const LogChannelRegistry&) = delete;

    // The channel of that name, or null. Thread-safe.
    LogChannel* Find(std::string_view name) const;
    // The channel of that name, created (with the default sink attached) when absent; null when
    // the channel cannot be allocated. Thread-safe.
    LogChannel* GetOrCreate(std::string_view name);
    size_t Count() const;

    // Hands a finished text to every sink of the named channel, creating the channel on first
    // use; nothing happens when the channel cannot be created. The sinks run without the
    // registry's lock held, so a sink may print again.
    void Dispatch(const char* name, const char* text);

    // Empties the message queue of every channel, each under its channel's lock.
    void ClearAllHistories();

    LogSink& DefaultSink() { return m_defaultSink; }

    // The process-wide registry and its default sink; null before static construction and after
    // destruction at exit.
    static LogChannelRegistry* GetInstance();
    static LogSink* GetDefaultSink();

private:
    struct ProcessWide {};
    explicit LogChannelRegistry(ProcessWide);
    friend struct LogRegistryStorage;

    mutable RecursiveLock m_lock;
    std::map<std::string, std::unique_ptr<LogChannel>, std::less<>> m_channels;
    DefaultLogSink m_defaultSink;
    bool m_published = false;
};

// Size of the print buffer; the formatted text is cut to kLogMaxLength characters.
constexpr size_t kLogBufferSize = 1024;
constexpr size_t kLogMaxLength = 1022;

// Formats the message (printf rules; the format must be the caller's own literal, never a text
// from data) and hands it to every sink of the channel, creating the channel on first use.
// Channel names are compared byte by byte: names that differ only in case are two channels.
// Thread-safe; does nothing before the registry exists or after it is destroyed.
void LogPrint(const char* channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LogPrintV(const char* channel, const char* format, va_list arguments) __attribute__((format(printf, 2, 0)));

} // namespace Vantor
