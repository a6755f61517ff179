#include "engine/core/LogMessageQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

TEST(LogMessageQueueTest, StartsEmptyWithLimit80) {
    LogMessageQueue queue;
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.Limit(), 80u);
    EXPECT_TRUE(queue.Messages().empty());
}

TEST(LogMessageQueueTest, PushingPastTheLimitDropsTheOldest) {
    LogMessageQueue queue;
    for (int i = 1; i <= 81; ++i) {
        queue.Push("message " + std::to_string(i));
    }
    const std::vector<std::string> messages = queue.Messages();
    ASSERT_EQ(messages.size(), 80u);
    EXPECT_EQ(messages.front(), "message 2");
    EXPECT_EQ(messages.back(), "message 81");
    for (size_t i = 0; i < messages.size(); ++i) {
        EXPECT_EQ(messages[i], "message " + std::to_string(i + 2));
    }
}

TEST(LogMessageQueueTest, PushCopiesTheText) {
    LogMessageQueue queue;
    std::string text = "original";
    queue.Push(text);
    text[0] = 'X';
    queue.Push(std::string_view("with\0nul", 8));
    const std::vector<std::string> messages = queue.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "original");
    EXPECT_EQ(messages[1], std::string("with\0nul", 8));
}

TEST(LogMessageQueueTest, ClearEmptiesAndKeepsTheLimit) {
    LogMessageQueue queue;
    for (int i = 0; i < 10; ++i) {
        queue.Push("x");
    }
    queue.Lock().Acquire(); // callers may hold the channel's lock around Clear
    queue.Clear();
    queue.Lock().Release();
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_EQ(queue.Limit(), 80u);

    for (int i = 0; i < 85; ++i) {
        queue.Push(std::to_string(i));
    }
    EXPECT_EQ(queue.Count(), 80u);
    EXPECT_EQ(queue.Messages().front(), "5");
}

TEST(LogMessageQueueTest, ConcurrentPushesKeepTheLastEntriesOfEveryThread) {
    LogMessageQueue queue;
    constexpr int kThreads = 4;
    constexpr int kPushes = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < kPushes; ++i) {
                queue.Push(std::to_string(t) + ":" + std::to_string(i));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const std::vector<std::string> messages = queue.Messages();
    ASSERT_EQ(messages.size(), 80u);
    // Within one thread's entries, order is kept.
    std::vector<int> last(kThreads, -1);
    for (const std::string& message : messages) {
        const size_t colon = message.find(':');
        ASSERT_NE(colon, std::string::npos);
        const int thread = std::stoi(message.substr(0, colon));
        const int index = std::stoi(message.substr(colon + 1));
        EXPECT_GT(index, last[thread]);
        last[thread] = index;
    }
    EXPECT_EQ(queue.Lock().Owner(), RecursiveLock::kNoOwner);
}

} // namespace
} // namespace Vantor
