#pragma once
// Threads of the operating system: created suspended, named, with priority and affinity.
// Backed by POSIX threads with a start gate; every thread is kept in a registry that the harness
// face (OsHarness.h) can read.

#include <cstdint>

namespace Platform::Os {

struct ThreadHandle;

// The thread-entry form of the runtime library: one pointer argument, unsigned result.
using ThreadEntry = unsigned (*)(void* argument);

// Operating-system priorities a thread can take (the values of the Windows scale).
enum class ThreadPriority : int {
    Lowest = -2,
    BelowNormal = -1,
    Normal = 0,
    AboveNormal = 1,
    Highest = 2,
};

constexpr uint32_t kWaitObject0 = 0;      // the object was signalled
constexpr uint32_t kWaitTimeout = 258;    // the time-out passed first
constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;  // the wait could not be made (no thread given)
constexpr uint32_t kInfinite = 0xFFFFFFFFu;
constexpr uint32_t kStillActive = 259;    // exit code of a thread that has not ended

// Creates a thread that does not run until ResumeThread. The stack size is the requested reserve
// in bytes (recorded as given; the backing stack is never smaller than the system minimum).
// Returns null when the thread cannot be created; *threadId (if given) receives the new id.
ThreadHandle* CreateThreadSuspended(uint32_t stackSize, ThreadEntry entry, void* argument, uint32_t* threadId);

// Names a thread for debuggers. The registry keeps the full name; the system cuts it to 15 bytes.
void SetThreadName(ThreadHandle* thread, const char* name);

bool SetThreadPriority(ThreadHandle* thread, ThreadPriority priority);

// Sets the processors a thread may run on. Returns the previous mask, 0 on failure.
uint64_t SetThreadAffinityMask(ThreadHandle* thread, uint64_t mask);

// Lets a suspended thread run. Returns false when the thread was not suspended.
bool ResumeThread(ThreadHandle* thread);

// Waits until the thread has ended: kWaitObject0, kWaitTimeout when timeoutMs passed first, or
// kWaitFailed for a null handle.
uint32_t WaitForThread(ThreadHandle* thread, uint32_t timeoutMs);

// The exit code of an ended thread, kStillActive while it runs.
bool GetExitCodeThread(ThreadHandle* thread, uint32_t* exitCode);

// Releases the handle. A thread that still runs goes on running (it is detached).
void CloseThread(ThreadHandle* thread);

// Ends the calling thread with the exit code (the runtime library's end-thread call).
[[noreturn]] void ExitThread(uint32_t exitCode);

uint32_t GetCurrentThreadId();
uint32_t GetThreadId(ThreadHandle* thread);

// The processors this process may use, and those the system has. False when they cannot be read.
bool GetProcessAffinityMask(uint64_t* processMask, uint64_t* systemMask);

// Gives the rest of the time slice to another thread.
void YieldThread();

} // namespace Platform::Os
