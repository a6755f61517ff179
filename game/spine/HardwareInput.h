#pragma once
// The cabinet devices of the arcade hardware (HardwareInput) and the input helpers the menus use
// beside them (namespace Input): the per-frame active-pad snapshot, key and pad auto-repeat and
// pad vibration. Main thread only.

#include "engine/core/input/PadDeviceBase.h"

#include <cstdint>
#include <map>
#include <memory>

namespace Vantor {
class InputManager;
} // namespace Vantor

namespace Vantor::Velk {

class CabinetBackupList;
class CabinetBackupStorage;
class CabinetCardDispenser;
class CabinetCardReader;
class CabinetCardService;
class CabinetCreditUnit;
class CabinetDevice;
class CabinetDevice10;
class CabinetDevice11;
class CabinetDevice12;
class CabinetErrorReporter;
class CabinetIoBoard;
class CabinetOutputPatternPlayer;
class CabinetRequestTimer;
class CabinetSystemBoard;
class CardSessionDevices;

// Number of cabinet devices.
constexpr int32_t kCabinetDeviceCount = 13;

// The cabinet's notice channel: numbered notices with two data values and a raised flag. On this
// platform nothing shows them; the state is only recorded.
class HardwareNoticeSet {
public:
    struct Notice {
        int32_t first = 0;
        int32_t second = 0;
        bool raised = false;
    };

    bool IsRaised(int32_t code) const;
    void SetData(int32_t code, int32_t first, int32_t second);
    void Raise(int32_t code, bool raised);
    // The recorded notice (all zero when never touched).
    Notice Get(int32_t code) const;
    void Clear() { m_notices.clear(); }

private:
    std::map<int32_t, Notice> m_notices;
};

class HardwareInput {
public:
    // input: the manager that holds the cabinet's action maps (used, must outlive this object).
    explicit HardwareInput(InputManager& input);
    ~HardwareInput();
    HardwareInput(const HardwareInput&) = delete;
    HardwareInput& operator=(const HardwareInput&) = delete;

    // The process-wide instance on the process-wide input manager, made on first use.
    static HardwareInput& GetInstance();

    // When the devices do not exist: creates the thirteen devices and, when the system board opens,
    // opens them in the cabinet's order (this creates the maps "Hardware JV" and "Hardware Credit")
    // and marks the board initialised; then (re)creates the output pattern player. Always sets the
    // test-mode flag from the board. Returns 0.
    int32_t Initialize();
    // Steps every device in table order, then the output pattern player.
    void Update(float deltaSeconds);
    // Deletes the output pattern player, closes the devices last to first and deletes them.
    void Terminate();

    bool HasDevices() const { return m_systemBoard != nullptr; }
    // The devices; null outside Initialize .. Terminate.
    CabinetSystemBoard* GetSystemBoard() const { return m_systemBoard.get(); }
    CabinetIoBoard* GetIoBoard() const { return m_ioBoard.get(); }
    CabinetCreditUnit* GetCreditUnit() const { return m_creditUnit.get(); }
    CabinetCardService* GetCardService() const { return m_cardService.get(); }
    CabinetCardDispenser* GetCardDispenser() const { return m_cardDispenser.get(); }
    CabinetErrorReporter* GetErrorReporter() const { return m_errorReporter.get(); }
    CabinetBackupStorage* GetBackupStorage() const { return m_backupStorage.get(); }
    CabinetBackupList* GetBackupList() const { return m_backupList.get(); }
    CabinetRequestTimer* GetRequestTimer() const { return m_requestTimer.get(); }
    CabinetDevice10* GetDevice10() const { return m_device10.get(); }
    CabinetDevice11* GetDevice11() const { return m_device11.get(); }
    CabinetDevice12* GetDevice12() const { return m_device12.get(); }
    CabinetCardReader* GetCardReader() const { return m_cardReader.get(); }
    // The device at table position 0..12, or null.
    CabinetDevice* GetDevice(int32_t index) const;
    // The output pattern player; null outside Initialize .. Terminate.
    CabinetOutputPatternPlayer* GetOutputPatternPlayer() const { return m_patternPlayer.get(); }

    // Speaker volume 0..100 (50 while the I/O board does not exist).
    int32_t GetSpeakerVolume() const;
    // Speaker volume x 0.01: what the audio master volume follows every frame.
    float GetVolume() const;

    HardwareNoticeSet& GetNotices() { return m_notices; }

