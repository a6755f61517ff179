#include "engine/core/Thread.h"

namespace Vantor::Thread {

namespace {

// Priority index -> operating-system priority.
constexpr Platform::Os::ThreadPriority kPriorityTable[] = {
    Platform::Os::ThreadPriority::Highest, Platform::Os::ThreadPriority::AboveNormal,
    Platform::Os::ThreadPriority::Normal,  Platform::Os::ThreadPriority::BelowNormal,
    Platform::Os::ThreadPriority::Lowest,
};
constexpr int32_t kPriorityCount = static_cast<int32_t>(sizeof(kPriorityTable) / sizeof(kPriorityTable[0]));

} // namespace

uint32_t RoundStackSize(uint32_t requested) {
    uint64_t size = requested < kStackGranularity ? kStackGranularity : requested;
    size = (size + kStackGranularity - 1) & ~static_cast<uint64_t>(kStackGranularity - 1);
    constexpr uint64_t kLargest = 0xFFFFFFFFull & ~static_cast<uint64_t>(kStackGranularity - 1);
    return static_cast<uint32_t>(size > kLargest ? kLargest : size);
}

int32_t Start(const ThreadDescription& description, Platform::Os::ThreadEntry entry, void* argument,
              Platform::Os::ThreadHandle** outHandle) {
    if (description.priorityIndex < 0 || description.priorityIndex >= kPriorityCount) {
        return kBadPriority;
    }

    uint32_t threadId = 0;
    Platform::Os::ThreadHandle* thread =
        Platform::Os::CreateThreadSuspended(RoundStackSize(description.stackSize), entry, argument, &threadId);
    *outHandle = thread;
    if (thread == nullptr) {
        return kCreateFailed;
    }

    if (description.name != nullptr) {
        Platform::Os::SetThreadName(thread, description.name);
    }
    Platform::Os::SetThreadPriority(thread, kPriorityTable[description.priorityIndex]);

    uint64_t processMask = 0;
    uint64_t systemMask = 0;
    if (Platform::Os::GetProcessAffinityMask(&processMask, &systemMask)) {
        uint64_t mask = processMask;
        if (description.affinityMask != 0) {
            mask &= description.affinityMask;
        }
        if (mask != 0) {
            Platform::Os::SetThreadAffinityMask(thread, mask);
        }
    }

    Platform::Os::ResumeThread(thread);
    return kStarted;
}

unsigned Entry(void* runnable) {
    Runnable* body = static_cast<Runnable*>(runnable);
    const uint32_t exitCode = body->Run();
    delete body;
    Platform::Os::ExitThread(exitCode);
}

} // namespace Vantor::Thread
