#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

namespace Vantor {
namespace {

// Records what it receives, tagged with its own name.
class RecordingSink : public LogSink {
public:
    RecordingSink(std::vector<std::string>* record, std::string tag) : m_record(record), m_tag(std::move(tag)) {}
    void Write(LogChannel& channel, const char* text) override {
        (void)channel;
        m_record->push_back(m_tag + ":" + text);
    }

private:
    std::vector<std::string>* m_record;
    std::string m_tag;
};

// A name no other test uses.
std::string UniqueChannel(const char* base) {
    static std::atomic<int> counter{0};
    return std::string("LogTest.") + base + "." + std::to_string(counter.fetch_add(1));
}

// ---- the registry on its own -------------------------------------------------------------------

TEST(LogChannelRegistryTest, GetOrCreateMakesOneChannelWithTheDefaultSink) {
    LogChannelRegistry registry;
    EXPECT_EQ(registry.Find("Ptcl Assert"), nullptr);
    LogChannel* channel = registry.GetOrCreate("Ptcl Assert");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(registry.GetOrCreate("Ptcl Assert"), channel);
    EXPECT_EQ(registry.Find("Ptcl Assert"), channel);
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_EQ(channel->Sinks(), std::vector<LogSink*>{&registry.DefaultSink()});
    EXPECT_EQ(channel->Queue().Limit(), 80u);
    EXPECT_EQ(registry.Find("ptcl assert"), nullptr); // names are exact
}

TEST(LogChannelRegistryTest, TwoDispatchesToANewNameCreateOneChannelAndReachItsQueue) {
    LogChannelRegistry registry;
    registry.Dispatch("Ptcl Assert", "first");
    registry.Dispatch("Ptcl Assert", "second");
    EXPECT_EQ(registry.Count(), 1u);
    LogChannel* channel = registry.Find("Ptcl Assert");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Queue().Messages(), (std::vector<std::string>{"first", "second"}));
}

TEST(LogChannelRegistryTest, SinksReceiveTheTextInListOrder) {
    LogChannelRegistry registry;
    std::vector<std::string> record;
    RecordingSink a(&record, "a");
    RecordingSink b(&record, "b");
    LogChannel* channel = registry.GetOrCreate("Ordered");
    ASSERT_NE(channel, nullptr);
    channel->AddSink(&a);
    channel->AddSink(&b);
    channel->AddSink(nullptr); // ignored
    registry.Dispatch("Ordered", "hello");
    EXPECT_EQ(record, (std::vector<std::string>{"a:hello", "b:hello"}));
    EXPECT_EQ(channel->Queue().Messages(), std::vector<std::string>{"hello"});
}

TEST(LogChannelRegistryTest, FailedChannelAllocationEndsTheDispatch) {
    LogChannelRegistry registry;
    HeapFaults::FailNextAllocations(1);
    EXPECT_EQ(registry.GetOrCreate("Lost"), nullptr);
    EXPECT_EQ(registry.Count(), 0u);

    HeapFaults::FailNextAllocations(1);
    registry.Dispatch("Lost", "dropped");
    EXPECT_EQ(registry.Find("Lost"), nullptr);
    HeapFaults::FailNextAllocations(0);

    registry.Dispatch("Lost", "kept");
    ASSERT_NE(registry.Find("Lost"), nullptr);
    EXPECT_EQ(registry.Find("Lost")->Queue().Messages(), std::vector<std::string>{"kept"});
}

TEST(LogChannelRegistryTest, ClearAllEmptiesEveryQueue) {
    LogChannelRegistry registry;
    registry.Dispatch("One", "a");
    registry.Dispatch("Two", "b");
    registry.Dispatch("Two", "c");
    registry.ClearAllHistories();
    EXPECT_EQ(registry.Count(), 2u);
    EXPECT_EQ(registry.Find("One")->Queue().Count(), 0u);
    EXPECT_EQ(registry.Find("Two")->Queue().Count(), 0u);
    EXPECT_EQ(registry.Find("Two")->Queue().Limit(), 80u);
}

// A sink that prints to another channel from inside a print.
class ForwardingSink : public LogSink {
public:
    explicit ForwardingSink(LogChannelRegistry* registry) : m_registry(registry) {}
    void Write(LogChannel& channel, const char* text) override {
        (void)channel;
        m_registry->Dispatch("Forwarded", text);
    }

private:
    LogChannelRegistry* m_registry;
};

TEST(LogChannelRegistryTest, ASinkMayPrintAgain) {
    LogChannelRegistry registry;
    ForwardingSink forward(&registry);
    registry.GetOrCreate("Source")->AddSink(&forward);
    registry.Dispatch("Source", "again");
    ASSERT_NE(registry.Find("Forwarded"), nullptr);
    EXPECT_EQ(registry.Find("Forwarded")->Queue().Messages(), std::vector<std::string>{"again"});
}

// ---- the process-wide registry and Print -------------------------------------------------------

TEST(LogPrintTest, TheProcessWideRegistryExists) {
    ASSERT_NE(LogChannelRegistry::GetInstance(), nullptr);
    EXPECT_EQ(LogChannelRegistry::GetDefaultSink(), &LogChannelRegistry::GetInstance()->DefaultSink());
}

TEST(LogPrintTest, FormatsWithArgumentsIntoTheChannel) {
    const std::string name = UniqueChannel("Format");
    LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
    const size_t before = registry->Count();
    LogPrint(name.c_str(), "card %d of %s: %.2f", 7, "deck", 1.5);
    LogPrint(name.c_str(), "%s", "second");
    EXPECT_EQ(registry->Count(), before + 1);
    LogChannel* channel = registry->Find(name);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Queue().Messages(), (std::vector<std::string>{"card 7 of deck: 1.50", "second"}));
}

