#include "engine/core/RecursiveLock.h"

#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

int32_t SelfId() {
    return static_cast<int32_t>(Platform::Os::GetCurrentThreadId());
}

bool TryFromOtherThread(RecursiveLock& lock) {
    bool taken = false;
    std::thread other([&] {
        taken = lock.TryAcquire();
        if (taken) {
            lock.Release();
        }
    });
    other.join();
    return taken;
}

TEST(RecursiveLock, StartsFree) {
    RecursiveLock lock;
    EXPECT_EQ(lock.Owner(), -1);
    EXPECT_EQ(lock.Depth(), 0);
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
}

TEST(RecursiveLock, NestsForItsOwnerAndFreesAfterTheLastRelease) {
    RecursiveLock lock;
    lock.Acquire();
    lock.Acquire();
    EXPECT_TRUE(lock.TryAcquire());
    EXPECT_EQ(lock.Owner(), SelfId());
    EXPECT_EQ(lock.Depth(), 3);
    EXPECT_FALSE(TryFromOtherThread(lock));

    lock.Release();
    lock.Release();
    EXPECT_EQ(lock.Owner(), SelfId());
    EXPECT_EQ(lock.Depth(), 1);
    EXPECT_FALSE(TryFromOtherThread(lock));

    lock.Release();
    EXPECT_EQ(lock.Owner(), -1);
    EXPECT_EQ(lock.Depth(), 0);
    EXPECT_TRUE(TryFromOtherThread(lock));
}

TEST(RecursiveLock, TryAcquireTakesAFreeLock) {
    RecursiveLock lock;
    ASSERT_TRUE(lock.TryAcquire());
    EXPECT_EQ(lock.Owner(), SelfId());
    EXPECT_EQ(lock.Depth(), 1);
    lock.Release();
    EXPECT_EQ(lock.Owner(), -1);
}

TEST(RecursiveLock, ReleaseGuardReleasesOnScopeExitAndOnException) {
    RecursiveLock lock;
    {
        lock.Acquire();
        RecursiveLock::ReleaseGuard guard(lock);
        EXPECT_TRUE(guard.IsArmed());
        EXPECT_EQ(lock.Depth(), 1);
    }
    EXPECT_EQ(lock.Depth(), 0);
    EXPECT_EQ(lock.Owner(), -1);

    EXPECT_THROW(
        {
            lock.Acquire();
            RecursiveLock::ReleaseGuard guard(lock);
            throw std::runtime_error("leave");
        },
        std::runtime_error);
    EXPECT_EQ(lock.Depth(), 0);
    EXPECT_TRUE(TryFromOtherThread(lock));
}

TEST(RecursiveLock, DisarmedGuardLeavesTheLockHeld) {
    RecursiveLock lock;
    {
        lock.Acquire();
        RecursiveLock::ReleaseGuard guard(lock);
        guard.Disarm();
    }
    EXPECT_EQ(lock.Depth(), 1);
    EXPECT_EQ(lock.Owner(), SelfId());
    lock.Release();
    EXPECT_EQ(lock.Owner(), -1);
}

TEST(RecursiveLock, ExcludesOtherThreads) {
    RecursiveLock lock;
    int64_t counter = 0; // guarded by lock only
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                lock.Acquire();
                RecursiveLock::ReleaseGuard outer(lock);
                lock.Acquire();
                RecursiveLock::ReleaseGuard inner(lock);
                counter += 1;
                if (lock.TryAcquire()) {
                    counter += 1;
                    lock.Release();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, int64_t{2} * kThreads * kRounds);
    EXPECT_EQ(lock.Depth(), 0);
    EXPECT_EQ(lock.Owner(), -1);
}

} // namespace
} // namespace Vantor
