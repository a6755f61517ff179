#include "game/network/NetworkLayer.h"

#include "engine/core/ApplicationTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "game/network/NetworkManager.h"
#include "game/network/http/KeepaliveProcedure.h"
#include "game/network/http/WebApiClient.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/network/peer/LanBroadcaster.h"
#include "game/network/peer/PeerServices.h"
#include "game/network/peer/SocketLibrary.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "platform/http/HttpHarness.h"
#include "platform/socket/SocketHarness.h"
#include "platform/steam/Steam.h"
#include "platform/steam/SteamHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace Vantor::Network {
namespace {

using Testing::EventLog;
using Testing::RecordingLayer;

TEST(NetworkLayerTest, PassesTheOperationsToTheGameLayer) {
    EventLog log;
    auto* next = new RecordingLayer(log, "game");
    next->initializeResult = -1;
    {
        NetworkLayer layer(next);
        EXPECT_EQ(0, layer.Configure(nullptr));
        EXPECT_EQ(-1, layer.Initialize());
        layer.Update(0);
        layer.EndFrame();
        layer.Terminate();
        EXPECT_EQ(0, layer.SaveProfile(nullptr, 0, 0));
        layer.WindowMessage(nullptr, 0x402, 0, 0);
    }
    EXPECT_EQ((std::vector<std::string>{"game.Configure", "game.Initialize", "game.Update", "game.EndFrame",
                                        "game.Terminate", "game.SaveProfile", "game.Destroy"}),
              log.Events());
}

TEST(NetworkLayerTest, WithoutANextLayerAnswersZero) {
    NetworkLayer layer(nullptr);
    EXPECT_EQ(0, layer.Configure(nullptr));
    EXPECT_EQ(0, layer.Initialize());
    EXPECT_EQ(0, layer.DeviceRestored());
    EXPECT_EQ(0, layer.FilterMessage(nullptr));
    EXPECT_EQ(0, layer.WindowMessage(nullptr, 0, 0, 0));
    layer.Update(0);
    layer.DropFiles(nullptr);
    EXPECT_EQ(nullptr, layer.Next());
}

// Copies the "Network" log channel while a recorder exists.
class NetworkLogRecorder {
public:
    NetworkLogRecorder() {
        static bool attached = false;
        LogChannelRegistry* registry = LogChannelRegistry::GetInstance();
        if (!attached && registry != nullptr) {
            registry->GetOrCreate("Network")->AddSink(&Forward());
            attached = true;
        }
        Forward().lines = &lines;
    }
    ~NetworkLogRecorder() { Forward().lines = nullptr; }
    NetworkLogRecorder(const NetworkLogRecorder&) = delete;
    NetworkLogRecorder& operator=(const NetworkLogRecorder&) = delete;

    std::vector<std::string> lines;

private:
    struct Sink : LogSink {
        void Write(LogChannel&, const char* text) override {
            if (lines != nullptr) {
                lines->push_back(text);
            }
        }
        std::vector<std::string>* lines = nullptr;
    };
    static Sink& Forward() {
        static Sink sink;
        return sink;
    }
};

class NetworkLayerServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("VANTOR_API_HOST");
        Platform::Steam::Harness::Reset();
        Platform::Steam::Harness::DefaultClient().Init();
    }
    void TearDown() override { Platform::Steam::Harness::Reset(); }

    Platform::Socket::Harness::ScopedAttach sockets;
    Platform::Http::Harness::ScopedAttach http;
    Profile profile;
    Profile* holder = &profile;
};

TEST_F(NetworkLayerServicesTest, ConfigureCreatesThePvPGroupAfterTheGameLayer) {
    EventLog log;
    auto* next = new RecordingLayer(log, "game");
    next->configureResult = 3;
    {
        NetworkLayer layer(next);
        EXPECT_EQ(layer.Configure(&holder), 3);
        EXPECT_FALSE(profile.Contains("$Network/PvPGroup"));
        next->configureResult = 0;
        EXPECT_EQ(layer.Configure(&holder), 0);
        ASSERT_TRUE(profile.Contains("$Network/PvPGroup"));
        ProfileString* group = profile.Get("$Network/PvPGroup");
        EXPECT_EQ(group->GetInteger(), 0);
        group->SetInteger(std::numeric_limits<int64_t>::min());
        EXPECT_EQ(group->GetInteger(), std::numeric_limits<int64_t>::min());
    }
}

