#include "game/network/NetworkManager.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/network/peer/CommunicationBase.h"
#include "game/network/peer/FrameTime.h"
#include "game/network/peer/P2PConnection.h"
#include "game/network/peer/Packet.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "game/spine/HardwareInput.h"
#include "game/spine/HardwareSettings.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Network {

namespace {

constexpr uint32_t kChannelShift = 28;

uint32_t ChannelOf(uint32_t sequence) {
    return sequence >> kChannelShift;
}

uint32_t CounterOf(uint32_t sequence) {
    return sequence & kSequenceCounterMask;
}

template <class T> T ReadAt(const std::vector<uint8_t>& bytes, size_t offset) {
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

} // namespace

NetworkManager::NetworkManager() : NetworkManager(System::SteamNetwork::SteamNetworkManager::GetInstance()) {}

NetworkManager::NetworkManager(System::SteamNetwork::SteamNetworkManager* lobbies)
    : NetworkManager(std::shared_ptr<CommunicationBase>(std::make_shared<P2PConnection>(lobbies))) {}

NetworkManager::NetworkManager(std::shared_ptr<CommunicationBase> connection)
    : m_sessionState(StepState::Create()), m_connectStep(StepState::Create()), m_table(kInitialTableSize) {
    m_sessionState->link = m_connectStep;
    m_reportTimer.duration = kReportSeconds;
    m_slots[1] = std::move(connection);
    InstanceSlot<NetworkManager>::SetInstance(this);
}

NetworkManager::~NetworkManager() {
    if (m_slots[1]) {
        m_slots[1]->Shutdown();
        m_slots[1]->Deactivate();
        m_slots[1]->SetOpen(false);
    }
    m_table.clear();
    m_active.reset();
    m_slots[1].reset();
    InstanceSlot<NetworkManager>::ClearInstance(this);
}

NetworkManager* NetworkManager::GetInstance() {
    return InstanceSlot<NetworkManager>::GetInstance();
}

void NetworkManager::SetInstance(NetworkManager* manager) {
    InstanceSlot<NetworkManager>::SetInstance(manager);
}

int32_t NetworkManager::GetSessionState() const {
    return m_sessionState->currentStep;
}

int32_t NetworkManager::GetConnectStep() const {
    return m_connectStep->currentStep;
}

void NetworkManager::SetSessionState(int32_t state) {
    m_sessionState->SetStep(state);
}

void NetworkManager::ResetTable() {
    m_table.clear();
}

void NetworkManager::Open(uint16_t value) {
    m_openValue = value;
    CommunicationBase* slot = m_slots[1].get();
    if (slot == nullptr) {
        return;
    }
    slot->Shutdown();
    slot->Deactivate();
    ResetTable();
    m_active.reset();
    slot->Shutdown();
    slot->Deactivate();
    slot->SetOpen(false);
    slot->SetOpen(slot->Activate());
}

bool NetworkManager::Connect(int32_t kind) {
    CloseConnection();
    m_closedAsBanned = 0;
    if (kind != 1 || !m_slots[1] || !m_slots[1]->IsOpen()) {
        return false;
    }
    m_active = m_slots[1];
    ResetTable();
    m_inSession = 1;
    m_connectionKind = kPeerToPeer;
    partner = 0;
    SetSessionState(kConnecting);
    return true;
}

void NetworkManager::CloseConnection() {
    if (m_active) {
        m_active->Shutdown();
        m_closedAsBanned = m_active->IsBanned() ? 1 : 0;
    }
    m_active.reset();
    ResetTable();
    m_inSession = 0;
    stadiumMark = 0;
}

void NetworkManager::Shutdown() {
    CloseConnection();
    quiet = 1;
    leaving = 0;
    SetSessionState(kEnded);
}

void NetworkManager::RequestDisconnect() {
    quiet = 0;
    leaving = 0;
    SetSessionState(kEnded);
}

void NetworkManager::Reset() {
    if (m_active) {
        m_active->Abort();
    }
    CloseConnection();
    m_connectionKind = kNoConnection;
    SetSessionState(kIdle);
    noticeSuppressed = 0;
    leaving = 0;
}

bool NetworkManager::IsOffline() {
    if (m_active && m_active->IsPlatformOffline()) {
        return true;
    }
    return WasBanned();
}

bool NetworkManager::WasBanned() {
    if (m_active && m_active->IsBanned()) {
        m_closedAsBanned = 1;
    }
    return m_closedAsBanned != 0;
}

uint32_t NetworkManager::SendPacket(const void* bytes, uint32_t length) {
    if (!m_active || !m_active->IsConnected()) {
        return 0;
    }
    return m_active->Send(bytes, length, true);
}

uint32_t NetworkManager::GetPacket(Packet& out, uint32_t after, bool consume, uint64_t from) {
    const int32_t type = out.GetTypeId();
    for (auto it = m_table.begin(); it != m_table.end(); ++it) {
        if (it->type != type) {
            continue;
        }
        if (after != 0 && ChannelOf(it->sequence) != ChannelOf(after)) {
            continue;
        }
        if (CounterOf(it->sequence) <= CounterOf(after)) {
            return 0;
        }
        if (!it->bytes || it->bytes->size() < out.Size()) {
            continue;
        }
        if (from != 0 && ReadAt<uint64_t>(*it->bytes, 8) != from) {
            continue;
        }
        out.CopyFrom(it->bytes->data());
        const uint32_t sequence = it->sequence;
        if (consume) {
            m_table.erase(it);
        }
        return sequence;
    }
    return 0;
}

void NetworkManager::ConsumePacket(int32_t type, uint32_t sequence) {
    auto it = std::find_if(m_table.begin(), m_table.end(),
                           [&](const PacketSlot& slot) { return slot.type == type && slot.sequence == sequence; });
    if (it != m_table.end()) {
        m_table.erase(it);
    }
}

std::vector<uint64_t> NetworkManager::GetMembers() const {
    return m_active ? m_active->GetMembers() : std::vector<uint64_t>{};
}

void NetworkManager::SetJoinedCallback(std::function<void(uint64_t)> callback) {
    if (m_active) {
        m_active->SetJoinedCallback(std::move(callback));
    }
}

void NetworkManager::SetLeftCallback(std::function<void(uint64_t)> callback) {
    if (m_active) {
        m_active->SetLeftCallback(std::move(callback));
    }
}

void NetworkManager::SetLostCallback(std::function<void(uint64_t)> callback) {
    if (m_active) {
        m_active->SetLostCallback(std::move(callback));
    }
}

void NetworkManager::SetTeamCallback(std::function<void(int32_t)> callback) {
    if (m_active) {
        m_active->SetTeamCallback(std::move(callback));
    }
}

uint64_t NetworkManager::GetLocalUserId() const {
    if (!m_active) {
        return 0;
    }
    PeerUserInfo info;
    m_active->GetLocalUserInfo(&info);
    return info.user;
}

void NetworkManager::Update() {
    if (GetSessionState() == kConnecting) {
        RunConnectStep();
    }
    RunDisconnectNotice();
    // The connection may be replaced by what runs below; keep it alive through the frame.
    std::shared_ptr<CommunicationBase> slot = m_slots[1];
    if (slot && slot->IsOpen()) {
        slot->Update();
        slot->Tick();
    }
    if (slot) {
        ReceiveAll(*slot);
    }
    RunStateReport();
}

void NetworkManager::RunConnectStep() {
    if (!m_active) {
        return;
    }
    switch (GetConnectStep()) {
    case 0:
        m_active->Start(params);
        m_connectStep->SetStep(1);
        break;
    case 1:
        if (m_active->IsConnected()) {
            m_connectStep->SetStep(2);
        }
        break;
    case 2:
        m_isGuest = m_active->IsLobbyHost() ? 0 : 1;
        SetSessionState(kConnected);
        break;
    default:
        break;
    }
}

void NetworkManager::RunDisconnectNotice() {
    if (noticeSuppressed != 0 || quiet != 0) {
        return;
    }
    const int32_t eventType = Velk::Hardware::GetEventType();
    if (Velk::Hardware::GetEventModeOpen() != 1 || (eventType != 0 && eventType != 3) ||
        GetSessionState() != kEnded || (m_active && m_active->IsConnected())) {
        return;
    }
    Velk::HardwareNoticeSet& notices = Velk::HardwareInput::GetInstance().GetNotices();
    if (!notices.IsRaised(kDisconnectNotice)) {
        notices.SetData(kDisconnectNotice, 4, 1);
        notices.Raise(kDisconnectNotice, true);
    }
}

void NetworkManager::ReceiveAll(CommunicationBase& connection) {
    std::shared_ptr<std::vector<uint8_t>> packet;
    uint32_t sequence = 0;
    uint64_t transportSender = 0;
    while (connection.PopReceived(&packet, &sequence, &transportSender)) {
        if (packet->size() < kPacketHeaderSize) {
            continue;
        }
        const int32_t type = ReadAt<int32_t>(*packet, 20);
        if (type == kStateReportType && packet->size() < 28) {
            continue;
        }
        const uint64_t sender = ReadAt<uint64_t>(*packet, 8);
        if (sender != 0 && transportSender != 0 && sender != transportSender) {
            LogPrint("Network", "packet of type %d names another sender than its datagram; dropped", type);
            continue;
        }
        if (type == kStateReportType) {
            m_previousPeerState = m_peerState;
            m_peerState = ReadAt<int32_t>(*packet, 24);
        } else if (type == kIgnoredPacketType) {
            continue;
        } else if (m_active.get() == &connection) {
            AcceptPacket(packet, sequence);
        }
    }
}

void NetworkManager::AcceptPacket(std::shared_ptr<std::vector<uint8_t>> packet, uint32_t sequence) {
    const int32_t type = ReadAt<int32_t>(*packet, 20);
    if (ReadAt<int32_t>(*packet, 16) == 0) {
        auto it = std::find_if(m_table.begin(), m_table.end(), [&](const PacketSlot& slot) {
            return slot.type == type && ChannelOf(slot.sequence) == ChannelOf(sequence);
        });
        if (it != m_table.end()) {
            if (CounterOf(it->sequence) >= CounterOf(sequence)) {
                return;
            }
            it->sequence = sequence;
            if (it->bytes != nullptr && it->bytes.use_count() == 1) {
                // Nobody else holds the kept buffer: take the new bytes into it.
                it->bytes->swap(*packet);
            } else {
                it->bytes = std::move(packet);
            }
            return;
        }
    }
    m_table.push_back({type, sequence, std::move(packet)});
}

void NetworkManager::RunStateReport() {
    m_reportTimer.Advance(FrameTime::CurrentDelta());
    if (m_reportTimer.running) {
        return;
    }
    Packet report(kStateReportType, kStateReportSize);
    report.SetSender(GetLocalUserId());
    const int32_t state =
        leaving != 0 || (m_active && m_active == m_slots[1]) ? kEnded : GetSessionState();
    report.Write<int32_t>(24, state);
    if (m_active) {
        m_active->Send(report.Data(), report.Size(), false);
    }
    m_reportTimer.Start();
}

} // namespace Vantor::Network
