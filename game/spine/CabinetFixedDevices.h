#pragma once
// The cabinet devices that answer every query with a fixed result on this platform: the card
// service, the card dispenser, the backup storage, devices 10 to 12 and the card reader. Their
// answers are listed in query order (CabinetFixedDevice::Answer); the code that asks gives them
// their meaning. Main thread only.

#include "game/spine/CabinetDevice.h"
#include "game/spine/CardSessionDevices.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

// A card record of device 10: number, sub-number, three further values, then the card time
// (year, month, day, hour, minute, second) from value 5 on.
struct CabinetCardRecord {
    int32_t values[11] = {};
};

class CabinetCardService final : public CabinetFixedDevice {
public:
    int32_t Answer(int32_t query) const override;
    int32_t GetQueryCount() const override;

    // The player session's requests: every one is accepted and kept nowhere; authentication writes
    // nothing; the service status is 1 (finished with success) and no result record is given.
    bool Authenticate(const CardTouchInfo&, CardAuthInfo&) const { return true; }
    void Reset(int32_t) const {}
    bool Query(int32_t, const ServiceQuery&, int32_t) const { return true; }
    bool RequestDownload(int32_t, const ServiceAuthRequest&, int32_t) const { return true; }
    bool RequestRegister(int32_t, const ServiceAuthRequest&, int32_t) const { return true; }
    bool Upload(int32_t, const ServiceRequest*, int32_t) const { return true; }
    bool RequestAccessCode(const CardTouchInfo&, int32_t) const { return true; }
    int32_t GetServiceStatus() const { return 1; }
    const ServiceResult* GetResult() const { return nullptr; }
};

class CabinetCardDispenser final : public CabinetFixedDevice {
public:
    int32_t Answer(int32_t query) const override;
    int32_t GetQueryCount() const override;
    // Whether cards are paid out: false.
    bool IsPayout() const { return false; }
};

class CabinetBackupStorage final : public CabinetFixedDevice {
public:
    int32_t Answer(int32_t query) const override;
    int32_t GetQueryCount() const override;
};

class CabinetDevice10 final : public CabinetFixedDevice {
public:
    int32_t Answer(int32_t query) const override;
    int32_t GetQueryCount() const override;
    // The current card record of a slot (-1 any): null, no card is ever present.
    const CabinetCardRecord* GetCardRecord(int32_t slot) const { return nullptr; }
};

class CabinetDevice11 final : public CabinetFixedDevice {
public:
    int32_t Answer(int32_t query) const override;
    int32_t GetQueryCount() const override;
    // Its second query: the float 1.0.
    float GetLevel() const { return 1.0f; }
    // Its eighth query: 1, writing 0 to *out when given.
    int32_t Query(int32_t* out) const;
};

class CabinetDevice12 final : public CabinetFixedDevice {
public:
    int32_t Answer(int32_t query) const override;
    int32_t GetQueryCount() const override;
};

// Card read statuses of the card reader.
constexpr int32_t kCardReadNoCard = 2;

class CabinetCardReader final : public CabinetDevice {
public:
    // Configuration passed by the initialise step; kept, without effect on this platform.
    void SetChannel(int32_t value) { m_channel = value; }
    void SetPort(const char* port) { m_port = port != nullptr ? port : ""; }
    void SetMode(int32_t value) { m_mode = value; }
    void SetRetries(int32_t value) { m_retries = value; }
    int32_t GetChannel() const { return m_channel; }
    const std::string& GetPort() const { return m_port; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetRetries() const { return m_retries; }

    // Reads cards: status kCardReadNoCard; *count (when given) becomes 0.
    int32_t ReadCards(int32_t* count) const;

    // The player session's card reads: a read starts but never finishes (the status stays
    // kCardReadNoCard), so no read record or card data is ever given; sending a URL succeeds.
    bool StartRead() const { return true; }
    CardBytes GetReadRecord() const { return {}; }
    CardBytes GetCardData(CardBytes) const { return {}; }
    bool SendUrl(const CardTouchInfo&, const std::string&, const std::u16string&) const { return true; }
    void Stop() const {}

private:
    int32_t m_channel = 0;
    std::string m_port;
    int32_t m_mode = 0;
    int32_t m_retries = 0;
};

} // namespace Vantor::Velk
