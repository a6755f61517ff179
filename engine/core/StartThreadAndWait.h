#pragma once
// Starting a thread for one job and waiting only until the thread has taken the job: the job function
// and its argument are handed over through a record on the starter's stack, guarded by a lock and a
// condition variable, so the starter never waits for the job itself.

#include "engine/core/Thread.h"

#include <cstdint>

namespace Vantor {

using ThreadJob = uint32_t (*)(void* argument);

// Starts a thread (Thread::Start) that runs job(argument) and returns what the job returns. Waits until
// the new thread has taken the job. Returns what Thread::Start returned: on Thread::kStarted the handle
// is in *outHandle and the caller joins it; otherwise the job never runs.
int32_t StartThreadAndWait(const ThreadDescription& description, ThreadJob job, void* argument,
                           Platform::Os::ThreadHandle** outHandle);

} // namespace Vantor
