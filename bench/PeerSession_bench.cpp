// Reliable peer traffic between two clients of the platform stand-in: per iteration the host sends
// 20 reliable 100-byte packets through NetworkManager::SendPacket and both sides run frames until
// every packet is acknowledged. The baseline, measured in the same run, moves the same 2,000 payload
// bytes one way as raw peer packets of the stand-in (packed into packets of at most 1,199 bytes) and
// reads them on the other client. Goal: the session within 3x of the baseline.

#include "game/network/peer/FrameTime.h"
#include "game/network/peer/Packet.h"
#include "game/network/peer/PeerTestSupport.h"
#include "game/network/peer/SteamLobby.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Vantor::Network;
namespace Steam = Platform::Steam;

constexpr int32_t kPackets = 20;
constexpr uint32_t kPayload = 100;
constexpr uint32_t kMaxDatagram = 1199;

struct Session {
    Session() {
        Steam::Harness::Reset();
        FrameTime::Install(&clock);
        host = std::make_unique<Testing::LoopbackSide>(Testing::AddPlayer(31, "Host"));
        guest = std::make_unique<Testing::LoopbackSide>(Testing::AddPlayer(32, "Guest"));
        Connect(*host, 0);
        Run(30, [&] { return host->manager->GetSessionState() == NetworkManager::kConnected; });
        Connect(*guest, 2);
        Run(120, [&] {
            return guest->manager->GetSessionState() == NetworkManager::kConnected &&
                   guest->Connection().IsMember(host->UserId()) && host->Connection().IsMember(guest->UserId());
        });
    }
    ~Session() {
        guest.reset();
        host.reset();
        FrameTime::Install(nullptr);
        Steam::Harness::Reset();
    }
    static void Connect(Testing::LoopbackSide& side, int32_t role) {
        side.MakeCurrent();
        side.manager->params.role = role;
        side.manager->Connect(1);
    }
    template <class Done> bool Run(int32_t budget, Done done) {
        return Testing::RunFrames({host.get(), guest.get()}, clock, budget, done);
    }
    bool Ready() const {
        return host->Connection().IsMember(guest->UserId()) && guest->Connection().IsMember(host->UserId());
    }

    ManualFrameTime clock;
    std::unique_ptr<Testing::LoopbackSide> host;
    std::unique_ptr<Testing::LoopbackSide> guest;
};

// One round of the raw baseline: 2,000 bytes in packets of at most 1,199 bytes, read on the other side.
void RawRound(Steam::Client& from, Steam::Client& to, uint64_t target, std::vector<uint8_t>& bytes,
              std::vector<uint8_t>& buffer) {
    uint32_t left = kPackets * kPayload;
    while (left > 0) {
        const uint32_t size = left < kMaxDatagram ? left : kMaxDatagram;
        from.GetNetworking()->SendP2PPacket(target, bytes.data(), size, Steam::P2PSend::Reliable, 1);
        left -= size;
    }
    uint32_t read = 0;
    uint64_t sender = 0;
    while (to.GetNetworking()->ReadP2PPacket(buffer.data(), static_cast<uint32_t>(buffer.size()), &read, &sender, 1)) {
        benchmark::DoNotOptimize(read);
    }
}

void BM_RawPeerPackets(benchmark::State& state) {
    Session session;
    std::vector<uint8_t> bytes(kMaxDatagram, 7);
    std::vector<uint8_t> buffer(2400);
    // Open the channel's session both ways first.
    RawRound(session.host->client, session.guest->client, session.guest->UserId(), bytes, buffer);
    session.guest->client.GetNetworking()->AcceptP2PSessionWithUser(session.host->UserId());
    for (auto _ : state) {
        RawRound(session.host->client, session.guest->client, session.guest->UserId(), bytes, buffer);
    }
    state.SetBytesProcessed(state.iterations() * kPackets * kPayload);
}

// One frame round of the session: the host sends 20 packets and both sides run until all are acknowledged.
int32_t SessionRound(Session& session, Packet& packet) {
    session.host->MakeCurrent();
    uint32_t last = 0;
    for (int32_t i = 0; i < kPackets; ++i) {
        last = session.host->manager->SendPacket(packet.Data(), packet.Size());
    }
    int32_t frames = 0;
    // Sent and acknowledged: nothing waits in the outgoing queue or for an acknowledgement.
    P2PConnection& connection = session.host->Connection();
    while ((connection.OutgoingCount() > 0 || !connection.IsDelivered(last) || connection.AwaitingCount() > 0) &&
           frames < 600) {
        session.clock.Advance(1.0f / 60.0f);
        session.host->Frame();
        session.guest->Frame();
        ++frames;
    }
    return frames;
}

void BM_PeerSessionReliable(benchmark::State& state) {
    Session session;
    if (!session.Ready()) {
        state.SkipWithError("the session did not come up");
        return;
    }
    session.host->MakeCurrent();
    Packet packet(9, kPayload); // sent by the host
    if (session.host->manager->SendPacket(packet.Data(), packet.Size()) == 0) {
        state.SkipWithError("the host cannot send");
        return;
    }
    // The baseline of the same run.
    std::vector<uint8_t> bytes(kMaxDatagram, 7);
    std::vector<uint8_t> buffer(2400);
    RawRound(session.host->client, session.guest->client, session.guest->UserId(), bytes, buffer);
    session.guest->client.GetNetworking()->AcceptP2PSessionWithUser(session.host->UserId());
    constexpr int32_t kBaselineRounds = 20000;
    const auto baseStart = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < kBaselineRounds; ++i) {
        RawRound(session.host->client, session.guest->client, session.guest->UserId(), bytes, buffer);
    }
    const double baseline =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - baseStart).count() / kBaselineRounds;
    int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frames += SessionRound(session, packet);
    }
    const double perRound = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * kPackets * kPayload);
    state.counters["frames_per_round"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["baseline_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perRound / baseline;
}

} // namespace

BENCHMARK(BM_RawPeerPackets);
BENCHMARK(BM_PeerSessionReliable);
