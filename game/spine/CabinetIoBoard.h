#pragma once
// The cabinet's I/O board: the 38 cabinet buttons (the input action map "Hardware JV", bound to
// keyboard keys), the speaker volume (Page Up / Page Down) and the lamp outputs, plus the packed
// key table of the cabinet keyboard. Main thread only.

#include "game/spine/CabinetDevice.h"

#include <array>
#include <cstdint>

namespace Vantor {
class InputAction;
class InputManager;
} // namespace Vantor

namespace Vantor::Velk {

// Rows of the cabinet button table.
namespace CabinetButton {
constexpr int32_t kService = 0;
constexpr int32_t kTest = 1;
constexpr int32_t kUp = 2;
constexpr int32_t kDown = 3;
constexpr int32_t kEnter = 4;
constexpr int32_t kLA = 5;
constexpr int32_t kLB = 6;
constexpr int32_t kLC = 7;
constexpr int32_t kRA = 11;
constexpr int32_t kRB = 12;
constexpr int32_t kRC = 13;
constexpr int32_t kCount = 38;
} // namespace CabinetButton

// The name of the I/O board's action map and of its two volume actions.
constexpr const char* kHardwareJvMapName = "Hardware JV";
constexpr const char* kSpeakerVolumeUpAction = "SpeakerVlumeUp";
constexpr const char* kSpeakerVolumeDownAction = "SpeakerVlumeDown,";

// Virtual-key codes the cabinet uses outside the button table.
namespace CabinetKey {
constexpr int32_t kInsert = 45;   // coin switch
constexpr int32_t kPageUp = 33;   // speaker volume up
constexpr int32_t kPageDown = 34; // speaker volume down
} // namespace CabinetKey

// Speaker volume range and start value.
constexpr int32_t kSpeakerVolumeMin = 0;
constexpr int32_t kSpeakerVolumeMax = 100;
constexpr int32_t kSpeakerVolumeDefault = 50;

// The packed key table: three bits per key of the cabinet key list.
constexpr int32_t kPackedKeyCount = 110;
constexpr int32_t kPackedKeyWords = 22;
namespace PackedKeyBit {
constexpr uint16_t kDown = 1;
constexpr uint16_t kPressed = 2;
constexpr uint16_t kReleased = 4;
} // namespace PackedKeyBit

// Number of lamp outputs the board drives.
constexpr int32_t kLampOutputCount = 25;

class CabinetIoBoard final : public CabinetDevice {
public:
    // input: the manager that holds the board's action map (must outlive the board).
    explicit CabinetIoBoard(InputManager& input);
    ~CabinetIoBoard() override;

    // Creates the map "Hardware JV" with the 38 button actions and the two volume actions and their
    // key bindings. True.
    bool Open() override;
    // Destroys the map.
    void Close() override;
    // Speaker volume: +1 when "SpeakerVlumeUp" repeats or Page Up is pressed in the packed table,
    // else -1 when "SpeakerVlumeDown," repeats or Page Down is pressed there; kept in 0..100.
    void Update(float deltaSeconds) override;

    // Button queries by row (0..37; any other row answers false): the packed key of the row's key,
    // else the action's flag.
    bool IsDown(int32_t row) const;
    bool IsPressed(int32_t row) const;
    bool IsReleased(int32_t row) const;
    // The action's repeat flag.
    bool IsRepeat(int32_t row) const;

    // The button action of a row (the input manager's shared empty action before Open or for a
    // row outside 0..37). Never null.
    const InputAction& GetButtonAction(int32_t row) const;
    // An action of the board's map by name (the shared empty action when absent). Never null.
    const InputAction& GetAction(const char* name) const;

    // Speaker volume 0..100.
    int32_t GetSpeakerVolume() const { return m_volume; }
    // Clamped to 0..100.
    void SetSpeakerVolume(int32_t volume);
    // Speaker volume x 0.01.
    float GetVolume() const { return static_cast<float>(m_volume) * 0.01f; }

    // Switches a lamp output. Nothing drives a lamp on this platform; the last state written is
    // kept (GetOutput). Outputs outside 0..24 are ignored.
    void SetOutput(int32_t output, bool on);
    bool GetOutput(int32_t output) const;

    // The packed key table (22 words, three bits per key). Writable: the owner of the cabinet
    // keyboard fills it; all 0 on this platform.
    std::array<uint16_t, kPackedKeyWords>& GetPackedKeys() { return m_packedKeys; }
    const std::array<uint16_t, kPackedKeyWords>& GetPackedKeys() const { return m_packedKeys; }
    // The PackedKeyBit bits of a virtual-key code; 0 for a code absent from the key list.
    uint16_t GetPackedKeyBits(int32_t virtualKey) const;

    // The index of a virtual-key code in the cabinet key list (its first position), or -1.
    static int32_t FindKeyIndex(int32_t virtualKey);
    // The action name and bound key (0 = none) of a button row; null / 0 outside 0..37.
    static const char* GetButtonName(int32_t row);
    static int32_t GetButtonKey(int32_t row);

private:
    InputManager& m_input;
    bool m_open = false; // the map "Hardware JV" was created by Open
    int32_t m_volume = kSpeakerVolumeDefault;
    std::array<uint16_t, kPackedKeyWords> m_packedKeys{};
    uint32_t m_outputs = 0;
};

} // namespace Vantor::Velk
