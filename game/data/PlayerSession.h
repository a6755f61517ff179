#pragma once
// The player session: the one object that stands for the presence of a player. It keeps what the
// card reader and the card service returned for the player's card (touch info, authentication info,
// the service account block, the display name) and runs, one frame at a time, the long operations
// that move the player's licence and progress records between the card, the card service and the
// save system: reading a card, taking over an old licence card, registering, sending the
// registration URL, downloading and uploading the records, switching avatar slots and saving.
//
// The records themselves live in the arcade save block; the session reaches the cabinet through
// HardwareInput's session devices. The game root creates it at start-up (the constructor makes it
// the process-wide instance) and it lives until shutdown. Main thread only.

#include "game/spine/CardSessionDevices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vantor {
struct StepState;
} // namespace Vantor

namespace Vantor::Velk {

class AvatarSlotTransfer;
class CardDataHolder;

// Error codes of the session (0: none).
enum SessionError : int32_t {
    kSessionOk = 0,
    kSessionNoCard = 1,        // reader failed, authentication refused, no slot to apply, no arcade block
    kSessionWrongCard = 2,     // a read record of a kind the operation does not take
    kSessionTooNew = 4,        // a record newer than this program
    kSessionServiceDown = 5,   // service status -42, -43, -44
    kSessionBadData = 6,       // records missing, invalid or too long; migration or conversion failed
    kSessionTakenOver = 7,     // service status -35; the card was taken over already
    kSessionBlankCard = 8,     // an old card without a registered player
    kSessionServiceError = 9,  // a refused request, another status, a failed or missing result
    kSessionRegisterError = 12,
    kSessionUrlError = 13,
    kSessionServiceBusy = 14,  // service status -32
};

// The player's service account: date and time of the last registration or upload (six values), a
// 32-bit value, the user id as decimal text in bytes 28..63, a 64-bit value in bytes 64..71.
struct AccountBlock {
    static constexpr uint32_t kSize = 72;
    static constexpr uint32_t kIdTextAt = 28;
    static constexpr uint32_t kIdTextEnd = 64;
    std::array<uint8_t, kSize> bytes{};

    uint32_t GetValue(int32_t index) const;
    void SetValue(int32_t index, uint32_t value);
    std::string GetIdText() const;
    void SetIdText(const std::string& text);
};

// Top states of the session.
enum SessionState : int32_t {
    kSessionIdle = 0,
    kSessionCardRead = 1,
    kSessionCardLoad = 2,
    kSessionRegister = 3,
    kSessionUrlTransfer = 4,
    kSessionDownload = 5,
    kSessionSave = 6,
    kSessionUpload = 7,
    kSessionNewAvatarSlot = 8,
    kSessionSwitchAvatarSlot = 9,
    kSessionNewPlayer = 10,
};

class PlayerSession {
public:
    static constexpr const char* kUnknownUser = "unknown_user";
    // The save blocks a session save asks for: common, play, arcade and title data.
    static constexpr uint32_t kSaveMask = 0x1029;
    // Received records (licence and progress) longer than this are refused.
    static constexpr uint32_t kMaxRecordPair = 1420;
    // The licence and progress records together, as an upload sends them.
    static constexpr uint32_t kUploadLength = 6729;
    // The game-data setting (section "PlayerSession", key "RegistrationPage") that holds the card
    // service's registration page address, query included up to the access code ("...?id=045&ac=").
    static constexpr const char* kSettingsSection = "PlayerSession";
    static constexpr const char* kRegistrationPageKey = "RegistrationPage";

    PlayerSession();
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    static PlayerSession* GetInstance();

    // Once per frame: runs the step of the top state (nothing while idle).
    void Update();
    // Stops the reader, forgets the card, the account and the pending slot, writes fresh player
    // records, names the player "unknown_user", clears every status and flag and goes idle.
    void Reset();

    // Requests: each clears the error and the cancel flag, then sets the top state.
    void RequestCardRead();
    void RequestCardLoad();
    void RequestRegister();
    void RequestUrlTransfer();
    void RequestDownload();
    // First stamps the clock's time value into the current avatar slot's slot value.
    void RequestSave();
    void RequestNewAvatarSlot(int32_t slot);
    // Nothing at all when slot is the current slot.
    void RequestSwitchAvatarSlot(int32_t slot);
    void RequestNewPlayer();

