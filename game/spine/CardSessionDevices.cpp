#include "game/spine/CardSessionDevices.h"

#include "game/spine/CabinetFixedDevices.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/HardwareInput.h"

#include <algorithm>
#include <cstring>

namespace Vantor::Velk {

namespace {
constexpr uint32_t kKindAt = 24;
} // namespace

uint32_t ServiceRequest::GetKind() const {
    uint32_t kind = 0;
    std::memcpy(&kind, account.data() + kKindAt, sizeof(kind));
    return kind;
}

void ServiceRequest::SetKind(uint32_t kind) {
    std::memcpy(account.data() + kKindAt, &kind, sizeof(kind));
}

void ServiceRequest::SetIdText(const std::string& text) {
    // The field runs from byte 28 to the end of the area (into the 64-bit value).
    const size_t room = std::min<size_t>(kIdTextSize, kAccountSize - kIdTextAt);
    std::fill(account.begin() + kIdTextAt, account.end(), uint8_t{0});
    std::memcpy(account.data() + kIdTextAt, text.data(), std::min(text.size(), room - 1));
}

std::string ServiceRequest::GetIdText() const {
    const char* begin = reinterpret_cast<const char*>(account.data() + kIdTextAt);
    return std::string(begin, strnlen(begin, kAccountSize - kIdTextAt));
}

// The cabinet's own devices (fixed answers); a device that does not exist yet answers the same.
class CabinetSessionDevices final : public CardSessionDevices {
public:
    explicit CabinetSessionDevices(HardwareInput& input) : m_input(input) {}

    bool StartRead() override { return Reader().StartRead(); }
    int32_t GetReaderStatus() override { return Reader().GetStatus(); }
    CardBytes GetReadRecord() override { return Reader().GetReadRecord(); }
    CardBytes GetCardData(CardBytes record) override { return Reader().GetCardData(record); }
    bool SendUrl(const CardTouchInfo& touch, const std::string& url, const std::u16string& text) override {
        return Reader().SendUrl(touch, url, text);
    }
    void StopReader() override { Reader().Stop(); }

    bool Authenticate(const CardTouchInfo& touch, CardAuthInfo& out) override {
        return Service().Authenticate(touch, out);
    }
    void ResetService(int32_t value) override { Service().Reset(value); }
    bool Query(int32_t terminalId, const ServiceQuery& query, int32_t count) override {
        return Service().Query(terminalId, query, count);
    }
    bool RequestDownload(int32_t terminalId, const ServiceAuthRequest& request, int32_t count) override {
        return Service().RequestDownload(terminalId, request, count);
    }
    bool RequestRegister(int32_t terminalId, const ServiceAuthRequest& request, int32_t count) override {
        return Service().RequestRegister(terminalId, request, count);
    }
    bool Upload(int32_t terminalId, const ServiceRequest* requests, int32_t count) override {
        return Service().Upload(terminalId, requests, count);
    }
    bool RequestAccessCode(const CardTouchInfo& touch, int32_t count) override {
        return Service().RequestAccessCode(touch, count);
    }
    int32_t GetServiceStatus() override { return Service().GetServiceStatus(); }
    const ServiceResult* GetQueryResult() override { return Service().GetResult(); }
    const ServiceResult* GetDownloadResult() override { return Service().GetResult(); }
    const ServiceResult* GetRegisterResult() override { return Service().GetResult(); }
    const ServiceResult* GetAccessCodeResult() override { return Service().GetResult(); }

    const TerminalRecord* GetTerminalInfo(int32_t which) override {
        const CabinetDevice10* device = m_input.GetDevice10();
        const CabinetCardRecord* card = device != nullptr ? device->GetCardRecord(which) : nullptr;
        if (card == nullptr) {
            return nullptr;
        }
        m_terminal.terminalId = card->values[0];
        m_terminal.terminalWord = card->values[1];
        m_terminal.date = {card->values[5], card->values[6], card->values[7],
                           card->values[8], card->values[9], card->values[10]};
        return &m_terminal;
    }
    uint32_t GetTimeValue() override { return static_cast<uint32_t>(Board().GetNow()); }
    CabinetDateTime GetLocalDateTime() override { return Board().GetLocalDateTime(); }

private:
    const CabinetCardReader& Reader() const {
        const CabinetCardReader* reader = m_input.GetCardReader();
        return reader != nullptr ? *reader : m_reader;
    }
    const CabinetCardService& Service() const {
        const CabinetCardService* service = m_input.GetCardService();
        return service != nullptr ? *service : m_service;
    }
    const CabinetSystemBoard& Board() const {
        const CabinetSystemBoard* board = m_input.GetSystemBoard();
        return board != nullptr ? *board : m_board;
    }

    HardwareInput& m_input;
    CabinetCardReader m_reader;
    CabinetCardService m_service;
    CabinetSystemBoard m_board;
    TerminalRecord m_terminal;
};

std::unique_ptr<CardSessionDevices> MakeCabinetSessionDevices(HardwareInput& input) {
    return std::make_unique<CabinetSessionDevices>(input);
}

} // namespace Vantor::Velk
