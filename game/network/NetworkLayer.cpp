#include "game/network/NetworkLayer.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "game/network/NetworkManager.h"
#include "game/network/http/KeepaliveProcedure.h"
#include "game/network/http/WebApi.h"
#include "game/network/http/WebApiClient.h"
#include "game/network/peer/LanBroadcaster.h"
#include "game/network/peer/PeerServices.h"
#include "game/network/peer/SocketLibrary.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "platform/os/Text.h"
#include "platform/steam/Steam.h"

#include <cinttypes>
#include <limits>

namespace Vantor::Network {

namespace {

constexpr const char* kPvPGroupPath = "$Network/PvPGroup";
constexpr const char* kGameSeriesPath = "$HW/GAME_SERIES";

// Destroys the object held in the field, the field cleared first.
template <class T> void Destroy(std::unique_ptr<T>& field) {
    std::unique_ptr<T> object = std::move(field);
    object.reset();
}

} // namespace

NetworkLayer::NetworkLayer(Layer* next) : ForwardingLayer(next) {}

NetworkLayer::~NetworkLayer() {
    // The services still held go first (none after a normal Terminate); the next layer goes with
    // the base.
    Destroy(m_keepalive);
    Destroy(m_webClient);
    Destroy(m_packetManager);
    Destroy(m_socketLibrary);
    Destroy(m_peerServices);
}

int32_t NetworkLayer::Configure(Profile* const* profile) {
    const int32_t result = ForwardingLayer::Configure(profile);
    if (result != 0) {
        return result;
    }
    m_profile = profile;
    if (profile != nullptr && *profile != nullptr) {
        (*profile)
            ->CreateInteger(kPvPGroupPath, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())
            ->SetInteger(0);
    }
    return 0;
}

int32_t NetworkLayer::CreateServices() {
    const int32_t result = ForwardingLayer::Initialize();
    if (result != 0) {
        return result;
    }
    m_peerServices.reset();
    m_peerServices = std::make_unique<PeerServices>();
    LogPrint("Network", "service created: peer services");
    m_socketLibrary.reset();
    m_socketLibrary = std::make_unique<SocketLibrary>();
    LogPrint("Network", "service created: socket library");
    m_packetManager.reset();
    m_packetManager = std::make_unique<NetworkManager>(&m_peerServices->GetLobbyManager());
    LogPrint("Network", "service created: packet manager");
    m_webClient.reset();
    m_webClient = std::make_unique<Http::WebApiClient>();
    LogPrint("Network", "service created: web client");
    m_keepalive.reset();
    m_keepalive = std::make_unique<Http::KeepaliveProcedure>();
    LogPrint("Network", "service created: keepalive");
    Http::WebApi::BuildBases();
    const std::u16string& base = Http::WebApi::GetDefaultApiBase();
    if (base.empty()) {
        LogPrint("Network", "no game server is configured (VANTOR_API_HOST is not set)");
    } else {
        LogPrint("Network", "game server base: %s", Platform::Os::Utf16ToUtf8(base).c_str());
    }
    m_socketLibrary->Start();
    m_peerServices->GetBroadcaster().Open();
    RefreshPlatformUser();
    m_keepalive->BindCallback();
    return 0;
}

void NetworkLayer::RefreshPlatformUser() {
    if (!m_peerServices) {
        return;
    }
    Platform::Steam::User* user = Platform::Steam::GetUser();
    System::SteamNetwork::SteamNetworkManager& lobbies = m_peerServices->GetLobbyManager();
    if (user != nullptr && user->IsLoggedOn() && !Platform::Steam::IsValidSteamId(lobbies.GetLocalUserId())) {
        lobbies.SetLocalUserId(user->GetSteamId());
    }
}

void NetworkLayer::Update(int32_t mode) {
    RefreshPlatformUser();
    ForwardingLayer::Update(mode);
    if (!m_setupDone) {
        ApplyGameSeries();
    }
    if (m_peerServices && m_peerServices->GetBroadcaster().GetState() == LanBroadcaster::kBroadcasting) {
        m_peerServices->GetBroadcaster().Update();
    }
    if (m_packetManager) {
        m_packetManager->Update();
    }
    if (m_webClient) {
        m_webClient->Update();
    }
    if (m_keepalive) {
        m_keepalive->Update();
    }
}

void NetworkLayer::ApplyGameSeries() {
    Profile* const* holder = m_profile;
    if (holder == nullptr || *holder == nullptr) {
        Application* application = Application::GetInstance();
        holder = application != nullptr ? application->GetProfile() : nullptr;
    }
    const int64_t series = holder != nullptr && *holder != nullptr ? (*holder)->Get(kGameSeriesPath)->GetInteger() : 0;
    const auto value = static_cast<uint16_t>((series / 100) * 512 + 24);
    if (m_packetManager) {
        m_packetManager->Open(value);
    }
    m_setupDone = true;
}

void NetworkLayer::Terminate() {
    Destroy(m_keepalive);
    Destroy(m_webClient);
    Destroy(m_packetManager);
    Destroy(m_peerServices);
    Destroy(m_socketLibrary);
    ForwardingLayer::Terminate();
}

} // namespace Vantor::Network