    // What the player session uses of the card reader, card service, terminal and clock: the
    // installed devices, else the cabinet's own.
    CardSessionDevices& GetSessionDevices();
    // Installs other devices (null: the cabinet's own again); used, not owned.
    void SetSessionDevices(CardSessionDevices* devices) { m_sessionOverride = devices; }

    uint8_t GetTestModeFlag() const { return m_testMode; }
    // Written by the root event's interrupt check.
    uint8_t GetInterruptFlag() const { return m_interrupt; }
    void SetInterruptFlag(uint8_t value) { m_interrupt = value; }

private:
    InputManager& m_input;
    std::unique_ptr<CabinetSystemBoard> m_systemBoard;
    std::unique_ptr<CabinetIoBoard> m_ioBoard;
    std::unique_ptr<CabinetCreditUnit> m_creditUnit;
    std::unique_ptr<CabinetCardService> m_cardService;
    std::unique_ptr<CabinetCardDispenser> m_cardDispenser;
    std::unique_ptr<CabinetErrorReporter> m_errorReporter;
    std::unique_ptr<CabinetBackupStorage> m_backupStorage;
    std::unique_ptr<CabinetBackupList> m_backupList;
    std::unique_ptr<CabinetRequestTimer> m_requestTimer;
    std::unique_ptr<CabinetDevice10> m_device10;
    std::unique_ptr<CabinetDevice11> m_device11;
    std::unique_ptr<CabinetDevice12> m_device12;
    std::unique_ptr<CabinetCardReader> m_cardReader;
    std::unique_ptr<CabinetOutputPatternPlayer> m_patternPlayer;
    uint8_t m_testMode = 0;
    uint8_t m_interrupt = 0;
    HardwareNoticeSet m_notices;
    std::unique_ptr<CardSessionDevices> m_sessionDevices;
    CardSessionDevices* m_sessionOverride = nullptr;
};

// For each mask bit switches the mapped lamp output of the process-wide I/O board (nothing
// without one). See the mapping in CabinetOutputPatternPlayer.h.
void SetLampState(uint32_t mask, bool on);

namespace Hardware {
// Starts a lamp output pattern (0..10) on the process-wide player: nothing when the player does
// not exist or the pattern is the current one.
void SelectOutputPattern(int32_t pattern);
} // namespace Hardware

namespace Input {

// Active pad value meaning no pad.
constexpr int32_t kNoActivePad = 0xFFFF;
// Frames a held action waits before its first repeat, and between repeats.
constexpr int32_t kRepeatFirstFrames = 30;
constexpr int32_t kRepeatIntervalFrames = 11;

// What the repeat helpers ask of the game: the game input lock, the key and pad bindings of the
// game's actions and the pad guard. The game root installs one (SetRepeatSource); the object is
// used, not owned.
class RepeatSource {
public:
    virtual ~RepeatSource() = default;
    // The game input lock is set.
    virtual bool IsInputLocked() const = 0;
    // The keyboard binding of the action is down.
    virtual bool IsKeyActionDown(uint64_t actionId) const = 0;
    // The pad binding of the action is down.
    virtual bool IsPadActionDown(uint64_t actionId) const = 0;
    // The pad guard flag is set.
    virtual bool IsPadGuarded() const = 0;
};

// Installs the source (null: none; then no binding is down and nothing is locked).
void SetRepeatSource(const RepeatSource* source);
const RepeatSource* GetRepeatSource();

// The process-wide active pad index; kNoActivePad at start.
int32_t GetActivePad();
void SetActivePad(int32_t index);
// The filtered state of the active pad as copied by the last UpdateActivePad.
const PadState& GetActivePadState();

// Once per frame (from the game root's update): the first controller with a button pressed this
// frame becomes the active pad; then its filtered state (stage 1) is copied into the snapshot.
// The overload without a manager uses the process-wide one.
void UpdateActivePad();
void UpdateActivePad(const InputManager& input);

// Auto-repeat of a held action: false while the game input lock is set; else counts the calls in
// a row in which the action's keyboard binding is down and answers true at counts 30, 41, 52, ...
// Call once per frame per id.
bool IsKeyRepeat(uint64_t actionId);
// The same with the pad binding and its own counters; also false while no pad is active or the
// pad guard is set.
bool IsPadRepeat(uint64_t actionId);
// Forgets every repeat count.
void ResetRepeatCounts();

// When a pad is active: sets its left and right vibration to level clamped to 0..1. The overload
// without a manager uses the process-wide one.
void SetActivePadVibration(float level);
void SetActivePadVibration(InputManager& input, float level);

} // namespace Input

} // namespace Vantor::Velk
