#include "game/spine/HardwareInput.h"

#include "engine/core/input/InputManager.h"
#include "game/spine/CabinetBackupList.h"
#include "game/spine/CabinetCreditUnit.h"
#include "game/spine/CabinetErrorReporter.h"
#include "game/spine/CabinetFixedDevices.h"
#include "game/spine/CabinetIoBoard.h"
#include "game/spine/CabinetOutputPatternPlayer.h"
#include "game/spine/CabinetRequestTimer.h"
#include "game/spine/CabinetSystemBoard.h"
#include "game/spine/CardSessionDevices.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace Vantor::Velk {

namespace {

// Card reader configuration passed by the initialise step.
constexpr int32_t kCardReaderChannel = 16;
constexpr const char* kCardReaderPort = "COM2";
constexpr int32_t kCardReaderMode = 3;
constexpr int32_t kCardReaderRetries = 4;

} // namespace

HardwareInput::HardwareInput(InputManager& input) : m_input(input) {}

// The devices are deleted without being closed: Terminate closes them while the input manager
// still exists.
HardwareInput::~HardwareInput() = default;

bool HardwareNoticeSet::IsRaised(int32_t code) const {
    auto it = m_notices.find(code);
    return it != m_notices.end() && it->second.raised;
}

void HardwareNoticeSet::SetData(int32_t code, int32_t first, int32_t second) {
    Notice& notice = m_notices[code];
    notice.first = first;
    notice.second = second;
}

void HardwareNoticeSet::Raise(int32_t code, bool raised) {
    m_notices[code].raised = raised;
}

HardwareNoticeSet::Notice HardwareNoticeSet::Get(int32_t code) const {
    auto it = m_notices.find(code);
    return it != m_notices.end() ? it->second : Notice{};
}

HardwareInput& HardwareInput::GetInstance() {
    static HardwareInput instance(InputManager::GetInstance());
    return instance;
}

CardSessionDevices& HardwareInput::GetSessionDevices() {
    if (m_sessionOverride != nullptr) {
        return *m_sessionOverride;
    }
    if (!m_sessionDevices) {
        m_sessionDevices = MakeCabinetSessionDevices(*this);
    }
    return *m_sessionDevices;
}

int32_t HardwareInput::Initialize() {
    if (!HasDevices()) {
        m_systemBoard = std::make_unique<CabinetSystemBoard>();
        m_ioBoard = std::make_unique<CabinetIoBoard>(m_input);
        m_errorReporter = std::make_unique<CabinetErrorReporter>();
        m_creditUnit = std::make_unique<CabinetCreditUnit>(m_input, *m_systemBoard, *m_ioBoard, *m_errorReporter);
        m_cardService = std::make_unique<CabinetCardService>();
        m_cardDispenser = std::make_unique<CabinetCardDispenser>();
        m_backupStorage = std::make_unique<CabinetBackupStorage>();
        m_backupList = std::make_unique<CabinetBackupList>();
        m_requestTimer = std::make_unique<CabinetRequestTimer>();
        m_device10 = std::make_unique<CabinetDevice10>();
        m_device11 = std::make_unique<CabinetDevice11>();
        m_device12 = std::make_unique<CabinetDevice12>();
        m_cardReader = std::make_unique<CabinetCardReader>();

        if (m_systemBoard->Open()) {
            m_errorReporter->Open();
            m_ioBoard->Open();
            m_backupStorage->Open();
            m_cardDispenser->Open();
            m_creditUnit->Open();
            m_cardService->Open();
            m_backupList->Open();
            m_requestTimer->Open();
            m_device10->Open();
            m_device11->Open();
            m_device12->Open();
            m_cardReader->SetChannel(kCardReaderChannel);
            m_cardReader->SetPort(kCardReaderPort);
            m_cardReader->SetMode(kCardReaderMode);
            m_cardReader->SetRetries(kCardReaderRetries);
            m_cardReader->Open();
            m_systemBoard->MarkInitialized();
        }
        m_patternPlayer = std::make_unique<CabinetOutputPatternPlayer>(*m_ioBoard);
    }
    m_testMode = static_cast<uint8_t>(m_systemBoard->GetTestMode());
    return 0;
}

CabinetDevice* HardwareInput::GetDevice(int32_t index) const {
    const std::array<CabinetDevice*, kCabinetDeviceCount> devices = {
        m_systemBoard.get(),   m_ioBoard.get(),       m_creditUnit.get(), m_cardService.get(),  m_cardDispenser.get(),
        m_errorReporter.get(), m_backupStorage.get(), m_backupList.get(), m_requestTimer.get(), m_device10.get(),
        m_device11.get(),      m_device12.get(),      m_cardReader.get(),
    };
    return index >= 0 && index < kCabinetDeviceCount ? devices[static_cast<size_t>(index)] : nullptr;
}

void HardwareInput::Update(float deltaSeconds) {
    for (int32_t index = 0; index < kCabinetDeviceCount; ++index) {
        if (CabinetDevice* device = GetDevice(index)) {
            device->Update(deltaSeconds);
        }
    }
    if (m_patternPlayer) {
        m_patternPlayer->Update();
    }
}

