#pragma once
// Test support for the server connection's tests (header-only; production code does not use it): a
// fake game server on loopback with its own temporary folder, the HTTP layer's harness attached, the
// default API host pointed at the server, a web client, the save blocks with a recording save manager
// and a platform peer manager with a set user id.

#include "game/data/SaveDataManager.h"
#include "game/data/SaveNetworkData.h"
#include "game/network/http/WebApi.h"
#include "game/network/http/WebApiClient.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "platform/http/HttpHarness.h"
#include "platform/os/TempFolder.h"
#include "tools/fakeserver/FakeGameServer.h"

#include <string>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace Vantor::Network::Http::Testing {

// A save manager that records the masks asked for and writes nothing.
class RecordingSaveDataManager : public Velk::SaveDataManager {
public:
    void RequestSave(uint32_t blockMask) override { masks.push_back(blockMask); }
    std::vector<uint32_t> masks;
};

// What a response callback received.
struct ServerTestReply {
    bool ok = false;
    unsigned status = 0;
    std::vector<uint8_t> body;
};

class ServerTestEnvironment {
public:
    static constexpr uint64_t kUserId = 0x0110000100ABCDEFull;
    // The time limit of every transfer phase for replies that are meant to arrive: far beyond what
    // the slowest (sanitizer) build needs, so only a test's own short limit ever times out.
    static constexpr uint32_t kPatientLimitMs = 120000;

    explicit ServerTestEnvironment(
        ::Velk::Tools::FakeGameServer::Security security = ::Velk::Tools::FakeGameServer::Security::Tls)
        : server(security, folder.Path()) {
        Platform::Http::Harness::SetTrustedRootsFile(server.TrustedRootsFile());
        Platform::Http::Harness::SetTimeouts(kPatientLimitMs, kPatientLimitMs, kPatientLimitMs);
        WebApi::SetDefaultApiHost(server.HostAndPort());
        if (security == ::Velk::Tools::FakeGameServer::Security::Plain) {
            const std::string base = server.BaseUrl();
            WebApi::SetGameServerBase(std::u16string(base.begin(), base.end()));
        }
        steam.SetLocalUserId(kUserId);
        client = std::make_unique<WebApiClient>();
    }
    ~ServerTestEnvironment() {
        client.reset();
        WebApi::SetDefaultApiHost("");
    }

    // Updates the client until pred holds or the patient limit has passed (a guard against a hang,
    // not a measure); pred's last answer.
    bool PumpUntil(const std::function<bool()>& pred) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatientLimitMs);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            client->Update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // A callback that records its reply, and a weak reference to give the client.
    std::shared_ptr<WebApiResponseCallback> MakeCallback(std::optional<ServerTestReply>* out) {
        return std::make_shared<WebApiResponseCallback>(
            [out](bool ok, unsigned status, const std::vector<uint8_t>& body) { *out = ServerTestReply{ok, status, body}; });
    }

    // A URL text as the bases hold it.
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

    // Posts a request and waits for its reply.
    std::optional<ServerTestReply> Round(int32_t index, const WebApi::ParamMap& params = {}) {
        std::optional<ServerTestReply> reply;
        auto callback = MakeCallback(&reply);
        if (!client->SendRequest(index, params, callback)) {
            return std::nullopt;
        }
        PumpUntil([&] { return reply.has_value(); });
        return reply;
    }

    Platform::Http::Harness::ScopedAttach attach;
    Platform::Os::TestSupport::TempFolder folder{"velk-server"};
    ::Velk::Tools::FakeGameServer server;
    RecordingSaveDataManager saves;
    System::SteamNetwork::SteamNetworkManager steam;
    std::unique_ptr<WebApiClient> client;
};

} // namespace Vantor::Network::Http::Testing
