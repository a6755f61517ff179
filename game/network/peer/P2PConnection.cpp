#include "game/network/peer/P2PConnection.h"

#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/network/peer/FrameTime.h"
#include "game/network/peer/SteamLobby.h"
#include "game/network/peer/SteamNetworkManager.h"
#include "game/network/peer/SteamTeamLobby.h"
#include "game/network/peer/WireBytes.h"
#include "game/resource/MessageTable.h"
#include "game/resource/MessageWindow.h"
#include "platform/steam/Steam.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Network {

using System::SteamNetwork::ReadWire;
using System::SteamNetwork::SteamLobby;
using System::SteamNetwork::SteamTeamLobby;
using System::SteamNetwork::WriteWire;

namespace {

constexpr uint32_t kDatagramLimit = 1200;
constexpr uint32_t kSendBufferSize = 10000;
constexpr uint32_t kRecordHeader = 6;
constexpr uint32_t kMaxCount = 255;
constexpr int32_t kNoticeMessageFile = 59;
constexpr int32_t kNoticeMessageEntry = 30;
constexpr int32_t kBannedStyle = 8;
constexpr int32_t kNoticeStyle = 27;
constexpr float kNoticeSeconds = 0.25f;
constexpr uint32_t kNoticeDimmer = 0x80000000u;

std::string LocalPlatformName() {
    Platform::Steam::Friends* friends = Platform::Steam::GetFriends();
    return friends != nullptr ? friends->GetPersonaName() : std::string();
}

} // namespace

P2PConnection::P2PConnection(System::SteamNetwork::SteamNetworkManager* lobbies)
    : CommunicationBase(lobbies), m_sendBuffer(kSendBufferSize, 0), m_sessionState(StepState::Create()),
      m_flowStep(StepState::Create()), m_readBuffer(System::SteamNetwork::kDatagramBufferSize, 0) {
    m_sessionState->link = m_flowStep;
}

P2PConnection::~P2PConnection() = default;

int32_t P2PConnection::GetSessionState() const {
    return m_sessionState->currentStep;
}

int32_t P2PConnection::GetFlowStep() const {
    return m_flowStep->currentStep;
}

void P2PConnection::SetFlowStep(int32_t step) {
    m_flowStep->SetStep(step);
}

void P2PConnection::SetSessionState(int32_t state, bool force) {
    const int32_t current = GetSessionState();
    if (current == kClosing && !force) {
        return;
    }
    if (state == kClosing && current == kConnecting) {
        state = kFailed;
    }
    m_sessionState->SetStep(state);
}

bool P2PConnection::IsPlatformOffline() const {
    Platform::Steam::User* user = Platform::Steam::GetUser();
    return user == nullptr || !user->IsLoggedOn();
}

bool P2PConnection::IsLobbyHost() const {
    const SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetLobby() : nullptr;
    return lobby != nullptr && lobby->HasValidId() && lobby->GetOwner() == m_lobbies->GetLocalUserId();
}

bool P2PConnection::IsTeamLobbyOwner(uint64_t user) const {
    const SteamTeamLobby* team = m_lobbies != nullptr ? m_lobbies->GetTeamLobby() : nullptr;
    return team != nullptr && team->HasValidId() && team->GetOwner() == user;
}

bool P2PConnection::IsTeamLobbyHost() const {
    return m_lobbies != nullptr && IsTeamLobbyOwner(m_lobbies->GetLocalUserId());
}

bool P2PConnection::IsLobbyFull() const {
    const SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetLobby() : nullptr;
    return IsConnected() && lobby != nullptr && lobby->PlatformMemberCount() == m_lobbies->GetSettings().maxMembers;
}

bool P2PConnection::IsMember(uint64_t user) const {
    return IsConnected() && m_lobbies != nullptr && m_lobbies->IsMember(user);
}

void P2PConnection::GetUserInfo(uint64_t user, PeerUserInfo* out) const {
    const uint64_t local = m_lobbies != nullptr ? m_lobbies->GetLocalUserId() : 0;
    out->name = user == local ? LocalPlatformName() : std::string();
    const SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetSessionLobby() : nullptr;
    System::SteamNetwork::LobbyUserInfo info;
    if (lobby == nullptr || !lobby->GetInfoFor(user, &info)) {
        out->isOwner = lobby == nullptr ? 1 : out->isOwner;
        return;
    }
    out->isOwner = info.owner == user ? 1 : 0;
    out->owner = info.owner;
    out->user = info.user;
    out->memberIndex = info.memberIndex;
    out->ownerGroup = info.ownerGroup;
    out->userGroup = info.userGroup;
}

