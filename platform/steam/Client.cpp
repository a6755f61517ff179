#include "platform/steam/Client.h"

#include "platform/steam/Friends.h"

#include "platform/os/Environment.h"
#include "platform/steam/Controller.h"
#include "platform/steam/Matchmaking.h"
#include "platform/steam/Networking.h"
#include "platform/steam/User.h"
#include "platform/steam/Utils.h"

#include <charconv>

namespace Platform::Steam {

namespace {

bool SwitchSet(const char* name) {
    std::optional<std::string> value = Platform::Os::GetEnvironmentVariable(name);
    return value && !value->empty() && *value != "0";
}

} // namespace

ClientConfig ClientConfigFromEnvironment() {
    ClientConfig config;
    std::optional<std::string> account = Platform::Os::GetEnvironmentVariable("VANTOR_STEAM_ACCOUNT");
    if (account && !account->empty()) {
        uint32_t value = 0;
        const char* end = account->data() + account->size();
        auto [ptr, error] = std::from_chars(account->data(), end, value);
        if (error == std::errc() && ptr == end) {
            config.accountId = value;
        } else {
            std::string line = "VANTOR_STEAM_ACCOUNT is not an account id: \"" + *account + "\" (1 is used)";
            Platform::Os::WriteErrorLine(line.c_str());
        }
    }
    config.loggedOn = !SwitchSet("VANTOR_STEAM_OFFLINE");
    if (std::optional<std::string> language = Platform::Os::GetEnvironmentVariable("VANTOR_STEAM_LANGUAGE")) {
        if (!language->empty()) {
            config.uiLanguage = *language;
        }
    }
    config.initFails = SwitchSet("VANTOR_STEAM_FAIL_INIT");
    config.controllerInitFails = SwitchSet("VANTOR_STEAM_FAIL_CONTROLLER");
    return config;
}

Client::Client(const ClientConfig& config)
    : m_config(config), m_user(std::make_unique<User>(*this)), m_controller(std::make_unique<Controller>(*this)),
      m_utils(std::make_unique<Utils>(*this)), m_friends(std::make_unique<Friends>(*this)),
      m_matchmaking(std::make_unique<Matchmaking>(*this)), m_networking(std::make_unique<Networking>(*this)) {}

Client::~Client() = default;

bool Client::Init() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_counters.initCalls;
    if (m_initialized) {
        return true;
    }
    if (m_config.initFails) {
        return false;
    }
    m_initialized = true;
    return true;
}

void Client::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counters.shutdownCalls;
        m_initialized = false;
        m_controller->m_initialized = false;
    }
    m_callbacks.Clear();
}

bool Client::IsInitialized() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_initialized;
}

void Client::RunCallbacks() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_counters.runCallbacksCalls;
        if (!m_initialized) {
            return;
        }
    }
    uint32_t calls = m_callbacks.Run();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_counters.callbacksDelivered += calls;
}

User* Client::GetUser() {
    return IsInitialized() ? m_user.get() : nullptr;
}

Controller* Client::GetController() {
    return IsInitialized() ? m_controller.get() : nullptr;
}

Utils* Client::GetUtils() {
    return IsInitialized() ? m_utils.get() : nullptr;
}

Friends* Client::GetFriends() {
    return IsInitialized() ? m_friends.get() : nullptr;
}

Matchmaking* Client::GetMatchmaking() {
    return IsInitialized() ? m_matchmaking.get() : nullptr;
}

Networking* Client::GetNetworking() {
    return IsInitialized() ? m_networking.get() : nullptr;
}

std::vector<SteamId> Client::PlayedWith() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_playedWith;
}

void Client::QueueCallback(int32_t callbackId, const void* payload, uint32_t size) {
    m_callbacks.Queue(callbackId, payload, size);
}

AccountId Client::GetAccountId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.accountId;
}

bool Client::IsLoggedOnConfigured() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.loggedOn;
}

bool Client::SendsFail() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config.p2pSendFails;
}

ClientConfig Client::Config() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_config;
}

void Client::Configure(const ClientConfig& config) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_config = config;
}

ClientCounters Client::Counters() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_counters;
}

} // namespace Platform::Steam