TEST(LogPrintTest, NamesDifferingOnlyInCaseAreTwoChannels) {
    const std::string name = UniqueChannel("Case");
    std::string upper = name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
    const size_t before = registry->Count();
    LogPrint(name.c_str(), "%s", "lower");
    LogPrint(upper.c_str(), "%s", "upper");
    EXPECT_EQ(registry->Count(), before + 2);
    ASSERT_NE(registry->Find(name), nullptr);
    ASSERT_NE(registry->Find(upper), nullptr);
    EXPECT_EQ(registry->Find(name)->Queue().Messages(), std::vector<std::string>{"lower"});
    EXPECT_EQ(registry->Find(upper)->Queue().Messages(), std::vector<std::string>{"upper"});
}

TEST(LogPrintTest, MessageTextsAreNeverUsedAsFormats) {
    const std::string name = UniqueChannel("Literal");
    const char* fromData = "100% %s %n %x";
    LogPrint(name.c_str(), "%s", fromData);
    EXPECT_EQ(LogChannelRegistry::GetInstance()->Find(name)->Queue().Messages(),
              std::vector<std::string>{"100% %s %n %x"});
}

TEST(LogPrintTest, CutsTheTextTo1022Characters) {
    const std::string name = UniqueChannel("Long");
    struct Case {
        size_t length;
        size_t kept;
    };
    for (const Case& c : {Case{1021, 1021}, Case{1022, 1022}, Case{1023, 1022}, Case{5000, 1022}}) {
        const std::string text(c.length, 'x');
        LogPrint(name.c_str(), "%s", text.c_str());
        const std::vector<std::string> messages = LogChannelRegistry::GetInstance()->Find(name)->Queue().Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), std::string(c.kept, 'x')) << c.length;
    }
}

TEST(LogPrintTest, ConcurrentFirstPrintsCreateOneChannel) {
    const std::string name = UniqueChannel("Race");
    LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
    const size_t before = registry->Count();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&name, t] {
            for (int i = 0; i < 20; ++i) {
                LogPrint(name.c_str(), "thread %d line %d", t, i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(registry->Count(), before + 1);
    EXPECT_EQ(registry->Find(name)->Queue().Count(), 80u);
}

TEST(LogPrintTest, ClearAllEmptiesTheQueuesOfAllChannels) {
    const std::string first = UniqueChannel("ClearA");
    const std::string second = UniqueChannel("ClearB");
    LogPrint(first.c_str(), "%s", "a");
    LogPrint(second.c_str(), "%s", "b");
    Vantor::LogChannelRegistry::GetInstance()->ClearAllHistories();
    LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
    EXPECT_EQ(registry->Find(first)->Queue().Count(), 0u);
    EXPECT_EQ(registry->Find(second)->Queue().Count(), 0u);
    LogPrint(first.c_str(), "%s", "after");
    EXPECT_EQ(registry->Find(first)->Queue().Messages(), std::vector<std::string>{"after"});
}

} // namespace
} // namespace Vantor
