#include "engine/core/JobQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

// The queue never looks at its entries, so stand-in addresses serve as jobs.
constexpr int kSlots = 50000;
char g_slots[kSlots];

Job* FakeJob(int index) {
    return reinterpret_cast<Job*>(&g_slots[index]);
}

int IndexOf(Job* job) {
    return static_cast<int>(reinterpret_cast<char*>(job) - g_slots);
}

TEST(JobQueue, StartsEmptyWithoutARing) {
    JobQueue queue;
    EXPECT_EQ(queue.GetCapacity(), 0);
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.TrySteal(), nullptr);
}

TEST(JobQueue, KeepsOrderAcrossGrowth) {
    JobQueue queue;
    const int expectedCapacity[] = {2, 4, 4, 8, 8};
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(queue.Push(FakeJob(i)));
        EXPECT_EQ(queue.GetCapacity(), expectedCapacity[i - 1]) << "after push " << i;
    }
    EXPECT_EQ(IndexOf(queue.TrySteal()), 1);
    EXPECT_EQ(IndexOf(queue.TrySteal()), 2);
    EXPECT_EQ(IndexOf(queue.TrySteal()), 3);
    EXPECT_EQ(IndexOf(queue.Pop()), 5);
    EXPECT_EQ(IndexOf(queue.Pop()), 4);
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.TrySteal(), nullptr);
}

TEST(JobQueue, KeepsOrderWhenGrowingAfterSteals) {
    JobQueue queue;
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(queue.Push(FakeJob(i)));
    }
    EXPECT_EQ(IndexOf(queue.TrySteal()), 1);
    EXPECT_EQ(IndexOf(queue.TrySteal()), 2);
    // The ring wraps before it grows again: entries stay oldest-first for thieves.
    for (int i = 4; i <= 12; ++i) {
        ASSERT_TRUE(queue.Push(FakeJob(i)));
    }
    EXPECT_EQ(queue.GetCapacity(), 16);
    for (int i = 3; i <= 6; ++i) {
        EXPECT_EQ(IndexOf(queue.TrySteal()), i);
    }
    for (int i = 12; i >= 7; --i) {
        EXPECT_EQ(IndexOf(queue.Pop()), i);
    }
    EXPECT_EQ(queue.Pop(), nullptr);
}

TEST(JobQueue, TheLastEntryGoesToExactlyOneSide) {
    JobQueue queue;
    ASSERT_TRUE(queue.Push(FakeJob(1)));
    EXPECT_EQ(IndexOf(queue.TrySteal()), 1);
    EXPECT_EQ(queue.Pop(), nullptr);

    ASSERT_TRUE(queue.Push(FakeJob(2)));
    EXPECT_EQ(IndexOf(queue.Pop()), 2);
    EXPECT_EQ(queue.TrySteal(), nullptr);

    // The queue is usable again after both kinds of emptying.
    ASSERT_TRUE(queue.Push(FakeJob(3)));
    ASSERT_TRUE(queue.Push(FakeJob(4)));
    EXPECT_EQ(IndexOf(queue.Pop()), 4);
    EXPECT_EQ(IndexOf(queue.TrySteal()), 3);
}

TEST(JobQueue, EveryEntryIsTakenOnceUnderConcurrentStealing) {
    JobQueue queue;
    constexpr int kThieves = 3;
    std::atomic<bool> done{false};
    std::vector<std::vector<int>> stolen(kThieves);
    std::vector<std::thread> thieves;
    for (int t = 0; t < kThieves; ++t) {
        thieves.emplace_back([&, t] {
            while (!done.load(std::memory_order_acquire)) {
                if (Job* job = queue.TrySteal()) {
                    stolen[t].push_back(IndexOf(job));
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }

    std::vector<int> popped;
    int next = 0;
    int round = 0;
    while (next < kSlots) {
        const int pushes = 1 + round % 7;
        for (int i = 0; i < pushes && next < kSlots; ++i) {
            ASSERT_TRUE(queue.Push(FakeJob(next++)));
        }
        const int pops = round % 3;
        for (int i = 0; i < pops; ++i) {
            if (Job* job = queue.Pop()) {
                popped.push_back(IndexOf(job));
            }
        }
        ++round;
    }
    while (Job* job = queue.Pop()) {
        popped.push_back(IndexOf(job));
    }
    done.store(true, std::memory_order_release);
    for (std::thread& thief : thieves) {
        thief.join();
    }

    std::vector<int> taken(kSlots, 0);
    for (int index : popped) {
        ++taken[index];
    }
    for (const std::vector<int>& list : stolen) {
        for (int index : list) {
            ++taken[index];
        }
        // Thieves take oldest first.
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_LT(list[i - 1], list[i]);
        }
    }
    for (int i = 0; i < kSlots; ++i) {
        ASSERT_EQ(taken[i], 1) << "entry " << i;
    }
}

} // namespace
} // namespace Vantor