void P2PConnection::GetLocalUserInfo(PeerUserInfo* out) const {
    GetUserInfo(m_lobbies != nullptr ? m_lobbies->GetLocalUserId() : 0, out);
}

uint32_t P2PConnection::SenderIndex() const {
    const SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetSessionLobby() : nullptr;
    const int32_t index = lobby != nullptr ? lobby->IndexOfMember(m_lobbies->GetLocalUserId()) : -1;
    return index >= 0 && index < 15 ? static_cast<uint32_t>(index) : 15u;
}

void P2PConnection::Begin() {
    ClearBanned();
    m_targetLobby = CandidateInfo{};
    m_noticeStep = 0;
    SetSessionState(kConnecting);
}

void P2PConnection::Close() {
    m_peerId = 0;
    if (m_lobbies != nullptr) {
        m_lobbies->LeaveAll();
    }
    m_noticeStep = 0;
    SetSessionState(kIdle, true);
}

void P2PConnection::Restart() {
    m_params.teamFlag = 0;
    SetSessionState(kConnecting);
}

void P2PConnection::WriteHeader(uint16_t kind, QueuedMessage& message) {
    WriteWire<uint64_t>(message.bytes.data(), 0);
    WriteWire<uint16_t>(message.bytes.data() + 8, kind);
}

void P2PConnection::QueueAck(uint32_t sequence) {
    if (std::find(m_acks.begin(), m_acks.end(), sequence) == m_acks.end()) {
        m_acks.push_back(sequence);
    }
}

void P2PConnection::Update() {
    if (m_lobbies != nullptr) {
        m_lobbies->UpdateLobbies();
    }
    switch (GetSessionState()) {
    case kConnecting:
        RunConnecting();
        break;
    case kConnected:
        RunConnected();
        break;
    case kClosing:
        RunClosing();
        break;
    default:
        break;
    }
    if (IsConnected()) {
        ReadDatagrams();
    }
}

bool P2PConnection::RunNotice(bool connecting) {
    switch (m_noticeStep) {
    case 0:
        if (IsPlatformOffline() || m_banned != 0) {
            if (connecting) {
                if (Velk::MessageWindow* window = Velk::MessageWindow::GetCommon()) {
                    window->Close();
                }
            }
            if (m_lobbies != nullptr) {
                m_lobbies->LeaveAll();
            }
            m_noticeStep = 1;
        } else if (!connecting && m_lost && !m_departed.empty()) {
            SetSessionState(kClosing);
            return true;
        }
        return false;
    case 1:
        if (Velk::MessageWindow* window = Velk::MessageWindow::GetCommon()) {
            if (m_banned != 0) {
                window->SetText("Banned", kBannedStyle, true);
            } else {
                window->SetText(Velk::MessageTable::GetInstance().GetText(kNoticeMessageEntry, kNoticeMessageFile),
                                kNoticeStyle, true);
            }
            window->Open(0, m_noticeLayer, kNoticeSeconds, kNoticeDimmer);
        } else {
            LogPrint("Network", "connection notice not shown: no message window");
        }
        m_noticeStep = 2;
        return false;
    case 2: {
        const Velk::MessageWindow* window = Velk::MessageWindow::GetCommon();
        if (window == nullptr || window->GetState() == Velk::MessageWindow::kClosed) {
            m_noticeStep = 3;
            SetSessionState(kClosing);
        }
        return false;
    }
    default:
        return false;
    }
}

void P2PConnection::LobbyOutcome() {
    const SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetLobby() : nullptr;
    if (lobby == nullptr || lobby->HasValidId()) {
        SetFlowStep(6);
    } else if (m_lobbies->WasLobbyRefused()) {
        SetBanned();
    } else {
        SetFlowStep(7);
    }
}

