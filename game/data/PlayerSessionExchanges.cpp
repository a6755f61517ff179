// The player session's exchanges with the card service: registration, the registration URL,
// download and upload of the player records, the avatar slot changes with their slot uploads and
// the save that flushes a pending slot first.

#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/data/AvatarSlotTransfer.h"
#include "game/data/CardDataHolder.h"
#include "game/data/PlayerRecord.h"
#include "game/data/PlayerSession.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SaveDataManager.h"
#include "game/data/PlayDataFront.h"
#include "game/resource/CurrentPlayRecord.h"
#include "game/resource/GameData.h"

#include <boost/format.hpp>

#include <cstdio>
#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr uint32_t kRegisteredYear = 2001;
constexpr int32_t kSlotKind = 9;
constexpr int32_t kCardRecordKind = 1;
constexpr uint32_t kAccountPayloadAt = 112;
constexpr uint32_t kSlotDatePayloadAt = 72;
constexpr uint32_t kDateSize = 24;
constexpr uint32_t kTextLimit = 64;

void CopyAccount(AccountBlock& account, const ServiceResult& result) {
    std::memcpy(account.bytes.data(), result.payload.data() + kAccountPayloadAt, AccountBlock::kSize);
}

// Bytes that may appear as they are in a URL query value.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string PercentEncode(const uint8_t* bytes, size_t limit) {
    std::string out;
    for (size_t i = 0; i < limit && bytes[i] != 0; ++i) {
        if (IsUnreserved(bytes[i])) {
            out.push_back(static_cast<char>(bytes[i]));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", bytes[i]);
            out += hex;
        }
    }
    return out;
}

std::string SubAccountId(int32_t slot, uint64_t userId) {
    char text[32];
    std::snprintf(text, sizeof(text), "%02d%010llu", slot + 1, static_cast<unsigned long long>(userId));
    return text;
}

void SetDateOf(std::array<uint8_t, kDateSize>& date, const CabinetDateTime& time) {
    const uint32_t values[6] = {static_cast<uint32_t>(time.year),   static_cast<uint32_t>(time.month),
                                static_cast<uint32_t>(time.day),    static_cast<uint32_t>(time.hour),
                                static_cast<uint32_t>(time.minute), static_cast<uint32_t>(time.second)};
    std::memcpy(date.data(), values, kDateSize);
}

void StampRequest(ServiceRequest& request, uint32_t slot, uint32_t level) {
    if (CurrentPlayRecord* play = CurrentPlayRecord::GetInstance()) {
        play->FillRequestFields(request.stamp, slot, level);
    } else {
        request.stamp.slot = slot;
        request.stamp.level = level;
        request.stamp.statusA = CurrentPlayRecord::kNoPlayer;
    }
}

} // namespace

// --- Sub-step machines ------------------------------------------------------------------------------

bool PlayerSession::RegisterUser() {
    const auto send = [this] {
        int32_t terminalId = -1;
        const ServiceAuthRequest request = MakeAuthRequest(&terminalId);
        return Devices().RequestRegister(terminalId, request, 1);
    };
    const auto finish = [this] {
        if (m_error == 0) {
            if (const ServiceResult* result =
                    TakeResult(Devices().GetRegisterResult(), kAccountPayloadAt + AccountBlock::kSize)) {
                CopyAccount(m_account, *result);
                m_account.SetValue(0, kRegisteredYear);
                m_account.SetValue(1, 1);
                m_account.SetValue(2, 1);
                m_accountFlag = false;
            }
        }
        // Any error while waiting reads as a registration error.
        if (m_error != 0) {
            SetError(kSessionRegisterError);
        }
    };
    return RunExchange(send, finish);
}

bool PlayerSession::DownloadPlayerData() {
    const auto send = [this] {
        m_account = {};
        int32_t terminalId = -1;
        const ServiceAuthRequest request = MakeAuthRequest(&terminalId);
        return Devices().RequestDownload(terminalId, request, 1);
    };
    const auto finish = [this] {
        m_accountFlag = m_serviceStatus == -41;
        if (m_error != 0 || m_accountFlag) {
            return;
        }
        if (const ServiceResult* result =
                TakeResult(Devices().GetDownloadResult(), kAccountPayloadAt + AccountBlock::kSize)) {
            if (result->status == 1) {
                CopyAccount(m_account, *result);
                ApplyPlayerData(result->data.empty() ? nullptr : result->data.data(),
                                static_cast<uint32_t>(result->data.size()));
            } else {
                SetError(kSessionServiceError);
            }
        }
    };
    return RunExchange(send, finish);
}

