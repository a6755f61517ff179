#include "platform/os/Sync.h"

#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Platform::Os {
namespace {

TEST(SemaphoreTest, ReleaseNeverPassesTheMaximum) {
    Semaphore semaphore(1, 3);
    EXPECT_EQ(1, semaphore.GetCount());
    int32_t previous = -1;
    EXPECT_TRUE(semaphore.Release(2, &previous));
    EXPECT_EQ(1, previous);
    EXPECT_EQ(3, semaphore.GetCount());
    // Refused releases leave the count as it was but still report it.
    EXPECT_FALSE(semaphore.Release(1, &previous));
    EXPECT_EQ(3, previous);
    EXPECT_EQ(3, semaphore.GetCount());
    EXPECT_FALSE(semaphore.Release(0));
    EXPECT_FALSE(semaphore.Release(-1));
    EXPECT_EQ(kWaitObject0, semaphore.Wait(0));
    EXPECT_FALSE(semaphore.Release(2));
    EXPECT_TRUE(semaphore.Release(1));
    EXPECT_EQ(3, semaphore.GetCount());
}

TEST(SemaphoreTest, WaitTakesOneOrTimesOut) {
    Semaphore semaphore(2, 2);
    EXPECT_EQ(kWaitObject0, semaphore.Wait(0));
    EXPECT_EQ(kWaitObject0, semaphore.Wait(kInfinite));
    EXPECT_EQ(0, semaphore.GetCount());
    EXPECT_EQ(kWaitTimeout, semaphore.Wait(0));
    EXPECT_EQ(kWaitTimeout, semaphore.Wait(2));
    EXPECT_EQ(0, semaphore.GetCount());
}

TEST(SemaphoreTest, ReleaseByNWakesNWaiters) {
    const int32_t workers = 4;
    Semaphore start(0, workers);
    Semaphore done(0, workers);
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
        threads.emplace_back([&] {
            EXPECT_EQ(kWaitObject0, start.Wait(kInfinite));
            EXPECT_TRUE(done.Release(1));
        });
    }
    EXPECT_TRUE(start.Release(workers));
    for (int i = 0; i < workers; ++i) {
        EXPECT_EQ(kWaitObject0, done.Wait(kInfinite));
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(0, start.GetCount());
    EXPECT_EQ(0, done.GetCount());
}

TEST(SemaphoreTest, HandOversBetweenThreadsLoseNoWakeUp) {
    // A ping-pong of many single hand-overs: a lost wake-up would hang a waiter (infinite wait).
    Semaphore ping(0, 1);
    Semaphore pong(0, 1);
    constexpr int kRounds = 20000;
    std::thread partner([&] {
        for (int i = 0; i < kRounds; ++i) {
            ASSERT_EQ(kWaitObject0, ping.Wait(kInfinite));
            ASSERT_TRUE(pong.Release(1));
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(ping.Release(1));
        ASSERT_EQ(kWaitObject0, pong.Wait(kInfinite));
    }
    partner.join();
    EXPECT_EQ(0, ping.GetCount());
    EXPECT_EQ(0, pong.GetCount());
}

TEST(SrwLockTest, TryAcquireFailsWhileAnotherThreadHoldsIt) {
    SrwLock lock;
    lock.AcquireExclusive();
    bool tookIt = true;
    std::thread other([&] { tookIt = lock.TryAcquireExclusive(); });
    other.join();
    EXPECT_FALSE(tookIt);
    lock.ReleaseExclusive();
    std::thread again([&] {
        tookIt = lock.TryAcquireExclusive();
        if (tookIt) {
            lock.ReleaseExclusive();
        }
    });
    again.join();
    EXPECT_TRUE(tookIt);
}

TEST(ConditionVariableTest, SleepTimesOutAndHoldsTheLockAgain) {
    SrwLock lock;
    ConditionVariable condition;
    lock.AcquireExclusive();
    EXPECT_FALSE(condition.Sleep(lock, 1));
    bool otherTookIt = true;
    std::thread other([&] { otherTookIt = lock.TryAcquireExclusive(); });
    other.join();
    EXPECT_FALSE(otherTookIt);
    lock.ReleaseExclusive();
}

TEST(ConditionVariableTest, WakeEndsTheSleep) {
    SrwLock lock;
    ConditionVariable condition;
    bool ready = false;
    bool sawReady = false;
    std::thread sleeper([&] {
        lock.AcquireExclusive();
        while (!ready) {
            condition.Sleep(lock, kInfinite);
        }
        sawReady = ready;
        lock.ReleaseExclusive();
    });
    lock.AcquireExclusive();
    ready = true;
    condition.Wake();
    lock.ReleaseExclusive();
    sleeper.join();
    EXPECT_TRUE(sawReady);
}

TEST(ConditionVariableTest, WakeAllEndsEverySleep) {
    SrwLock lock;
    ConditionVariable condition;
    int generation = 0;
    int asleep = 0;
    std::vector<std::thread> sleepers;
    for (int i = 0; i < 3; ++i) {
        sleepers.emplace_back([&] {
            lock.AcquireExclusive();
            ++asleep;
            while (generation == 0) {
                condition.Sleep(lock, kInfinite);
            }
            lock.ReleaseExclusive();
        });
    }
    for (;;) {
        lock.AcquireExclusive();
        const bool all = asleep == 3;
        if (all) {
            generation = 1;
            condition.WakeAll();
        }
        lock.ReleaseExclusive();
        if (all) {
            break;
        }
        YieldThread();
    }
    for (std::thread& sleeper : sleepers) {
        sleeper.join();
    }
    EXPECT_EQ(1, generation);
}

TEST(InterlockedTest, ReturnValuesMatchTheWindowsCalls) {
    volatile int32_t word = 5;
    EXPECT_EQ(6, InterlockedIncrement(&word));
    EXPECT_EQ(5, InterlockedDecrement(&word));
    EXPECT_EQ(5, InterlockedExchangeAdd(&word, 10));
    EXPECT_EQ(15, word);
    EXPECT_EQ(15, InterlockedExchange(&word, -1));
    EXPECT_EQ(-1, word);
    EXPECT_EQ(-1, InterlockedCompareExchange(&word, 7, 3)); // no match: unchanged
    EXPECT_EQ(-1, word);
    EXPECT_EQ(-1, InterlockedCompareExchange(&word, 7, -1));
    EXPECT_EQ(7, word);
    word = INT32_MAX;
    EXPECT_EQ(INT32_MIN, InterlockedIncrement(&word)); // wraps

    volatile int64_t wide = 1ll << 40;
    EXPECT_EQ(1ll << 40, InterlockedExchangeAdd64(&wide, 1));
    EXPECT_EQ((1ll << 40) + 1, InterlockedExchange64(&wide, -5));
    EXPECT_EQ(-5, InterlockedCompareExchange64(&wide, 9, 0));
    EXPECT_EQ(-5, wide);
    EXPECT_EQ(-5, InterlockedCompareExchange64(&wide, 9, -5));
    EXPECT_EQ(9, wide);
    MemoryBarrier();
}

TEST(InterlockedTest, ConcurrentUpdatesLoseNothing) {
    volatile int32_t counter = 0;
    volatile int64_t sum = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                InterlockedIncrement(&counter);
                InterlockedExchangeAdd64(&sum, 3);
                int32_t seen = 0;
                do {
                    seen = InterlockedCompareExchange(&counter, 0, 0); // an atomic read
                } while (InterlockedCompareExchange(&counter, seen + 1, seen) != seen);
                InterlockedDecrement(&counter);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(80000, counter);
    EXPECT_EQ(240000, sum);
}

} // namespace
} // namespace Platform::Os