void P2PConnection::RunConnecting() {
    RunNotice(true);
    if (m_noticeStep == 1 || m_noticeStep == 2) {
        // The notice takes over until it has been closed.
        return;
    }
    SteamLobby* lobby = m_lobbies != nullptr ? m_lobbies->GetLobby() : nullptr;
    switch (GetFlowStep()) {
    case 0:
        SetFlowStep(1);
        break;
    case 1:
        if (m_params.teamFlag != 0) {
            SetFlowStep(8);
            break;
        }
        if (m_lobbies == nullptr) {
            SetFlowStep(7);
            break;
        }
        m_lobbies->CreateLobbyObject();
        m_lobbies->GetSettings().Assign(m_params);
        m_lobbies->GetSettings().SetLocalName(LocalPlatformName());
        SetFlowStep(m_params.role == 0 ? 3 : m_params.role == 1 ? 2 : 14);
        break;
    case 2:
        m_searching = 1;
        if (lobby == nullptr || lobby->Search()) {
            m_searching = 0;
            SetFlowStep(13);
        }
        break;
    case 3:
        if (lobby == nullptr || lobby->Create()) {
            LobbyOutcome();
        }
        break;
    case 4:
        if (lobby == nullptr) {
            SetFlowStep(6);
        } else if (lobby->Join(m_targetLobby.lobby)) {
            if (lobby->HasValidId()) {
                SetFlowStep(6);
            } else {
                m_joinRefusedFull = lobby->GetJoinResult() == SteamLobby::kJoinFull ? 1 : 0;
                SetFlowStep(7);
            }
        }
        break;
    case 6:
        SetSessionState(kConnected);
        break;
    case 7:
        SetSessionState(kFailed);
        break;
    case 8:
        if (lobby != nullptr) {
            lobby->SetJoinable(false);
        }
        if (lobby != nullptr && !lobby->HasValidId()) {
            m_params.teamFlag = 0;
            SetFlowStep(6);
        } else {
            SetFlowStep(9);
        }
        break;
    case 9: {
        SteamTeamLobby* team = m_lobbies != nullptr ? m_lobbies->GetTeamLobby() : nullptr;
        if (team == nullptr) {
            m_params.teamFlag = 0;
            SetFlowStep(6);
        } else if (team->JoinFlow()) {
            if (team->HasValidId()) {
                SetFlowStep(10);
            } else {
                m_params.teamFlag = 0;
                SetFlowStep(6);
            }
        }
        break;
    }
    case 10:
        m_params.teamJoined = 1;
        SetFlowStep(6);
        break;
    case 13:
        if (m_targetLobby.lobby > 0) {
            SetFlowStep(4);
        }
        break;
    case 14:
        if (lobby == nullptr || lobby->JoinFlow()) {
            LobbyOutcome();
        }
        break;
    default:
        break;
    }
}

void P2PConnection::RunConnected() {
    if (RunNotice(false)) {
        return;
    }
    Flush(FrameTime::CurrentNow());
}

void P2PConnection::RunClosing() {
    if (GetFlowStep() == 0 && (IsPlatformOffline() || m_banned != 0) && m_lost) {
        m_lost(0);
        SetFlowStep(1);
    }
}

bool P2PConnection::AppendRecord(const QueuedMessage& message, uint32_t* offset) {
    const uint32_t length = message.PayloadLength();
    if (*offset + kRecordHeader + length >= kDatagramLimit) {
        return false;
    }
    uint8_t* at = m_sendBuffer.data() + *offset;
    WriteWire<uint32_t>(at, message.Sequence());
    WriteWire<uint16_t>(at + 4, static_cast<uint16_t>(length));
    if (length > 0) {
        std::memcpy(at + kRecordHeader, message.Payload(), length);
    }
    *offset += kRecordHeader + length;
    return true;
}

