#include "game/data/PlayerSession.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/data/AvatarSlotTransfer.h"
#include "game/data/CardDataHolder.h"
#include "game/data/PlayerCardRecord.h"
#include "game/data/PlayerRecord.h"
#include "game/data/SaveArcadeData.h"
#include "game/data/SavePlayData.h"
#include "game/spine/CabinetClock.h"
#include "game/spine/HardwareInput.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

namespace Vantor::Velk {

namespace {

int32_t g_seriesIndex = 0;

constexpr uint32_t kCardKindTouch = 256;
constexpr uint32_t kCardKindTouchB = 2048;
constexpr uint32_t kCardKindData = 258;

// Reader statuses.
constexpr int32_t kReaderFailed = 0;
constexpr int32_t kReaderRead = 1;
constexpr int32_t kReaderBusy = 2;
constexpr int32_t kReaderBusyB = -301;

// The take-over query: request kind 1, mode 2; its result's entry count is its first payload word.
constexpr int32_t kTakeOverKind = 1;
constexpr int32_t kTakeOverMode = 2;

} // namespace

uint8_t* PlayerSession::ArcadeImage() {
    SaveArcadeData* block = SaveArcadeData::GetInstance();
    return block != nullptr ? block->Image().Data() : nullptr;
}

// --- AccountBlock ---------------------------------------------------------------------------------

uint32_t AccountBlock::GetValue(int32_t index) const {
    uint32_t value = 0;
    if (index >= 0 && index < 7) {
        std::memcpy(&value, bytes.data() + index * 4, sizeof(value));
    }
    return value;
}

void AccountBlock::SetValue(int32_t index, uint32_t value) {
    if (index >= 0 && index < 7) {
        std::memcpy(bytes.data() + index * 4, &value, sizeof(value));
    }
}

std::string AccountBlock::GetIdText() const {
    const char* begin = reinterpret_cast<const char*>(bytes.data() + kIdTextAt);
    return std::string(begin, strnlen(begin, kIdTextEnd - kIdTextAt));
}

void AccountBlock::SetIdText(const std::string& text) {
    std::memset(bytes.data() + kIdTextAt, 0, kIdTextEnd - kIdTextAt);
    std::memcpy(bytes.data() + kIdTextAt, text.data(), std::min<size_t>(text.size(), kIdTextEnd - kIdTextAt - 1));
}

// --- Life -----------------------------------------------------------------------------------------

PlayerSession::PlayerSession() {
    InstanceSlot<PlayerSession>::SetInstance(this);
    m_top = StepState::Create();
    m_sub = StepState::Create();
    m_subSub = StepState::Create();
    m_top->link = m_sub;
    m_sub->link = m_subSub;
    m_holder = std::make_unique<CardDataHolder>();
    m_displayName = kUnknownUser;
    Reset();
}

PlayerSession::~PlayerSession() {
    InstanceSlot<PlayerSession>::ClearInstance(this);
}

PlayerSession* PlayerSession::GetInstance() {
    return InstanceSlot<PlayerSession>::GetInstance();
}

CardSessionDevices& PlayerSession::Devices() const {
    return HardwareInput::GetInstance().GetSessionDevices();
}

void PlayerSession::Reset() {
    Devices().StopReader();
    m_touch = {};
    ClearHolder();
    m_cardKind = 0;
    m_auth = {};
    m_account = {};
    m_displayName = kUnknownUser;
    ResetPlayerData();
    m_pending.reset();
    m_currentSlot = 0;
    m_requestedSlot = 0;
    m_readerStatus = 0;
    m_serviceStatus = 0;
    m_error = 0;
    m_loadMode = false;
    m_cancel = false;
    m_accountFlag = false;
    Finish();
}

// --- Step states ----------------------------------------------------------------------------------

int32_t PlayerSession::GetState() const {
    return m_top->currentStep;
}

int32_t PlayerSession::GetSubState() const {
    return m_sub->currentStep;
}

int32_t PlayerSession::SubSub() const {
    return m_subSub->currentStep;
}

void PlayerSession::SetSubSub(int32_t step) {
    m_subSub->SetStep(step);
}

void PlayerSession::SetSub(int32_t step) {
    m_sub->SetStep(step);
}

bool PlayerSession::SubDone() const {
    return m_error != 0 || SubSub() >= 2;
}

void PlayerSession::Refuse() {
    SetError(kSessionServiceError);
    SetSubSub(2);
}

void PlayerSession::Finish() {
    m_top->SetStep(kSessionIdle);
}

void PlayerSession::Request(int32_t state) {
    m_error = 0;
    m_cancel = false;
    m_top->SetStep(state);
}

void PlayerSession::SetError(int32_t code) {
    m_error = code;
    if (code != 0 && GetState() != kSessionCardLoad && GetState() != kSessionUrlTransfer) {
        ClearAccount();
    }
}

void PlayerSession::ClearAccount() {
    m_account = {};
    m_accountFlag = false;
}

void PlayerSession::ClearHolder() {
    m_holder->Clear();
}

// --- Requests -------------------------------------------------------------------------------------

void PlayerSession::RequestCardRead() {
    Request(kSessionCardRead);
    m_touch = {};
    m_cardKind = 0;
}

void PlayerSession::RequestCardLoad() {
    Request(kSessionCardLoad);
    m_cardKind = 0;
}

void PlayerSession::RequestRegister() {
    Request(kSessionRegister);
}

void PlayerSession::RequestUrlTransfer() {
    Request(kSessionUrlTransfer);
}

void PlayerSession::RequestDownload() {
    Request(kSessionDownload);
}

void PlayerSession::RequestSave() {
    Request(kSessionSave);
    if (uint8_t* license = PlayerRecord::GetLicenseRecord()) {
        PlayerRecord::SetSlotValue(license, PlayerRecord::CurrentSlot(), Devices().GetTimeValue());
    }
}

void PlayerSession::RequestNewAvatarSlot(int32_t slot) {
    Request(kSessionNewAvatarSlot);
    m_requestedSlot = static_cast<uint8_t>(slot);
}

void PlayerSession::RequestSwitchAvatarSlot(int32_t slot) {
    if (slot == m_currentSlot) {
        return;
    }
    Request(kSessionSwitchAvatarSlot);
    m_requestedSlot = static_cast<uint8_t>(slot);
}

void PlayerSession::RequestNewPlayer() {
    Request(kSessionNewPlayer);
}

void PlayerSession::Update() {
    switch (GetState()) {
    case kSessionCardRead: RunCardRead(); break;
    case kSessionCardLoad: LoadCardData(); break;
    case kSessionRegister: RunRegister(); break;
    case kSessionUrlTransfer: RunUrlTransfer(); break;
    case kSessionDownload: RunDownload(); break;
    case kSessionSave: RunSave(); break;
    case kSessionUpload: RunUpload(); break;
    case kSessionNewAvatarSlot: RunNewAvatarSlot(); break;
    case kSessionSwitchAvatarSlot: RunSwitchAvatarSlot(); break;
    case kSessionNewPlayer: RunNewPlayer(); break;
    default: break;
    }
}

// --- Queries --------------------------------------------------------------------------------------

bool PlayerSession::IsPlayerUnnamed() {
    if (SaveArcadeData::GetInstance() == nullptr) {
        return false;
    }
    const SavePlayData* play = SavePlayData::GetInstance();
    if (play == nullptr) {
        return true;
    }
    const uint8_t* image = play->Image().Data();
    const size_t avatarName =
        SavePlayData::kAvatarNames + static_cast<size_t>(play->CurrentAvatarSlot()) * SavePlayData::kNameSize;
    return image[SavePlayData::kPlayerName] == 0 && image[avatarName] == 0;
}

uint64_t PlayerSession::GetUserIdNumber() const {
    const std::string text = m_account.GetIdText();
    if (text.empty()) {
        return 0;
    }
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    const char* begin = text.c_str() + at;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(begin, &end, 10);
    if (end == begin) {
        LogPrint("PlayerSession", "invalid stoull argument");
        return 0;
    }
    if (errno == ERANGE) {
        LogPrint("PlayerSession", "stoull argument out of range");
        return 0;
    }
    return static_cast<uint64_t>(value);
}

// --- Shared steps ---------------------------------------------------------------------------------

bool PlayerSession::PollCardReader() {
    m_readerStatus = Devices().GetReaderStatus();
    if (m_readerStatus == kReaderFailed) {
        SetError(kSessionNoCard);
        return true;
    }
    return m_readerStatus != kReaderBusy && m_readerStatus != kReaderBusyB;
}

bool PlayerSession::PollService() {
    m_serviceStatus = Devices().GetServiceStatus();
    switch (m_serviceStatus) {
    case 1:
    case 3:
    case -41: return true;
    case 2: return false;
    case -42:
    case -43:
    case -44: SetError(kSessionServiceDown); return true;
    case -35: SetError(kSessionTakenOver); return true;
    case -32: SetError(kSessionServiceBusy); return true;
    default: SetError(kSessionServiceError); return true;
    }
}

void PlayerSession::CheckCancel() {
    if (m_cancel) {
        Devices().StopReader();
        m_cancel = false;
        Finish();
    }
}

int32_t PlayerSession::FetchCardData() {
    const CardBytes record = Devices().GetReadRecord();
    if (record.data == nullptr) {
        return kSessionBadData;
    }
    if (record.length < sizeof(uint32_t)) {
        LogPrint("PlayerSession", "a read record of %u bytes has no card kind", record.length);
        return kSessionWrongCard;
    }
    std::memcpy(&m_cardKind, record.data, sizeof(m_cardKind));
    if (!m_loadMode) {
        if (m_cardKind == kCardKindTouch || m_cardKind == kCardKindTouchB) {
            m_touch = {};
            std::memcpy(m_touch.bytes.data(), record.data, std::min<uint32_t>(record.length, CardTouchInfo::kSize));
            return 0;
        }
        return kSessionWrongCard;
    }
    if (m_cardKind == kCardKindData) {
        const CardBytes data = Devices().GetCardData(record);
        if (data.data != nullptr) {
            m_holder->Load(data.data, data.length);
        }
        return 0;
    }
    return kSessionWrongCard;
}

bool PlayerSession::ReadCard() {
    if (SubSub() == 0) {
        if (Devices().StartRead()) {
            SetSubSub(1);
        }
    } else if (SubSub() == 1) {
        CheckCancel();
        if (PollCardReader()) {
            if (m_readerStatus == kReaderRead) {
                const int32_t code = FetchCardData();
                if (code != 0) {
                    SetError(code);
                }
            }
            SetSubSub(2);
        }
    }
    return SubDone();
}

bool PlayerSession::Authenticate() {
    if (!Devices().Authenticate(m_touch, m_auth)) {
        SetError(kSessionNoCard);
    }
    return true;
}

void PlayerSession::ResetPlayerData() {
    std::vector<uint8_t> image(PlayerRecord::kV1ImageSize);
    PlayerRecord::ResetVersion1Image(image.data());
    uint8_t* arcade = ArcadeImage();
    if (arcade == nullptr) {
        return;
    }
    PlayerRecord::UpgradeLicenseRecord(image.data(), PlayerRecord::kV1LicenseSize, arcade + PlayerRecord::kImageLicenseAt);
    PlayerRecord::UpgradeProgressRecord(image.data() + PlayerRecord::kV1LicenseSize, PlayerRecord::kV1ProgressSize,
                                        arcade + PlayerRecord::kImageProgressAt);
}

void PlayerSession::ApplyPlayerData(const uint8_t* data, uint32_t length) {
    uint8_t* arcade = ArcadeImage();
    if (arcade == nullptr) {
        SetError(kSessionNoCard);
        return;
    }
    uint8_t* license = arcade + PlayerRecord::kImageLicenseAt;
    uint8_t* progress = arcade + PlayerRecord::kImageProgressAt;
    PlayerRecord::ResetLicenseRecord(license);
    m_currentSlot = 0;
    if (length > kMaxRecordPair) {
        SetError(kSessionBadData);
        return;
    }
    if (data != nullptr && length > 0) {
        if (!PlayerRecord::IsRecordPairValid(data, length)) {
            SetError(kSessionBadData);
            return;
        }
        const uint32_t progressAt = static_cast<uint32_t>(PlayerRecord::FindProgressRecord(data) - data);
        PlayerRecord::UpgradeLicenseRecord(data, progressAt, license);
        PlayerRecord::UpgradeProgressRecord(data + progressAt, length - progressAt, progress);
    } else {
        ResetPlayerData();
    }
    if (PlayerRecord::IsRecordTooNew(license) || PlayerRecord::IsRecordTooNew(progress)) {
        SetError(kSessionTooNew);
        return;
    }
    if (PlayerRecord::CheckLicenseValues(license) && PlayerRecord::CheckProgressValues(progress)) {
        m_currentSlot = static_cast<uint8_t>(PlayerRecord::GetLeadingSlot(license));
    } else {
        SetError(kSessionBadData);
    }
}

const ServiceResult* PlayerSession::TakeResult(const ServiceResult* result, size_t payloadNeeded) {
    if (result == nullptr) {
        LogPrint("PlayerSession", "the card service reported success without a result record");
        SetError(kSessionServiceError);
        return nullptr;
    }
    if (result->status == 1 && result->payload.size() < payloadNeeded) {
        LogPrint("PlayerSession", "a result payload of %zu bytes is shorter than %zu", result->payload.size(),
                 payloadNeeded);
        SetError(kSessionServiceError);
        return nullptr;
    }
    return result;
}

bool PlayerSession::RunExchange(const std::function<bool()>& send, const std::function<void()>& finish) {
    if (SubSub() == 0) {
        if (send()) {
            SetSubSub(1);
        } else if (m_error == 0) {
            Refuse();
        } else {
            SetSubSub(2);
        }
    } else if (SubSub() == 1) {
        if (PollService()) {
            finish();
            SetSubSub(2);
        }
    }
    return SubDone();
}

ServiceQuery PlayerSession::MakeQuery(const std::string& idText, int32_t kind, int32_t mode,
                                      int32_t* terminalId) const {
    const TerminalRecord* terminal = Devices().GetTerminalInfo(-1);
    ServiceQuery query;
    query.terminalWord = terminal != nullptr ? static_cast<uint32_t>(terminal->terminalWord) : 0;
    query.idText = idText;
    query.kind = kind;
    query.mode = mode;
    *terminalId = terminal != nullptr ? terminal->terminalId : -1;
    return query;
}

ServiceAuthRequest PlayerSession::MakeAuthRequest(int32_t* terminalId) const {
    const TerminalRecord* terminal = Devices().GetTerminalInfo(-1);
    ServiceAuthRequest request;
    request.terminalWord = terminal != nullptr ? static_cast<uint32_t>(terminal->terminalWord) : 0;
    request.auth = m_auth;
    *terminalId = terminal != nullptr ? terminal->terminalId : -1;
    return request;
}

bool PlayerSession::QueryTakeOver() {
    const auto send = [this] {
        if (!m_holder->IsLoaded()) {
            SetError(kSessionBadData);
            return false;
        }
        int32_t terminalId = -1;
        const ServiceQuery query = MakeQuery(m_holder->IdText(), kTakeOverKind, kTakeOverMode, &terminalId);
        return Devices().Query(terminalId, query, 1);
    };
    const auto finish = [this] {
        if (m_error != 0) {
            return;
        }
        if (const ServiceResult* result = TakeResult(Devices().GetQueryResult(), sizeof(int32_t))) {
            int32_t entries = 0;
            if (result->payload.size() >= sizeof(entries)) {
                std::memcpy(&entries, result->payload.data(), sizeof(entries));
            }
            if (entries > 0) {
                SetError(kSessionTakenOver);
            }
        }
    };
    return RunExchange(send, finish);
}

// --- Top states of the card --------------------------------------------------------------------------

void PlayerSession::RunCardRead() {
    switch (GetSubState()) {
    case 0:
        Devices().ResetService(0);
        m_loadMode = false;
        SetSub(1);
        break;
    case 1:
        if (ReadCard()) {
            SetSub(2);
        }
        break;
    case 2:
        Authenticate();
        SetSub(3);
        break;
    case 3: SetSub(4); break;
    default: break;
    }
    if (GetState() == kSessionCardRead && (GetSubState() >= 4 || m_error != 0)) {
        Finish();
    }
}

void PlayerSession::LoadCardData() {
    switch (GetSubState()) {
    case 0:
        m_loadMode = true;
        SetSub(1);
        break;
    case 1:
        if (ReadCard()) {
            SetSub(m_error == 0 && m_holder->IsLoaded() ? 2 : 6);
        }
        break;
    case 2:
        if (QueryTakeOver()) {
            SetSub(3);
        }
        break;
    case 3:
        if (!PlayerCardRecord::Migrate(*m_holder)) {
            SetError(kSessionBadData);
        }
        SetSub(4);
        break;
    case 4:
        if (PlayerCardRecord::IsBlank(*m_holder)) {
            SetError(kSessionBlankCard);
        }
        SetSub(5);
        break;
    case 5: {
        std::vector<uint8_t> image(PlayerRecord::kV1ImageSize, 0);
        uint8_t* arcade = ArcadeImage();
        if (m_holder->IsLoaded() && m_holder->IsMigrated() && arcade != nullptr) {
            PlayerCardRecord::ConvertToArcadeData(image.data(), m_holder->Record());
            PlayerRecord::UpgradeLicenseRecord(image.data(), PlayerRecord::kV1LicenseSize,
                                               arcade + PlayerRecord::kImageLicenseAt);
            PlayerRecord::UpgradeProgressRecord(image.data() + PlayerRecord::kV1LicenseSize,
                                                PlayerRecord::kV1ProgressSize, arcade + PlayerRecord::kImageProgressAt);
        } else {
            SetError(kSessionBadData);
        }
        SetSub(6);
        break;
    }
    default: break;
    }
    if (GetState() != kSessionCardLoad) {
        return; // cancelled
    }
    if (m_error != 0) {
        ClearHolder();
        Finish();
    } else if (GetSubState() >= 6) {
        Finish();
    }
}

void PlayerSession::RunNewPlayer() {
    ApplyPlayerData(nullptr, 0);
    ClearHolder();
    Finish();
}

// --- Process-wide helpers -------------------------------------------------------------------------------

int32_t SeriesIndex() {
    return g_seriesIndex;
}

void SetSeriesIndex(int32_t index) {
    g_seriesIndex = index;
}

bool HasPlayedToday() {
    if (PlayerSession::GetInstance() == nullptr) {
        return true;
    }
    const uint8_t* progress = PlayerRecord::GetProgressRecord();
    if (progress == nullptr) {
        return false;
    }
    const CabinetDateTime today = CabinetClock::GetLocalDateTime();
    return PlayerRecord::GetSlotDate(progress) == today.year * 10000 + today.month * 100 + today.day;
}

} // namespace Vantor::Velk
