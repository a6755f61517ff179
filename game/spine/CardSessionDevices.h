#pragma once
// What the player session asks of the cabinet: the card reader, the card service, the terminal
// record and the clock, as one interface. HardwareInput hands out the cabinet's own devices, whose
// answers are fixed on this platform (the reader never finishes a read, the service accepts every
// request and reports success without result data); tests install a scripted implementation.
// Main thread only.

#include "game/resource/CurrentPlayRecord.h"
#include "game/spine/CabinetClock.h"

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Velk {

// Bytes handed back by the card reader (data null: none).
struct CardBytes {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

// What the reader returned for a touched card: kind word first, the access code text in bytes 40..63.
struct CardTouchInfo {
    static constexpr uint32_t kSize = 140;
    static constexpr uint32_t kAccessCodeAt = 40;
    static constexpr uint32_t kAccessCodeSize = 24;
    std::array<uint8_t, kSize> bytes{};
};

// What the card service returned when it authenticated a card.
struct CardAuthInfo {
    static constexpr uint32_t kSize = 108;
    std::array<uint8_t, kSize> bytes{};
};

// A terminal record: the terminal id, the terminal word and the terminal's date.
struct TerminalRecord {
    int32_t terminalId = 0;
    int32_t terminalWord = 0;
    CabinetDateTime date;
};

// A query of the service: the terminal word, an id text, the query kind and its mode.
struct ServiceQuery {
    uint32_t terminalWord = 0;
    std::string idText;
    int32_t kind = 0;
    int32_t mode = 0;
};

// A register or download request: the terminal word and the authentication info.
struct ServiceAuthRequest {
    uint32_t terminalWord = 0;
    CardAuthInfo auth;
};

// The record handed to the service with an upload.
struct ServiceRequest {
    static constexpr uint32_t kAccountSize = 72;
    static constexpr uint32_t kIdTextAt = 28;
    static constexpr uint32_t kIdTextSize = 41;
    uint32_t terminalWord = 0;
    CabinetDateTime date;
    // Laid out as the session's account block; its 32-bit value at byte 24 is the request kind.
    std::array<uint8_t, kAccountSize> account{};
    std::string secondText;
    uint32_t textLimits[2] = {0, 0};
    std::string name;
    CabinetDateTime terminalDate;
    CabinetDateTime date2;
    uint32_t age = 0;
    uint32_t birthMonth = 0;
    uint32_t birthDay = 0;
    // Slot, level, the play values and licence values (CurrentPlayRecord::FillRequestFields).
    PlayRequestFields stamp;
    const uint8_t* data = nullptr;
    uint32_t dataLength = 0;

    uint32_t GetKind() const;
    void SetKind(uint32_t kind);
    // The id text field (at most 41 bytes, nul-terminated inside the account area when shorter).
    void SetIdText(const std::string& text);
    std::string GetIdText() const;
};

// A result of the service: status 1 is success; the payload's layout depends on the request (the
// account block at bytes 112..183, a date at bytes 72..95, access code text at bytes 0..23); data is
// the record or records handed back.
struct ServiceResult {
    int32_t status = 0;
    std::vector<uint8_t> payload;
    std::vector<uint8_t> data;
};

class CardSessionDevices {
public:
    virtual ~CardSessionDevices() = default;

    // --- Card reader ---
    virtual bool StartRead() = 0;
    // 0 failed, 1 a card was read, 2 or -301 still reading, other values end the read.
    virtual int32_t GetReaderStatus() = 0;
    virtual CardBytes GetReadRecord() = 0;
    virtual CardBytes GetCardData(CardBytes readRecord) = 0;
    virtual bool SendUrl(const CardTouchInfo& touch, const std::string& url, const std::u16string& text) = 0;
    virtual void StopReader() = 0;

    // --- Card service ---
    virtual bool Authenticate(const CardTouchInfo& touch, CardAuthInfo& out) = 0;
    virtual void ResetService(int32_t value) = 0;
    virtual bool Query(int32_t terminalId, const ServiceQuery& query, int32_t count) = 0;
    virtual bool RequestDownload(int32_t terminalId, const ServiceAuthRequest& request, int32_t count) = 0;
    virtual bool RequestRegister(int32_t terminalId, const ServiceAuthRequest& request, int32_t count) = 0;
    virtual bool Upload(int32_t terminalId, const ServiceRequest* requests, int32_t count) = 0;
    virtual bool RequestAccessCode(const CardTouchInfo& touch, int32_t count) = 0;
    virtual int32_t GetServiceStatus() = 0;
    // The result of the last request of its kind; null when the service gives none.
    virtual const ServiceResult* GetQueryResult() = 0;
    virtual const ServiceResult* GetDownloadResult() = 0;
    virtual const ServiceResult* GetRegisterResult() = 0;
    virtual const ServiceResult* GetAccessCodeResult() = 0;

    // --- Terminal and clock ---
    // The terminal record; null when there is none.
    virtual const TerminalRecord* GetTerminalInfo(int32_t which) = 0;
    // The local date and time as the clock's seconds count, cut to 32 bits.
    virtual uint32_t GetTimeValue() = 0;
    virtual CabinetDateTime GetLocalDateTime() = 0;
};

class HardwareInput;

// The fixed-answer devices of the cabinet behind the interface (HardwareInput's default).
std::unique_ptr<CardSessionDevices> MakeCabinetSessionDevices(HardwareInput& input);

} // namespace Vantor::Velk