    int32_t GetState() const;
    int32_t GetSubState() const;
    bool IsIdle() const { return GetState() == kSessionIdle; }
    int32_t GetError() const { return m_error; }
    int32_t GetCurrentSlot() const { return m_currentSlot; }
    int32_t GetRequestedSlot() const { return m_requestedSlot; }
    bool IsCancelled() const { return m_cancel; }
    // The card login screen aborts the operation in progress.
    void SetCancel(bool on) { m_cancel = on; }
    int32_t GetReaderStatus() const { return m_readerStatus; }
    int32_t GetServiceStatus() const { return m_serviceStatus; }
    uint32_t GetCardKind() const { return m_cardKind; }
    bool IsLoadMode() const { return m_loadMode; }
    bool GetAccountFlag() const { return m_accountFlag; }
    const CardTouchInfo& GetTouchInfo() const { return m_touch; }
    const CardAuthInfo& GetAuthInfo() const { return m_auth; }
    const AccountBlock& GetAccount() const { return m_account; }
    AccountBlock& GetAccount() { return m_account; }
    const std::string& GetDisplayName() const { return m_displayName; }
    const std::string& GetSubAccountId() const { return m_subAccountId; }
    // The last registration URL (kept, never logged).
    const std::string& GetUrl() const { return m_url; }
    const CardDataHolder& GetHolder() const { return *m_holder; }
    const AvatarSlotTransfer* GetPendingSlot() const { return m_pending.get(); }

    // False without the arcade data block; else true when both the player's name and the current
    // avatar's name are empty.
    static bool IsPlayerUnnamed();
    // The account's user id text as an unsigned decimal number: 0 when empty or not a number (the
    // reason is logged); digits followed by other characters give the digits' value.
    uint64_t GetUserIdNumber() const;

    // The session mark of the game flow (0: none).
    int32_t SessionMark() const { return m_mark; }
    void SetSessionMark(int32_t mark) { m_mark = mark; }

private:
    friend struct PlayerSessionTestAccess;

    // The arcade save block's image; null without the block.
    static uint8_t* ArcadeImage();
    void Request(int32_t state);
    void Finish();
    void SetError(int32_t code);
    void ClearAccount();
    void ClearHolder();
    CardSessionDevices& Devices() const;
    int32_t SubSub() const;
    void SetSubSub(int32_t step);
    void SetSub(int32_t step);
    bool SubDone() const;
    void Refuse();

    // Shared steps.
    bool PollCardReader();
    bool PollService();
    void CheckCancel();
    int32_t FetchCardData();
    bool ReadCard();
    bool Authenticate();
    void ApplyPlayerData(const uint8_t* data, uint32_t length);
    static void ResetPlayerData();
    bool QueryTakeOver();

    // Top states run here; 3 to 9 are the service exchanges (PlayerSessionExchanges.cpp).
    void RunCardRead();
    void LoadCardData();
    void RunNewPlayer();
    void RunRegister();
    void RunUrlTransfer();
    void RunDownload();
    void RunSave();
    void RunUpload();
    void RunNewAvatarSlot();
    void RunSwitchAvatarSlot();

    bool RegisterUser();
    bool DownloadPlayerData();
    bool RefreshAccessCode();
    bool TransferUrl();
    bool PackCurrentSlot();
    bool SyncSlot(bool sendOnly);
    bool UploadSlot();
    bool ApplySlot();
    bool UploadPlayerData();
    ServiceRequest BuildUploadRequest();
    ServiceRequest BuildCardRecordRequest() const;
    void AddTerminalFields(ServiceRequest& request, uint32_t* terminalId);
    // One exchange with the service on the sub-sub-state: step 0 runs send (accepted -> 1, refused ->
    // error 9; an error send sets itself ends the exchange), step 1 polls the service and, once it is
    // done, runs finish (which sees any error) -> 2. Returns done.
    bool RunExchange(const std::function<bool()>& send, const std::function<void()>& finish);
    // A query with the terminal word; *terminalId the terminal's id (-1 without a terminal record).
    ServiceQuery MakeQuery(const std::string& idText, int32_t kind, int32_t mode, int32_t* terminalId) const;
    // A register or download request; *terminalId as above.
    ServiceAuthRequest MakeAuthRequest(int32_t* terminalId) const;
    // A result record of the given kind; a missing one (or one whose payload is too short for
    // what is read of it) is error 9.
    const ServiceResult* TakeResult(const ServiceResult* result, size_t payloadNeeded);

    std::shared_ptr<StepState> m_top;
    std::shared_ptr<StepState> m_sub;
    std::shared_ptr<StepState> m_subSub;
    CardTouchInfo m_touch;
    std::unique_ptr<CardDataHolder> m_holder;
    uint32_t m_cardKind = 0;
    CardAuthInfo m_auth;
    AccountBlock m_account;
    std::string m_displayName;
    std::string m_subAccountId;
    std::string m_url;
    std::unique_ptr<AvatarSlotTransfer> m_pending;
    uint8_t m_currentSlot = 0;
    uint8_t m_requestedSlot = 0;
    int32_t m_readerStatus = 0;
    int32_t m_serviceStatus = 0;
    int32_t m_error = 0;
    bool m_loadMode = false;
    bool m_cancel = false;
    bool m_accountFlag = false;
    int32_t m_mark = 0;
};

// The process-wide series index of the play, handed to CurrentPlayRecord::Begin (0 until set).
int32_t SeriesIndex();
void SetSeriesIndex(int32_t index);

// True when there is no player session, or when the current avatar slot's stored play date
// (progress fields 405..407) is the cabinet board's date today.
bool HasPlayedToday();

} // namespace Vantor::Velk
