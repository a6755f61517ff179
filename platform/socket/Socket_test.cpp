#include "platform/socket/Socket.h"

#include "platform/socket/SocketHarness.h"

#include <gtest/gtest.h>

namespace Platform::Socket {
namespace {

TEST(SocketTest, AddressesAndByteOrder) {
    EXPECT_EQ(InetAddr("255.255.255.255"), kInaddrNone);
    EXPECT_EQ(InetAddr("not an address"), kInaddrNone);
    EXPECT_EQ(InetAddr("127.0.0.1"), Htons(1) == 1 ? 0x7F000001u : 0x0100007Fu);
    EXPECT_EQ(Htons(0x1234), Htons(1) == 1 ? 0x1234 : 0x3412);
}

TEST(SocketTest, TheHarnessModelsSocketsWithoutTouchingPorts) {
    Harness::ScopedAttach attach;
    EXPECT_EQ(OpenSocket(kAfInet, kSockDgram, 0), kInvalidSocket); // not started
    ASSERT_EQ(Startup(0x0202), 0);
    const SocketHandle first = OpenSocket(kAfInet, kSockDgram, 0);
    const SocketHandle second = OpenSocket(kAfInet, kSockDgram, 0);
    ASSERT_NE(first, kInvalidSocket);
    EXPECT_EQ(Bind(first, kInaddrAny, Htons(10221)), 0);
    EXPECT_EQ(Bind(second, kInaddrAny, Htons(10221)), kSocketError); // in use by the first
    EXPECT_EQ(SendTo(first, "ab", 2, 0, InetAddr("127.0.0.1"), Htons(9)), 2);
    ASSERT_EQ(Harness::Datagrams().size(), 1u);
    EXPECT_EQ(Harness::Datagrams()[0].port, 9);
    EXPECT_EQ(CloseSocket(first), 0);
    EXPECT_EQ(CloseSocket(first), kSocketError);
    EXPECT_EQ(Cleanup(), 0);
    EXPECT_EQ(Cleanup(), kSocketError);
}

} // namespace
} // namespace Platform::Socket