void HardwareInput::Terminate() {
    m_patternPlayer.reset();
    for (int32_t index = kCabinetDeviceCount - 1; index >= 0; --index) {
        if (CabinetDevice* device = GetDevice(index)) {
            device->Close();
        }
    }
    m_cardReader.reset();
    m_device12.reset();
    m_device11.reset();
    m_device10.reset();
    m_requestTimer.reset();
    m_backupList.reset();
    m_backupStorage.reset();
    m_errorReporter.reset();
    m_cardDispenser.reset();
    m_cardService.reset();
    m_creditUnit.reset();
    m_ioBoard.reset();
    m_systemBoard.reset();
}

int32_t HardwareInput::GetSpeakerVolume() const {
    return m_ioBoard ? m_ioBoard->GetSpeakerVolume() : kSpeakerVolumeDefault;
}

float HardwareInput::GetVolume() const {
    return static_cast<float>(GetSpeakerVolume()) * 0.01f;
}

void SetLampState(uint32_t mask, bool on) {
    if (CabinetIoBoard* io = HardwareInput::GetInstance().GetIoBoard()) {
        SetLampState(*io, mask, on);
    }
}

namespace Hardware {

void SelectOutputPattern(int32_t pattern) {
    if (CabinetOutputPatternPlayer* player = HardwareInput::GetInstance().GetOutputPatternPlayer()) {
        player->Select(pattern);
    }
}

} // namespace Hardware

namespace Input {

namespace {

// FNV-1a over the eight bytes of an action id, low byte first.
struct ActionIdHash {
    size_t operator()(uint64_t id) const {
        uint64_t hash = 14695981039346656037ull;
        for (int byte = 0; byte < 8; ++byte) {
            hash ^= (id >> (8 * byte)) & 0xFFu;
            hash *= 1099511628211ull;
        }
        return static_cast<size_t>(hash);
    }
};

using RepeatCounts = std::unordered_map<uint64_t, int32_t, ActionIdHash>;

constexpr size_t kInitialBuckets = 8;

RepeatCounts MakeCounts() {
    RepeatCounts counts(kInitialBuckets);
    counts.max_load_factor(1.0f);
    return counts;
}

RepeatCounts& KeyCounts() {
    static RepeatCounts counts = MakeCounts();
    return counts;
}

RepeatCounts& PadCounts() {
    static RepeatCounts counts = MakeCounts();
    return counts;
}

const RepeatSource* g_source = nullptr;
int32_t g_activePad = kNoActivePad;
PadState g_activePadState;

// Advances the count of id (held) or resets it; true at counts 30, 41, 52, ...
bool CountRepeat(RepeatCounts& counts, uint64_t id, bool held) {
    int32_t& count = counts[id];
    if (!held) {
        count = 0;
        return false;
    }
    if (count < std::numeric_limits<int32_t>::max()) {
        ++count;
    }
    return count >= kRepeatFirstFrames && (count - kRepeatFirstFrames) % kRepeatIntervalFrames == 0;
}

} // namespace

void SetRepeatSource(const RepeatSource* source) {
    g_source = source;
}

const RepeatSource* GetRepeatSource() {
    return g_source;
}

int32_t GetActivePad() {
    return g_activePad;
}

void SetActivePad(int32_t index) {
    g_activePad = index;
}

const PadState& GetActivePadState() {
    return g_activePadState;
}

void UpdateActivePad() {
    UpdateActivePad(InputManager::GetInstance());
}

void UpdateActivePad(const InputManager& input) {
    const PadDeviceBase& pad = input.GetPad();
    int32_t index = 0;
    if (pad.FindPressed(PadStage::kFiltered, 0xFFFFFFFFu, &index) != 0) {
        g_activePad = index;
    }
    g_activePadState = *pad.GetInputState(g_activePad, PadStage::kFiltered);
}

bool IsKeyRepeat(uint64_t actionId) {
    if (g_source != nullptr && g_source->IsInputLocked()) {
        return false;
    }
    const bool held = g_source != nullptr && g_source->IsKeyActionDown(actionId);
    return CountRepeat(KeyCounts(), actionId, held);
}

bool IsPadRepeat(uint64_t actionId) {
    if (g_source != nullptr && (g_source->IsInputLocked() || g_source->IsPadGuarded())) {
        return false;
    }
    if (g_activePad == kNoActivePad) {
        return false;
    }
    const bool held = g_source != nullptr && g_source->IsPadActionDown(actionId);
    return CountRepeat(PadCounts(), actionId, held);
}

void ResetRepeatCounts() {
    KeyCounts().clear();
    PadCounts().clear();
}

void SetActivePadVibration(float level) {
    SetActivePadVibration(InputManager::GetInstance(), level);
}

void SetActivePadVibration(InputManager& input, float level) {
    if (g_activePad == kNoActivePad) {
        return;
    }
    const float clamped = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    input.GetPad().SetVibration(g_activePad, clamped, clamped);
}

} // namespace Input

} // namespace Vantor::Velk