TEST_F(NetworkLayerServicesTest, ServicesAreMadeInOrderDrivenEachFrameAndDestroyedBeforeTheGameLayerEnds) {
    NetworkLogRecorder recorder;
    EventLog log;
    auto* next = new RecordingLayer(log, "game");
    NetworkLayer layer(next);
    bool servicesGoneAtTerminate = false;
    next->onTerminate = [&] {
        servicesGoneAtTerminate = NetworkManager::GetInstance() == nullptr &&
                                  Http::WebApiClient::GetInstance() == nullptr &&
                                  Http::KeepaliveProcedure::GetInstance() == nullptr &&
                                  System::SteamNetwork::SteamNetworkManager::GetInstance() == nullptr &&
                                  SocketLibrary::GetInstance() == nullptr && PeerServices::GetInstance() == nullptr;
    };
    ASSERT_EQ(layer.Configure(&holder), 0);
    ASSERT_EQ(layer.Initialize(), 0);
    ASSERT_GE(recorder.lines.size(), 6u);
    const std::vector<std::string> created(recorder.lines.begin(), recorder.lines.begin() + 5);
    EXPECT_EQ(created, (std::vector<std::string>{"service created: peer services", "service created: socket library",
                                                 "service created: packet manager", "service created: web client",
                                                 "service created: keepalive"}));
    EXPECT_EQ(recorder.lines.at(5), "no game server is configured (VANTOR_API_HOST is not set)");
    EXPECT_EQ(NetworkManager::GetInstance(), layer.GetPacketManager());
    EXPECT_EQ(SocketLibrary::GetInstance(), layer.GetSocketLibrary());
    EXPECT_TRUE(layer.GetSocketLibrary()->IsStarted());
    EXPECT_EQ(layer.GetPeerServices()->GetBroadcaster().GetState(), LanBroadcaster::kOpen);
    // The platform user was taken at once.
    EXPECT_EQ(layer.GetPeerServices()->GetLobbyManager().GetLocalUserId(),
              Platform::Steam::MakeIndividualSteamId(Platform::Steam::Harness::DefaultClient().Config().accountId));
    for (int32_t frame = 0; frame < 3; ++frame) {
        layer.Update(0);
    }
    EXPECT_TRUE(layer.IsSetupDone());
    EXPECT_TRUE(layer.GetPacketManager()->GetSlotConnection()->IsOpen());
    // The keepalive stays idle (the cabinet reports network mode 3): no request goes out.
    EXPECT_EQ(layer.GetKeepalive()->GetStep(), Http::KeepaliveProcedure::kStepIdle);
    EXPECT_TRUE(Platform::Http::Harness::Requests().empty());
    layer.Terminate();
    EXPECT_TRUE(servicesGoneAtTerminate);
    EXPECT_EQ(layer.GetPacketManager(), nullptr);
    EXPECT_EQ(Platform::Socket::Harness::OpenSocketCount(), 0);
    EXPECT_FALSE(Platform::Socket::Harness::IsStarted());
    const std::vector<std::string> calls = Platform::Socket::Harness::Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "closesocket"); // the broadcaster closes while the library runs
    EXPECT_EQ(calls.back(), "cleanup");
}

TEST_F(NetworkLayerServicesTest, TheGameSeriesIsHandedToThePacketManagerOnceOnTheFirstUpdate) {
    struct Case {
        int64_t series;
        uint16_t value;
    };
    for (const Case c : {Case{99, 24}, Case{100, 536}, Case{250, 1048}, Case{12800, 24}}) {
        SCOPED_TRACE(c.series);
        NetworkLayer layer(nullptr);
        ASSERT_EQ(layer.Configure(&holder), 0);
        profile.CreateInteger("$HW/GAME_SERIES", 0, 100000)->SetInteger(c.series);
        ASSERT_EQ(layer.Initialize(), 0);
        layer.Update(0);
        EXPECT_EQ(layer.GetPacketManager()->GetOpenValue(), c.value);
        profile.Get("$HW/GAME_SERIES")->SetInteger(c.series + 100);
        layer.Update(0);
        EXPECT_EQ(layer.GetPacketManager()->GetOpenValue(), c.value);
    }
}

TEST_F(NetworkLayerServicesTest, ThePlatformUserIsTakenOnTheFirstFrameItIsLoggedOn) {
    Platform::Steam::Client& client = Platform::Steam::Harness::DefaultClient();
    Platform::Steam::ClientConfig config = client.Config();
    config.loggedOn = false;
    client.Configure(config);
    NetworkLayer layer(nullptr);
    ASSERT_EQ(layer.Initialize(), 0);
    layer.Update(0);
    EXPECT_EQ(layer.GetPeerServices()->GetLobbyManager().GetLocalUserId(), 0u);
    config.loggedOn = true;
    client.Configure(config);
    layer.Update(0);
    EXPECT_EQ(layer.GetPeerServices()->GetLobbyManager().GetLocalUserId(),
              Platform::Steam::MakeIndividualSteamId(config.accountId));
}

} // namespace
} // namespace Vantor::Network