bool PlayerSession::RefreshAccessCode() {
    const auto send = [this] { return Devices().RequestAccessCode(m_touch, 1); };
    const auto finish = [this] {
        if (m_error != 0) {
            return;
        }
        if (const ServiceResult* result = TakeResult(Devices().GetAccessCodeResult(), CardTouchInfo::kAccessCodeSize)) {
            if (result->status == 1) {
                std::memcpy(m_touch.bytes.data() + CardTouchInfo::kAccessCodeAt, result->payload.data(),
                            CardTouchInfo::kAccessCodeSize);
            } else {
                SetError(kSessionServiceError);
            }
        }
    };
    return RunExchange(send, finish);
}

bool PlayerSession::TransferUrl() {
    if (SubSub() == 0) {
        const char* page = GameData::Get().FindText(kSettingsSection, kRegistrationPageKey);
        // The access code goes into the query percent-encoded, never more than its 24 bytes.
        const std::string code =
            PercentEncode(m_touch.bytes.data() + CardTouchInfo::kAccessCodeAt, CardTouchInfo::kAccessCodeSize);
        m_url = (boost::format("%s%s") % (page != nullptr ? page : "") % code).str();
        if (Devices().SendUrl(m_touch, m_url, std::u16string())) {
            SetSubSub(1);
        }
    } else if (SubSub() == 1) {
        CheckCancel();
        if (PollCardReader()) {
            if (m_error != 0) {
                SetError(kSessionUrlError);
            }
            SetSubSub(2);
        }
    }
    return SubDone();
}

bool PlayerSession::PackCurrentSlot() {
    uint8_t* arcade = ArcadeImage();
    if (arcade == nullptr) {
        SetError(kSessionBadData);
        return true;
    }
    m_pending = std::make_unique<AvatarSlotTransfer>(m_currentSlot);
    uint8_t* progress = arcade + PlayerRecord::kImageProgressAt;
    PlayerRecord::StoreChecksum(progress, PlayerRecord::kProgressSize);
    if (!PlayerRecord::IsProgressRecordValid(progress, PlayerRecord::kProgressSize)) {
        SetError(kSessionBadData);
        return true;
    }
    uint8_t* record = m_pending->Record();
    if (record == nullptr) {
        LogPrint("PlayerSession", "no memory for the record of avatar slot %d", m_currentSlot);
        SetError(kSessionBadData);
        return true;
    }
    PlayerRecord::UpgradeProgressRecord(progress, PlayerRecord::kProgressSize, record);
    if (PlayerRecord::IsRecordTooNew(record)) {
        SetError(kSessionTooNew);
    } else if (PlayerRecord::CheckProgressValues(record)) {
        std::memcpy(m_pending->Date().data(), m_account.bytes.data(), kDateSize);
    } else {
        SetError(kSessionBadData);
    }
    return true;
}

bool PlayerSession::SyncSlot(bool sendOnly) {
    const auto send = [this] {
        const int32_t slot = m_pending != nullptr ? m_pending->Slot() : 0;
        m_subAccountId = SubAccountId(slot, GetUserIdNumber());
        int32_t terminalId = -1;
        const ServiceQuery query = MakeQuery(m_subAccountId, kSlotKind, 1, &terminalId);
        return Devices().Query(terminalId, query, 1);
    };
    const auto finish = [this, sendOnly] {
        if (m_error != 0) {
            return;
        }
        const ServiceResult* result = TakeResult(Devices().GetQueryResult(), kSlotDatePayloadAt + kDateSize);
        if (result == nullptr || result->status != 1 || m_pending == nullptr) {
            return;
        }
        std::memcpy(m_pending->Date().data(), result->payload.data() + kSlotDatePayloadAt, kDateSize);
        if (!sendOnly) {
            const int32_t code = m_pending->LoadRecord(result->data.empty() ? nullptr : result->data.data(),
                                                       static_cast<uint32_t>(result->data.size()));
            if (code != 0) {
                SetError(code);
            }
        }
    };
    return RunExchange(send, finish);
}

void PlayerSession::AddTerminalFields(ServiceRequest& request, uint32_t* terminalId) {
    const TerminalRecord* terminal = Devices().GetTerminalInfo(-1);
    request.terminalWord = terminal != nullptr ? static_cast<uint32_t>(terminal->terminalWord) : 0;
    request.terminalDate = terminal != nullptr ? terminal->date : Devices().GetLocalDateTime();
    *terminalId = terminal != nullptr ? static_cast<uint32_t>(terminal->terminalId) : static_cast<uint32_t>(-1);
}

