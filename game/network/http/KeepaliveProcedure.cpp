#include "game/network/http/KeepaliveProcedure.h"

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/StepState.h"
#include "game/menu/stadium/BattleStadiumManager.h"
#include "game/menu/stadium/VexilManager.h"
#include "game/network/http/WebApi.h"
#include "game/network/http/WebApiClient.h"
#include "game/spine/CabinetClock.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/HardwareInput.h"

#include <cstring>
#include <string>

namespace Vantor::Network::Http {

namespace {

// The reply record as read from the body.
struct KeepaliveRecord {
    uint8_t venueId = 0;
    std::string venueName;
    uint8_t state = 0;
    uint16_t valueA = 0;
    int32_t changeTime = 0;
    int32_t valueB = 0;
    std::string text;
    int32_t valueC = 0;
    bool flag = false;
    uint8_t stadiumState = 0;
    uint16_t stadiumValueA = 0;
    int32_t stadiumChangeTime = 0;
    int32_t stadiumValueB = 0;
};

// Reads little-endian fields from the body, never past its end.
class KeepaliveReader {
public:
    explicit KeepaliveReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}

    template <class T> bool Read(T* value) {
        if (m_bytes.size() - m_offset < sizeof(T)) {
            return false;
        }
        std::memcpy(value, m_bytes.data() + m_offset, sizeof(T));
        m_offset += sizeof(T);
        return true;
    }
    bool ReadText(size_t length, std::string* text) {
        if (m_bytes.size() - m_offset < length) {
            return false;
        }
        text->assign(reinterpret_cast<const char*>(m_bytes.data() + m_offset), length);
        m_offset += length;
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
    size_t m_offset = 0;
};

bool ReadKeepaliveRecord(const std::vector<uint8_t>& body, KeepaliveRecord* record) {
    KeepaliveReader reader(body);
    uint16_t nameLength = 0;
    uint16_t textLength = 0;
    uint8_t flag = 0;
    if (!reader.Read(&record->venueId) || !reader.Read(&nameLength) ||
        !reader.ReadText(nameLength, &record->venueName) || !reader.Read(&record->state) ||
        !reader.Read(&record->valueA) || !reader.Read(&record->changeTime) || !reader.Read(&record->valueB) ||
        !reader.Read(&textLength) || !reader.ReadText(textLength, &record->text) || !reader.Read(&record->valueC) ||
        !reader.Read(&flag) || !reader.Read(&record->stadiumState) || !reader.Read(&record->stadiumValueA) ||
        !reader.Read(&record->stadiumChangeTime) || !reader.Read(&record->stadiumValueB)) {
        return false;
    }
    record->flag = flag != 0;
    return true;
}

int32_t KeepaliveBoardMode() {
    const Velk::CabinetSystemBoard* board = Velk::HardwareInput::GetInstance().GetSystemBoard();
    return board != nullptr ? board->GetNetworkMode() : 0;
}

uint32_t KeepaliveBoardClock() {
    const Velk::CabinetSystemBoard* board = Velk::HardwareInput::GetInstance().GetSystemBoard();
    const int64_t now = board != nullptr ? board->GetNow() : Velk::CabinetClock::GetNow();
    return static_cast<uint32_t>(now);
}

} // namespace

KeepaliveProcedure::KeepaliveProcedure() : KeepaliveProcedure(KeepaliveBoardMode, KeepaliveBoardClock) {}

KeepaliveProcedure::KeepaliveProcedure(ModeSource mode, ClockSource clock)
    : m_step(StepState::Create()), m_mode(std::move(mode)), m_clock(std::move(clock)) {
    if (m_step == nullptr) {
        m_step = std::make_shared<StepState>();
    }
    InstanceSlot<KeepaliveProcedure>::SetInstance(this);
}

KeepaliveProcedure::~KeepaliveProcedure() {
    SetStep(kStepIdle);
    m_callback.reset();
    InstanceSlot<KeepaliveProcedure>::ClearInstance(this);
}

KeepaliveProcedure* KeepaliveProcedure::GetInstance() {
    return InstanceSlot<KeepaliveProcedure>::GetInstance();
}

int32_t KeepaliveProcedure::GetStep() const {
    return m_step->currentStep;
}

void KeepaliveProcedure::SetStep(int32_t step) {
    m_step->SetStep(step);
}

void KeepaliveProcedure::BindCallback() {
    m_callback = std::make_shared<WebApiResponseCallback>(
        [this](bool ok, unsigned status, const std::vector<uint8_t>& body) { OnResponse(ok, status, body); });
}

void KeepaliveProcedure::Update() {
    if (m_mode() == kNetworkModeActive) {
        if (GetStep() == kStepIdle) {
            SetStep(m_lastSendTime != 0 && lastReplyOk ? kStepWaitNext : kStepSend);
        }
    } else {
        SetStep(kStepIdle);
    }
    if (GetStep() == kStepSend) {
        Send();
    } else if (GetStep() == kStepWaitNext) {
        CheckInterval();
    }
}

void KeepaliveProcedure::Send() {
    m_lastSendTime = m_clock();
    WebApiClient* client = WebApiClient::GetInstance();
    if (client == nullptr || !client->Post(WebApi::Endpoint::kTest, m_callback)) {
        // Refused (another request in flight, or no client): try again after the failure interval.
        lastReplyOk = false;
        SetStep(kStepWaitNext);
        return;
    }
    SetStep(kStepWaitReply);
}

void KeepaliveProcedure::CheckInterval() {
    const uint32_t now = m_clock();
    const Velk::Menu::Vexil::VexilManager* vexil = Velk::Menu::Vexil::VexilManager::GetInstance();
    if (lastReplyOk && vexil != nullptr && vexil->switchTime != 0 &&
        static_cast<uint64_t>(now) >= static_cast<uint64_t>(static_cast<uint32_t>(vexil->switchTime)) + kChangeTimeMargin) {
        lastReplyOk = false;
        SetStep(kStepSend);
        return;
    }
    const auto elapsed = static_cast<int32_t>(now - m_lastSendTime);
    if (elapsed >= (lastReplyOk ? kIntervalAfterOk : kIntervalAfterFailure)) {
        SetStep(kStepSend);
    }
}

void KeepaliveProcedure::OnResponse(bool ok, unsigned status, const std::vector<uint8_t>& body) {
    KeepaliveRecord record;
    if (ok && !ReadKeepaliveRecord(body, &record)) {
        LogPrint("Network", "keepalive reply of %zu bytes is shorter than its record", body.size());
        ok = false;
    }
    lastReplyOk = ok;
    if (ok) {
        if (Velk::Menu::Vexil::VexilManager* vexil = Velk::Menu::Vexil::VexilManager::GetInstance()) {
            if (record.venueId != 0) {
                vexil->locationId = record.venueId;
                vexil->locationName = record.venueName;
            } else {
                vexil->locationId = kDefaultVenueId;
                vexil->locationName = Velk::Menu::BattleStadium::BattleStadiumManager::DefaultShopName(0);
            }
            vexil->phase = record.state;
            vexil->switchTime = record.changeTime;
            vexil->eventId = record.valueA;
            vexil->eventValue = record.valueB;
            vexil->announcement = record.text;
            vexil->announcementEnd = record.valueC;
            vexil->announcementFlag = record.flag;
        }
        if (auto* stadium = Velk::Menu::BattleStadium::BattleStadiumManager::Instance()) {
            stadium->phase = record.stadiumState;
            stadium->switchTime = record.stadiumChangeTime;
            stadium->eventId = record.stadiumValueA;
            stadium->eventValue = record.stadiumValueB;
        }
    }
    if (GetStep() != kStepIdle) {
        SetStep(kStepWaitNext);
    }
}

} // namespace Vantor::Network::Http
