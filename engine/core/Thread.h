#pragma once
// Starting the program's own threads: created suspended, named, given their priority and processor
// affinity, and only then let run. A thread body is a Runnable that the standard entry routine
// runs, deletes and ends the thread with.

#include "engine/core/Heap.h"

#include "platform/os/Thread.h"

#include <cstdint>

namespace Vantor {

// What a starter asks of a new thread. Read only during Thread::Start; nothing of it is kept.
struct ThreadDescription {
    const char* name = nullptr; // shown by debuggers; must stay valid during the call
    uint32_t stackSize = 0;     // requested reserve in bytes; at least 4,096, rounded up to a multiple of 4,096
    int32_t priorityIndex = 2;  // ThreadPriorityIndex value, 0..4
    uint64_t affinityMask = 0;  // processors the thread may use; 0 = no restriction
};

// Indices of the priority table; the configuration names them in this order.
enum class ThreadPriorityIndex : int32_t {
    Highest = 0,
    AboveNormal = 1,
    Normal = 2,
    BelowNormal = 3,
    Lowest = 4,
};

// A thread body, made on the engine heap by the starter. It belongs to the new thread once
// Thread::Start has succeeded: Thread::Entry runs it and deletes it. When Thread::Start fails the
// starter still owns it and must delete it.
class Runnable : public HeapObject {
public:
    virtual ~Runnable() = default;
    // The thread's work; the result becomes the thread's exit code.
    virtual uint32_t Run() = 0;
};

// A runnable that calls a plain function with a user-data pointer and an argument (both used, not
// owned) and returns what the function returns.
class CallbackRunnable : public Runnable {
public:
    using Callback = uint32_t (*)(void* userData, void* argument);

    CallbackRunnable(Callback callback, void* userData, void* argument)
        : m_callback(callback), m_userData(userData), m_argument(argument) {}
    uint32_t Run() override { return m_callback(m_userData, m_argument); }

private:
    Callback m_callback;
    void* m_userData;
    void* m_argument;
};

namespace Thread {

constexpr int32_t kStarted = 0;
constexpr int32_t kCreateFailed = -1; // the operating system could not create the thread
constexpr int32_t kBadPriority = -3;  // priority index outside 0..4; nothing was created

constexpr uint32_t kStackGranularity = 4096;

// The stack reserve a request turns into: at least 4,096 bytes, rounded up to a multiple of 4,096
// (requests that would round past 32 bits give the largest 32-bit multiple).
uint32_t RoundStackSize(uint32_t requested);

// Creates a thread suspended, names it, sets its priority and affinity and lets it run the entry
// routine with the argument. Returns kStarted, kBadPriority (outHandle not written) or
// kCreateFailed (outHandle set to null). On success the caller keeps the handle: it waits for the
// thread, reads its exit code and closes the handle. The argument is not owned by this call: when
// it fails, whatever the caller made for the thread is still the caller's to free.
// Affinity: the process mask, ANDed with the description's mask when that is non-zero, is set when
// the result is non-zero; a mask outside the process mask, or an unreadable process mask, leaves
// the thread's affinity as the system gives it.
int32_t Start(const ThreadDescription& description, Platform::Os::ThreadEntry entry, void* argument,
              Platform::Os::ThreadHandle** outHandle);

// The standard entry routine: the argument is a Runnable. Runs it, deletes it, and ends the thread
// with the value Run returned.
unsigned Entry(void* runnable);

} // namespace Thread

} // namespace Vantor