bool PlayerSession::UploadSlot() {
    const auto send = [this] {
        if (m_pending == nullptr || m_pending->Record() == nullptr) {
            SetError(kSessionNoCard);
            return false;
        }
        PlayerRecord::StoreChecksum(m_pending->Record(), PlayerRecord::kProgressSize);
        ServiceRequest request = BuildUploadRequest();
        request.SetIdText(SubAccountId(m_pending->Slot(), GetUserIdNumber()));
        request.SetKind(kSlotKind);
        std::memcpy(request.account.data(), m_pending->Date().data(), kDateSize);
        request.data = m_pending->Record();
        request.dataLength = PlayerRecord::kProgressSize;
        uint32_t terminalId = 0;
        AddTerminalFields(request, &terminalId);
        const uint8_t* license = PlayerRecord::GetLicenseRecord();
        const int32_t leading = license != nullptr ? PlayerRecord::GetLeadingSlot(license) : 0;
        StampRequest(request, static_cast<uint32_t>(leading),
                     license != nullptr ? static_cast<uint32_t>(PlayerRecord::GetSlotLevel(license, leading)) : 0);
        return Devices().Upload(static_cast<int32_t>(terminalId), &request, 1);
    };
    const bool done = RunExchange(send, [] {});
    if (done) {
        m_pending.reset();
    }
    return done;
}

bool PlayerSession::ApplySlot() {
    uint8_t* arcade = ArcadeImage();
    if (m_pending == nullptr) {
        SetError(kSessionNoCard);
    } else if (arcade == nullptr || m_pending->Record() == nullptr) {
        SetError(kSessionBadData);
    } else {
        std::memcpy(arcade + PlayerRecord::kImageProgressAt, m_pending->Record(), PlayerRecord::kProgressSize);
        m_currentSlot = static_cast<uint8_t>(m_pending->Slot());
    }
    m_pending.reset();
    return true;
}

bool PlayerSession::UploadPlayerData() {
    const auto send = [this] {
        uint8_t* arcade = ArcadeImage();
        if (arcade == nullptr) {
            SetError(kSessionBadData);
            return false;
        }
        uint8_t* license = arcade + PlayerRecord::kImageLicenseAt;
        PlayerRecord::StoreChecksum(license, PlayerRecord::kLicenseSize);
        PlayerRecord::StoreChecksum(arcade + PlayerRecord::kImageProgressAt, PlayerRecord::kProgressSize);
        ServiceRequest requests[2] = {BuildUploadRequest(), BuildCardRecordRequest()};
        uint32_t terminalId = 0;
        AddTerminalFields(requests[0], &terminalId);
        AddTerminalFields(requests[1], &terminalId);
        const int32_t slot = PlayerRecord::GetLeadingSlot(license);
        const uint32_t level = (PlayerRecord::GetSlotWord(license, slot) >> 6) & 0x7F;
        StampRequest(requests[0], static_cast<uint32_t>(slot), level);
        StampRequest(requests[1], static_cast<uint32_t>(slot), level);
        if (!Devices().Upload(static_cast<int32_t>(terminalId), requests, 2)) {
            return false;
        }
        std::array<uint8_t, kDateSize> date{};
        SetDateOf(date, requests[0].date);
        std::memcpy(m_account.bytes.data(), date.data(), kDateSize);
        return true;
    };
    return RunExchange(send, [] {});
}

ServiceRequest PlayerSession::BuildUploadRequest() {
    ServiceRequest request;
    const CabinetDateTime now = Devices().GetLocalDateTime();
    request.date = now;
    request.date2 = now;
    request.account = m_account.bytes;
    const uint8_t* license = PlayerRecord::GetLicenseRecord();
    if (IsPlayerUnnamed() || license == nullptr) {
        request.name = kUnknownUser;
        request.age = 0;
        request.birthMonth = 1;
        request.birthDay = 1;
    } else {
        request.name = PlayDataFront::GetPlayerName();
        const uint32_t birthYear = PlayerRecord::ReadLicenseField32(license, 7);
        const uint32_t month = PlayerRecord::ReadLicenseField32(license, 8);
        const uint32_t day = PlayerRecord::ReadLicenseField32(license, 9);
        int32_t age = now.year - static_cast<int32_t>(birthYear);
        if (now.month * 100 + now.day < static_cast<int32_t>(month * 100 + day)) {
            --age;
        }
        request.age = static_cast<uint8_t>(age);
        request.birthMonth = month;
        request.birthDay = day;
    }
    // The licence and progress records as they stand in the arcade image (bytes 1..6,729).
    uint8_t* arcade = ArcadeImage();
    request.data = arcade != nullptr ? arcade + PlayerRecord::kImageLicenseAt : nullptr;
    request.dataLength = arcade != nullptr ? kUploadLength : 0;
    return request;
}

