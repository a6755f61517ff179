#include "platform/steam/Steam.h"

#include "platform/os/OsHarness.h"
#include "platform/steam/SteamHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Steam {
namespace {

using ::testing::ElementsAre;

const char* const kVariables[] = {"VANTOR_STEAM_ACCOUNT", "VANTOR_STEAM_OFFLINE", "VANTOR_STEAM_LANGUAGE",
                                  "VANTOR_STEAM_FAIL_INIT", "VANTOR_STEAM_FAIL_CONTROLLER"};

class SteamTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            ::unsetenv(name);
        }
        Platform::Os::Harness::ClearErrorLines();
        Harness::Reset();
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            ::unsetenv(name);
        }
        Harness::Reset();
    }
};

// A handler that records what it receives, as the callers' handler objects do.
class RecordingHandler : public CallbackBase {
public:
    explicit RecordingHandler(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void Run(const void* payload, uint32_t size) override {
        std::string entry = m_name;
        if (size == sizeof(int32_t)) {
            int32_t value = 0;
            std::memcpy(&value, payload, sizeof(value));
            entry += ":" + std::to_string(value);
        }
        m_log->push_back(entry);
        if (onRun) {
            onRun();
        }
    }
    std::function<void()> onRun;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(SteamIdTest, IndividualIdCarriesTheAccountInItsLowBits) {
    EXPECT_EQ(MakeIndividualSteamId(1), 0x0110000100000001ull);
    EXPECT_EQ(MakeIndividualSteamId(0xFFFFFFFFu), 0x01100001FFFFFFFFull);
    EXPECT_EQ(AccountIdOf(MakeIndividualSteamId(76543)), 76543u);
    EXPECT_EQ(AccountTypeOf(MakeIndividualSteamId(5)), AccountType::kIndividual);
    EXPECT_EQ(UniverseOf(MakeIndividualSteamId(5)), Universe::kPublic);
    EXPECT_EQ(InstanceOf(MakeIndividualSteamId(5)), kDesktopInstance);
}

TEST(SteamIdTest, ValidityFollowsThePlatformRule) {
    struct Case {
        SteamId id;
        bool valid;
    };
    const Case cases[] = {
        {MakeIndividualSteamId(1), true},
        {MakeIndividualSteamId(0), false},
        {MakeSteamId(1, 5, AccountType::kIndividual, Universe::kPublic), false},
        {MakeSteamId(9, 0, AccountType::kClan, Universe::kPublic), true},
        {MakeSteamId(9, 1, AccountType::kClan, Universe::kPublic), false},
        {MakeSteamId(0, 0, AccountType::kGameServer, Universe::kPublic), false},
        {MakeSteamId(3, 7, AccountType::kGameServer, Universe::kPublic), true},
        {MakeSteamId(1, 1, 11, Universe::kPublic), false},
        {MakeSteamId(1, 1, AccountType::kIndividual, 0), false},
        {MakeSteamId(1, 1, AccountType::kIndividual, 5), false},
        {0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidSteamId(c.id), c.valid) << std::hex << c.id;
    }
}

TEST_F(SteamTest, DefaultsWithoutEnvironment) {
    ClientConfig config = ClientConfigFromEnvironment();
    EXPECT_EQ(config.accountId, 1u);
    EXPECT_TRUE(config.loggedOn);
    EXPECT_EQ(config.uiLanguage, "english");
    EXPECT_FALSE(config.initFails);
    EXPECT_FALSE(config.controllerInitFails);
}

TEST_F(SteamTest, EnvironmentConfiguresTheDefaultClient) {
    ::setenv("VANTOR_STEAM_ACCOUNT", "4000000000", 1);
    ::setenv("VANTOR_STEAM_OFFLINE", "1", 1);
    ::setenv("VANTOR_STEAM_LANGUAGE", "japanese", 1);
    ::setenv("VANTOR_STEAM_FAIL_CONTROLLER", "0", 1);
    Harness::Reset();
    ASSERT_TRUE(Init());
    ASSERT_NE(GetUser(), nullptr);
    EXPECT_EQ(GetUser()->GetSteamId(), MakeIndividualSteamId(4000000000u));
    EXPECT_FALSE(GetUser()->IsLoggedOn());
    EXPECT_EQ(GetUtils()->GetUiLanguage(), "japanese");
    EXPECT_TRUE(GetController()->Init()); // "0" leaves the switch off
}

TEST_F(SteamTest, AccountZeroIsKeptAndABadAccountFallsBackWithAReport) {
    ::setenv("VANTOR_STEAM_ACCOUNT", "0", 1);
    EXPECT_EQ(ClientConfigFromEnvironment().accountId, 0u);
    EXPECT_TRUE(Platform::Os::Harness::ErrorLines().empty());
    ::setenv("VANTOR_STEAM_ACCOUNT", "", 1);
    EXPECT_EQ(ClientConfigFromEnvironment().accountId, 1u); // empty: as if unset
    EXPECT_TRUE(Platform::Os::Harness::ErrorLines().empty());
    for (const char* bad : {"abc", "-1", "4294967296", "12 "}) {
        Platform::Os::Harness::ClearErrorLines();
        ::setenv("VANTOR_STEAM_ACCOUNT", bad, 1);
        EXPECT_EQ(ClientConfigFromEnvironment().accountId, 1u) << bad;
        EXPECT_EQ(Platform::Os::Harness::ErrorLines().size(), 1u) << bad;
    }
}

TEST_F(SteamTest, InitFailsByEnvironmentOrHarness) {
    ::setenv("VANTOR_STEAM_FAIL_INIT", "1", 1);
    Harness::Reset();
    EXPECT_FALSE(Init());
    EXPECT_FALSE(IsInitialized());
    EXPECT_EQ(GetUser(), nullptr);
    EXPECT_EQ(GetController(), nullptr);

    ::unsetenv("VANTOR_STEAM_FAIL_INIT");
    Harness::Reset();
    ClientConfig config = Harness::DefaultClient().Config();
    config.initFails = true;
    Harness::DefaultClient().Configure(config);
    EXPECT_FALSE(Init());
    config.initFails = false;
    Harness::DefaultClient().Configure(config);
    EXPECT_TRUE(Init());
    EXPECT_TRUE(Init()); // already started
    EXPECT_EQ(Harness::DefaultClient().Counters().initCalls, 3u);
}

TEST_F(SteamTest, ControllerInitFailsByEnvironmentOrHarness) {
    ::setenv("VANTOR_STEAM_FAIL_CONTROLLER", "1", 1);
    Harness::Reset();
    ASSERT_TRUE(Init());
    EXPECT_FALSE(GetController()->Init());
    EXPECT_FALSE(GetController()->IsInitialized());

    ::unsetenv("VANTOR_STEAM_FAIL_CONTROLLER");
    Harness::Reset();
    ASSERT_TRUE(Init());
    EXPECT_TRUE(GetController()->Init());
    EXPECT_TRUE(GetController()->Shutdown());
    ClientConfig config = Harness::DefaultClient().Config();
    config.controllerInitFails = true;
    Harness::DefaultClient().Configure(config);
    EXPECT_FALSE(GetController()->Init());
    ClientCounters counters = Harness::DefaultClient().Counters();
    EXPECT_EQ(counters.controllerInitCalls, 2u);
    EXPECT_EQ(counters.controllerShutdownCalls, 1u);
}

TEST_F(SteamTest, ShutdownEndsTheConnectionAndIsCounted) {
    ASSERT_TRUE(Init());
    ASSERT_TRUE(GetController()->Init());
    Shutdown();
    EXPECT_FALSE(IsInitialized());
    EXPECT_EQ(GetUser(), nullptr);
    Shutdown();
    ClientCounters counters = Harness::DefaultClient().Counters();
    EXPECT_EQ(counters.initCalls, 1u);
    EXPECT_EQ(counters.shutdownCalls, 2u);
    ASSERT_TRUE(Init());
    EXPECT_FALSE(GetController()->IsInitialized());
}

TEST_F(SteamTest, UserIdFollowsAConfigurationChangeAtOnce) {
    ASSERT_TRUE(Init());
    EXPECT_EQ(AccountIdOf(GetUser()->GetSteamId()), 1u);
    EXPECT_TRUE(GetUser()->IsLoggedOn());
    ClientConfig config = Harness::DefaultClient().Config();
    config.accountId = 0;
    config.loggedOn = false;
    Harness::DefaultClient().Configure(config);
    EXPECT_EQ(AccountIdOf(GetUser()->GetSteamId()), 0u);
    EXPECT_FALSE(GetUser()->IsLoggedOn());
}

TEST_F(SteamTest, CallbacksArriveOnlyThroughRunCallbacksInOrder) {
    std::vector<std::string> log;
    RecordingHandler first(&log, "a");
    RecordingHandler second(&log, "b");
    RegisterCallback(&first, 1202);
    RegisterCallback(&second, 505);
    ASSERT_TRUE(Init());
    Client& client = CurrentClient();
    client.QueueCallback(505, int32_t{1});
    client.QueueCallback(1202, int32_t{2});
    client.QueueCallback(999, int32_t{3}); // nobody listens
    client.QueueCallback(505, int32_t{4});
    EXPECT_TRUE(log.empty());
    RunCallbacks();
    EXPECT_THAT(log, ElementsAre("b:1", "a:2", "b:4"));
    RunCallbacks();
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(client.Counters().callbacksDelivered, 3u);
    EXPECT_EQ(client.Counters().runCallbacksCalls, 2u);
}

TEST_F(SteamTest, CallbacksWaitWhileNotStartedAndAreDroppedAtShutdown) {
    std::vector<std::string> log;
    RecordingHandler handler(&log, "h");
    RegisterCallback(&handler, 7);
    CurrentClient().QueueCallback(7, int32_t{1});
    RunCallbacks();
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(Init());
    RunCallbacks();
    EXPECT_THAT(log, ElementsAre("h:1"));
    CurrentClient().QueueCallback(7, int32_t{2});
    Shutdown();
    ASSERT_TRUE(Init());
    RunCallbacks();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SteamTest, EachClientDeliversOnlyItsOwnCallbacks) {
    ClientConfig otherConfig;
    otherConfig.accountId = 2;
    Client& other = Harness::AddClient(otherConfig);
    ASSERT_TRUE(Init());
    ASSERT_TRUE(other.Init());
    std::vector<std::string> log;
    RecordingHandler mine(&log, "mine");
    RecordingHandler theirs(&log, "theirs");
    RegisterCallback(&mine, 10);
    other.Callbacks().Register(&theirs, 10);
    other.QueueCallback(10, int32_t{5});
    RunCallbacks();
    EXPECT_TRUE(log.empty());
    other.RunCallbacks();
    EXPECT_THAT(log, ElementsAre("theirs:5"));

    Harness::SetCurrentClient(&other);
    EXPECT_EQ(AccountIdOf(GetUser()->GetSteamId()), 2u);
    Harness::SetCurrentClient(nullptr);
    EXPECT_EQ(AccountIdOf(GetUser()->GetSteamId()), 1u);
}

TEST_F(SteamTest, CallbacksQueuedDuringAPassWaitForTheNextOne) {
    ASSERT_TRUE(Init());
    std::vector<std::string> log;
    RecordingHandler handler(&log, "h");
    handler.onRun = [&] {
        if (log.size() == 1) {
            CurrentClient().QueueCallback(3, int32_t{9});
            RunCallbacks(); // nested: does nothing
        }
    };
    RegisterCallback(&handler, 3);
    CurrentClient().QueueCallback(3, int32_t{1});
    RunCallbacks();
    EXPECT_THAT(log, ElementsAre("h:1"));
    RunCallbacks();
    EXPECT_THAT(log, ElementsAre("h:1", "h:9"));
}

TEST_F(SteamTest, HandlersUnregisterAndDestroyedHandlersAreForgotten) {
    ASSERT_TRUE(Init());
    std::vector<std::string> log;
    RecordingHandler second(&log, "second");
    {
        RecordingHandler first(&log, "first");
        RegisterCallback(&first, 4);
        RegisterCallback(&second, 4);
        EXPECT_EQ(first.RegisteredId(), 4);
        first.onRun = [&] { UnregisterCallback(&second); };
        CurrentClient().QueueCallback(4, int32_t{1});
        RunCallbacks();
        EXPECT_THAT(log, ElementsAre("first:1")); // second was unregistered before its turn
        EXPECT_EQ(second.RegisteredId(), 0);
    }
    CurrentClient().QueueCallback(4, int32_t{2});
    RunCallbacks(); // first is gone; nothing runs
    EXPECT_EQ(log.size(), 1u);

    RegisterCallback(&second, 4);
    RegisterCallback(&second, 6); // moves to the new id
    CurrentClient().QueueCallback(4, int32_t{3});
    CurrentClient().QueueCallback(6, int32_t{4});
    RunCallbacks();
    EXPECT_THAT(log, ElementsAre("first:1", "second:4"));
}

TEST_F(SteamTest, PayloadBytesArriveUnchanged) {
    ASSERT_TRUE(Init());
    struct Payload {
        uint64_t lobby;
        int32_t response;
    };
    struct Capture : CallbackBase {
        std::vector<uint8_t> bytes;
        void Run(const void* payload, uint32_t size) override {
            const auto* p = static_cast<const uint8_t*>(payload);
            bytes.assign(p, p + size);
        }
    } capture;
    RegisterCallback(&capture, 504);
    Payload sent{0x0186000000001234ull, 1};
    CurrentClient().QueueCallback(504, sent);
    RunCallbacks();
    ASSERT_EQ(capture.bytes.size(), sizeof(Payload));
    Payload received;
    std::memcpy(&received, capture.bytes.data(), sizeof(received));
    EXPECT_EQ(received.lobby, sent.lobby);
    EXPECT_EQ(received.response, 1);
}

} // namespace
} // namespace Platform::Steam
