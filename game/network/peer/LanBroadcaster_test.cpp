#include "game/network/peer/LanBroadcaster.h"

#include "game/network/peer/FrameTime.h"
#include "game/network/peer/SocketLibrary.h"
#include "platform/socket/SocketHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::Network {
namespace {

namespace SocketHarness = Platform::Socket::Harness;
using Calls = std::vector<std::string>;

class LanBroadcasterTest : public ::testing::Test {
protected:
    LanBroadcasterTest() { FrameTime::Install(&clock); }
    ~LanBroadcasterTest() override { FrameTime::Install(nullptr); }

    void Frame(float seconds) {
        clock.Advance(seconds);
        broadcaster.Update();
    }

    SocketHarness::ScopedAttach attach;
    ManualFrameTime clock;
    SocketLibrary library;
    LanBroadcaster broadcaster;
};

TEST_F(LanBroadcasterTest, OpensABroadcastSocketOnPort10221) {
    library.Start();
    EXPECT_TRUE(library.IsStarted());
    broadcaster.Open();
    EXPECT_EQ(broadcaster.GetState(), LanBroadcaster::kOpen);
    EXPECT_EQ(broadcaster.GetPort(), 10221);
    EXPECT_EQ(broadcaster.GetAddress(), 0xFFFFFFFFu); // inet_addr's none value, not an error
    EXPECT_EQ(SocketHarness::Calls(), (Calls{"startup", "socket", "setsockopt 65535 32 1", "bind 10221"}));
    // A second Open closes the first socket before binding again.
    broadcaster.Open();
    EXPECT_EQ(broadcaster.GetState(), LanBroadcaster::kOpen);
    EXPECT_EQ(SocketHarness::OpenSocketCount(), 1);
    const Calls calls = SocketHarness::Calls();
    EXPECT_EQ(Calls(calls.begin() + 4, calls.end()), (Calls{"closesocket", "socket", "setsockopt 65535 32 1", "bind 10221"}));
    // Close twice: the second only resets the state and length.
    broadcaster.Close();
    broadcaster.Close();
    EXPECT_EQ(broadcaster.GetState(), LanBroadcaster::kClosed);
    EXPECT_EQ(broadcaster.GetPayloadLength(), 0u);
    EXPECT_EQ(SocketHarness::OpenSocketCount(), 0);
    EXPECT_EQ(SocketHarness::Calls().back(), "closesocket");
    EXPECT_EQ(SocketHarness::Calls().size(), 9u);
}

TEST_F(LanBroadcasterTest, FailuresEndInStateOne) {
    struct Case {
        const char* name;
        bool startupFails;
        bool portInUse;
    };
    for (const Case c : {Case{"start-up failure", true, false}, Case{"port in use", false, true}}) {
        SCOPED_TRACE(c.name);
        SocketHarness::ScopedAttach fresh;
        SocketHarness::FailStartup(c.startupFails);
        SocketHarness::SetPortInUse(10221, c.portInUse);
        SocketLibrary holder;
        holder.Start();
        EXPECT_EQ(holder.IsStarted(), !c.startupFails);
        LanBroadcaster failing;
        failing.Open();
        EXPECT_EQ(failing.GetState(), LanBroadcaster::kFailed);
        EXPECT_EQ(SocketHarness::OpenSocketCount(), 0); // a socket that could not be bound is closed
        EXPECT_TRUE(SocketHarness::Datagrams().empty());
    }
}

TEST_F(LanBroadcasterTest, BroadcastsOncePerSecondUntilASendFails) {
    library.Start();
    broadcaster.Open();
    broadcaster.SetState(LanBroadcaster::kBroadcasting);
    Frame(0.0f); // an empty payload: an empty datagram
    const uint8_t payload[3] = {1, 2, 3};
    broadcaster.SetPayload(payload, 3);
    for (int32_t i = 0; i < 59; ++i) {
        Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(SocketHarness::Datagrams().size(), 1u);
    Frame(0.05f); // the second has run out
    Frame(0.0f);
    const auto datagrams = SocketHarness::Datagrams();
    ASSERT_EQ(datagrams.size(), 2u);
    EXPECT_TRUE(datagrams[0].bytes.empty());
    EXPECT_EQ(datagrams[1].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(datagrams[1].address, 0xFFFFFFFFu);
    EXPECT_EQ(datagrams[1].port, 10221);
    SocketHarness::FailSends(true);
    Frame(1.0f);
    Frame(0.0f);
    EXPECT_EQ(broadcaster.GetState(), LanBroadcaster::kFailed);
    EXPECT_NE(broadcaster.GetSocket(), Platform::Socket::kInvalidSocket); // open until Close
}

} // namespace
} // namespace Vantor::Network