ServiceRequest PlayerSession::BuildCardRecordRequest() const {
    ServiceRequest request;
    if (!m_holder->IsLoaded()) {
        return request;
    }
    const CabinetDateTime now = Devices().GetLocalDateTime();
    request.date = now;
    request.date2 = now;
    request.account = m_account.bytes;
    request.SetKind(kCardRecordKind);
    request.SetIdText(m_holder->IdText());
    request.secondText = m_holder->SecondIdText();
    request.textLimits[0] = 0;
    request.textLimits[1] = kTextLimit;
    request.data = m_holder->Record();
    request.dataLength = CardDataHolder::kRecordSize;
    return request;
}

// --- Top states 3 to 9 ----------------------------------------------------------------------------------

void PlayerSession::RunRegister() {
    if (RegisterUser()) {
        Finish();
    }
}

void PlayerSession::RunUrlTransfer() {
    if (TransferUrl() && GetState() == kSessionUrlTransfer) {
        Finish();
    }
}

void PlayerSession::RunDownload() {
    switch (GetSubState()) {
    case 0:
        if (DownloadPlayerData()) {
            SetSub(1);
        }
        break;
    case 1:
        if (m_cardKind != 2048 || RefreshAccessCode()) {
            SetSub(2);
        }
        break;
    default: break;
    }
    if (GetSubState() >= 2 || m_error != 0) {
        Finish();
    }
}

void PlayerSession::RunSave() {
    switch (GetSubState()) {
    case 0:
        if (m_pending == nullptr || SyncSlot(true)) {
            SetSub(1);
        }
        break;
    case 1:
        if (m_pending == nullptr || UploadSlot()) {
            SetSub(2);
        }
        break;
    case 2: {
        SaveDataManager* manager = SaveDataManager::GetInstance();
        if (SubSub() == 0) {
            if (manager != nullptr) {
                manager->RequestSave(kSaveMask);
            }
            SetSubSub(1);
        } else if (SubSub() == 1) {
            if (manager == nullptr || !manager->IsBusy()) {
                SetSubSub(2);
            }
        }
        if (SubSub() >= 2) {
            SetSub(3);
        }
        break;
    }
    default: break;
    }
    if (GetSubState() >= 3 || m_error != 0) {
        Finish();
    }
}

void PlayerSession::RunUpload() {
    if (GetSubState() == 0 && UploadPlayerData()) {
        SetSub(1);
    }
    if (GetSubState() >= 1 || m_error != 0) {
        Finish();
    }
}

void PlayerSession::RunNewAvatarSlot() {
    switch (GetSubState()) {
    case 0:
        PackCurrentSlot();
        SetSub(1);
        break;
    case 1:
        if (uint8_t* arcade = ArcadeImage()) {
            uint8_t* progress = arcade + PlayerRecord::kImageProgressAt;
            PlayerRecord::ResetProgressRecord(progress);
            PlayerRecord::UpgradeProgressRecord(progress, PlayerRecord::kProgressSize, progress);
        }
        m_currentSlot = m_requestedSlot;
        SetSub(2);
        break;
    default: break;
    }
    if (GetSubState() >= 2 || m_error != 0) {
        Finish();
    }
}

void PlayerSession::RunSwitchAvatarSlot() {
    switch (GetSubState()) {
    case 0:
        PackCurrentSlot();
        SetSub(1);
        break;
    case 1:
        if (SyncSlot(true)) {
            SetSub(2);
        }
        break;
    case 2:
        if (UploadSlot()) {
            SetSub(3);
        }
        break;
    case 3:
        m_pending = std::make_unique<AvatarSlotTransfer>(m_requestedSlot);
        SetSub(4);
        break;
    case 4:
        if (SyncSlot(false)) {
            SetSub(5);
        }
        break;
    case 5:
        ApplySlot();
        SetSub(6);
        break;
    default: break;
    }
    if (GetSubState() >= 6 || m_error != 0) {
        Finish();
    }
}

} // namespace Vantor::Velk
