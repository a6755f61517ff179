// Round trips per second to the fake game server on loopback: the web client (SendRequest, with
// Update polled in a tight loop) against a bare libcurl loop posting the same body to the same
// server. Both use a new connection per request, over TLS with verification on, and over plain HTTP;
// the endpoint is an enciphered one and the client holds a session key. Goals: the client reaches at
// least 0.8 of the bare rate over TLS and 0.5 over plain HTTP.

#include "game/network/http/WebApi.h"
#include "game/network/http/WebApiClient.h"
#include "platform/http/HttpHarness.h"
#include "platform/os/TempFolder.h"
#include "tools/fakeserver/FakeGameServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using Vantor::Network::Http::WebApiClient;
using Vantor::Network::Http::WebApiResponseCallback;
namespace WebApi = Vantor::Network::Http::WebApi;
using Velk::Tools::FakeGameServer;

const WebApi::ParamMap kBenchParams = {{"steam_id", "0110000100abcdef"}, {"save_data_id", "SAVE-0001"},
                                       {"user_name", "bench user"}, {"page", "1"}};

// The server, the harness with the server's roots, and a client with a session key.
struct BenchServer {
    explicit BenchServer(FakeGameServer::Security security) : server(security, folder.Path()) {
        Platform::Http::Harness::SetTrustedRootsFile(server.TrustedRootsFile());
        WebApi::SetDefaultApiHost(server.HostAndPort());
        const std::string base = server.BaseUrl();
        WebApi::SetGameServerBase(std::u16string(base.begin(), base.end()));
        client = std::make_unique<WebApiClient>();
        ok = RoundTrip(WebApi::Endpoint::kRequestGetData, {}) && client->HasSessionCipher();
    }
    ~BenchServer() {
        client.reset();
        WebApi::SetDefaultApiHost("");
    }

    bool RoundTrip(int32_t index, const WebApi::ParamMap& params) {
        bool done = false;
        bool success = false;
        auto callback = std::make_shared<WebApiResponseCallback>(
            [&](bool replyOk, unsigned, const std::vector<uint8_t>&) {
                done = true;
                success = replyOk;
            });
        if (!client->SendRequest(index, params, callback)) {
            return false;
        }
        while (!done) {
            client->Update();
            std::this_thread::yield();
        }
        return success;
    }

    Platform::Http::Harness::ScopedAttach attach;
    Platform::Os::TestSupport::TempFolder folder{"velk-bench-server"};
    FakeGameServer server;
    std::unique_ptr<WebApiClient> client;
    bool ok = false;
};

size_t BenchDiscard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void ClientRoundTrips(benchmark::State& state, FakeGameServer::Security security) {
    BenchServer bench(security);
    if (!bench.ok) {
        state.SkipWithError("no session from the fake server");
        return;
    }
    for (auto _ : state) {
        if (!bench.RoundTrip(9, kBenchParams)) {
            state.SkipWithError("round trip failed");
            break;
        }
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}

void BareCurlRoundTrips(benchmark::State& state, FakeGameServer::Security security) {
    BenchServer bench(security);
    if (!bench.ok) {
        state.SkipWithError("no session from the fake server");
        return;
    }
    const std::string body = bench.client->BuildRequest(9, u"/user/get/list", kBenchParams).body;
    const std::string url = bench.server.BaseUrl() + "user/get/list";
    const std::string roots = bench.server.TrustedRootsFile();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        CURL* easy = curl_easy_init();
        curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        if (!roots.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, roots.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, BenchDiscard);
        const CURLcode result = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        if (result != CURLE_OK || status != 200) {
            state.SkipWithError("bare round trip failed");
            break;
        }
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}

void BM_ClientTls(benchmark::State& state) {
    ClientRoundTrips(state, FakeGameServer::Security::Tls);
}
void BM_BareCurlTls(benchmark::State& state) {
    BareCurlRoundTrips(state, FakeGameServer::Security::Tls);
}
void BM_ClientPlain(benchmark::State& state) {
    ClientRoundTrips(state, FakeGameServer::Security::Plain);
}
void BM_BareCurlPlain(benchmark::State& state) {
    BareCurlRoundTrips(state, FakeGameServer::Security::Plain);
}

BENCHMARK(BM_ClientTls)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareCurlTls)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ClientPlain)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BareCurlPlain)->UseRealTime()->MinTime(2.0);

} // namespace
