#include "engine/core/StartThreadAndWait.h"

#include "platform/os/Sync.h"

namespace Vantor {

namespace {

struct ThreadJobStart {
    ThreadJob job = nullptr;
    void* argument = nullptr;
    Platform::Os::SrwLock lock;
    Platform::Os::ConditionVariable taken;
    bool hasTaken = false;
};

unsigned RunHandedOverJob(void* record) {
    auto* start = static_cast<ThreadJobStart*>(record);
    start->lock.AcquireExclusive();
    const ThreadJob job = start->job;
    void* argument = start->argument;
    start->hasTaken = true;
    start->taken.WakeAll();
    start->lock.ReleaseExclusive();
    // The start record may be gone from here on.
    return job(argument);
}

} // namespace

int32_t StartThreadAndWait(const ThreadDescription& description, ThreadJob job, void* argument,
                           Platform::Os::ThreadHandle** outHandle) {
    ThreadJobStart start;
    start.job = job;
    start.argument = argument;
    const int32_t result = Thread::Start(description, &RunHandedOverJob, &start, outHandle);
    if (result != Thread::kStarted) {
        return result;
    }
    start.lock.AcquireExclusive();
    while (!start.hasTaken) {
        start.taken.Sleep(start.lock, Platform::Os::kInfinite);
    }
    start.lock.ReleaseExclusive();
    return result;
}

} // namespace Vantor