void P2PConnection::Flush(float now) {
    if (now < m_lastFlush) {
        return;
    }
    // Only the bytes written below are sent: the buffer needs no clearing.
    uint32_t offset = 3;
    // The counts are single bytes: at most 255 entries of each kind go into one datagram.
    uint32_t acks = 0;
    while (acks < m_acks.size() && acks < kMaxCount && offset + 4 < kDatagramLimit) {
        WriteWire<uint32_t>(m_sendBuffer.data() + offset, m_acks[acks]);
        offset += 4;
        ++acks;
    }
    m_acks.erase(m_acks.begin(), m_acks.begin() + acks);
    uint32_t reliable = 0;
    for (Awaiting& entry : m_awaiting) {
        if (now - entry.lastSend < kResendSeconds) {
            continue;
        }
        if (reliable >= kMaxCount || !AppendRecord(entry.message, &offset)) {
            break;
        }
        entry.lastSend = now;
        ++entry.sendCount;
        ++reliable;
    }
    for (auto it = m_outgoing.begin(); it != m_outgoing.end();) {
        if (it->Kind() != kReliableKind) {
            ++it;
            continue;
        }
        if (reliable >= kMaxCount || !AppendRecord(*it, &offset)) {
            break;
        }
        m_awaiting.push_back({std::move(*it), now, 0});
        it = it == m_outgoing.begin() ? (m_outgoing.pop_front(), m_outgoing.begin()) : m_outgoing.erase(it);
        ++reliable;
    }
    uint32_t unreliable = 0;
    for (auto it = m_outgoing.begin(); it != m_outgoing.end();) {
        if (it->Kind() != kUnreliableKind) {
            ++it;
            continue;
        }
        if (unreliable >= kMaxCount || !AppendRecord(*it, &offset)) {
            break;
        }
        ReturnBuffer(std::move(it->bytes));
        it = it == m_outgoing.begin() ? (m_outgoing.pop_front(), m_outgoing.begin()) : m_outgoing.erase(it);
        ++unreliable;
    }
    if (acks == 0 && reliable == 0 && unreliable == 0) {
        return;
    }
    m_sendBuffer[0] = static_cast<uint8_t>(acks);
    m_sendBuffer[1] = static_cast<uint8_t>(reliable);
    m_sendBuffer[2] = static_cast<uint8_t>(unreliable);
    m_sendLength = static_cast<uint16_t>(offset);
    SteamLobby* lobby = nullptr;
    if (m_lobbies != nullptr) {
        SteamTeamLobby* team = m_lobbies->GetTeamLobby();
        lobby = team != nullptr && team->IsReady() ? team : m_lobbies->GetLobby();
    }
    const bool sent = lobby != nullptr && lobby->SendToPeers(m_sendBuffer.data(), m_sendLength);
    if (!sent && (m_noticeStep == 0 || m_noticeStep == 3)) {
        SetSessionState(kClosing);
    }
    m_lastFlush = now;
}

void P2PConnection::ReadDatagrams() {
    for (;;) {
        SteamLobby* lobby = nullptr;
        if (m_lobbies != nullptr) {
            lobby = m_lobbies->GetTeamLobby() != nullptr ? m_lobbies->GetTeamLobby() : m_lobbies->GetLobby();
        }
        if (lobby == nullptr) {
            return;
        }
        uint32_t length = static_cast<uint32_t>(m_readBuffer.size());
        uint64_t sender = 0;
        if (!lobby->ReadDatagram(m_readBuffer.data(), &length, &sender)) {
            return;
        }
        if (length > 0) {
            ParseDatagram(m_readBuffer.data(), length, sender);
        }
    }
}

void P2PConnection::ParseDatagram(const uint8_t* data, uint32_t length, uint64_t sender) {
    if (length < 3) {
        LogPrint("Network", "datagram of %u bytes from %llx dropped", length, static_cast<unsigned long long>(sender));
        return;
    }
    const uint32_t acks = data[0];
    const uint32_t counts[2] = {data[1], data[2]};
    uint32_t offset = 3;
    for (uint32_t i = 0; i < acks; ++i) {
        if (offset + 4 > length) {
            LogPrint("Network", "datagram of %u bytes ends inside its acknowledgements", length);
            return;
        }
        Acknowledge(ReadWire<uint32_t>(data + offset));
        offset += 4;
    }
    for (int32_t part = 0; part < 2; ++part) {
        const bool reliable = part == 0;
        for (uint32_t i = 0; i < counts[part]; ++i) {
            if (offset + kRecordHeader > length) {
                LogPrint("Network", "datagram of %u bytes ends inside a record header", length);
                return;
            }
            const uint32_t sequence = ReadWire<uint32_t>(data + offset);
            const uint32_t size = ReadWire<uint16_t>(data + offset + 4);
            if (offset + kRecordHeader + size > length) {
                LogPrint("Network", "record of %u bytes runs past the end of a %u-byte datagram", size, length);
                return;
            }
            const uint8_t* payload = data + offset + kRecordHeader;
            offset += kRecordHeader + size;
            if (kMessageHeaderSize + size > m_receiveScratch.size()) {
                LogPrint("Network", "record of %u bytes dropped: above the %zu-byte message buffer", size,
                         m_receiveScratch.size());
                continue;
            }
            QueuedMessage message;
            message.bytes = TakeBuffer(kMessageHeaderSize + size);
            WriteWire<uint64_t>(message.bytes.data(), GetPeerId());
            WriteWire<uint16_t>(message.bytes.data() + 8, reliable ? kReliableKind : kUnreliableKind);
            WriteWire<uint32_t>(message.bytes.data() + 12, sequence);
            if (size > 0) {
                std::memcpy(message.bytes.data() + kMessageHeaderSize, payload, size);
            }
            message.transportSender = sender;
            Deliver(std::move(message), reliable);
            if (reliable) {
                QueueAck(sequence);
            }
        }
    }
}

} // namespace Vantor::Network
