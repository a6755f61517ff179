#pragma once
// The pad device: every game controller through one list of entries, four XInput user slots
// followed by one entry per DirectInput game controller that is not an XInput pad. Each update
// polls every entry, converts its raw input through the entry's pad mapping into the common layout,
// applies dead zones, derives pressed, released and repeat masks, runs the optional filter callback
// and merges all controllers into two combined states. Main thread only.

#include "engine/core/input/PadDeviceBase.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::Pad {
class DirectInput;
class DirectInputDevice;
class DirectInputEffect;
struct DeviceInstance;
} // namespace Platform::Pad

namespace Vantor {

// Dead-zone modes of SetDeadZoneMode (any other value: no dead-zone processing).
namespace PadDeadZoneMode {
constexpr int32_t kRadial = 1;
constexpr int32_t kPerAxis = 2;
} // namespace PadDeadZoneMode

// States of an entry.
namespace PadEntryState {
constexpr int32_t kNeverPolled = 0;
constexpr int32_t kConnected = 1;
constexpr int32_t kNotConnected = 2;
} // namespace PadEntryState

// The uid of the four XInput entries.
constexpr const char* kXInputPadUid = "XInput Device";

// One controller of the device's list.
struct PadEntry {
    int32_t state = PadEntryState::kNeverPolled;
    PadInfo info;
    PadState current;          // stage 0 of this frame
    PadState filtered;         // stage 1 of this frame
    PadState previousCurrent;  // current of the previous frame
    PadState previousFiltered; // filtered of the previous frame
    PadVibration vibration;
    int32_t vibrationEnabled = 0;
    int32_t vibrationChanged = 0;
    int32_t deadZoneMode = PadDeadZoneMode::kRadial;
    int32_t userIndex = -1;
    std::string uid;
    PadMapping mapping = PadMapping::Identity();
    Platform::Pad::DirectInputDevice* device = nullptr; // one reference held; null for XInput entries
    Platform::Pad::DirectInputEffect* effect = nullptr; // one reference held; null without force feedback
};

class PadDevice final : public PadDeviceBase {
public:
    // registry: the mapping registry the device reads and registers identity mappings in (normally
    // the input manager's); it must outlive the device. mappingFile: the configuration file whose
    // "PAD<n>" sections are merged over the registered mappings each time the mappings are applied
    // (at Initialize and when the DirectInput devices change); empty for none.
    explicit PadDevice(PadMappingRegistry& registry, std::u16string mappingFile = {});
    ~PadDevice() override;

    // Builds the entry list: 0 on success; -6 out of memory, -3 invalid argument or -1 other
    // failures of creating the DirectInput interface; -1 when the device enumeration fails.
    int32_t Initialize(int32_t reserved) override;
    // Releases the DirectInput devices and interface; the XInput entries stay.
    void Terminate() override;
    int32_t Update(float deltaSeconds) override;
    // Rebuilds the DirectInput entries on the device-change message (nodes changed). Returns 0.
    int32_t OnMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                      int64_t lParam) override;

    int32_t CountConnected() const override;
    int32_t GetMaxCount() const override { return kMaxPadControllers; }
    int32_t GetEntryState(int32_t index) const override;
    const PadInfo* GetInfo(int32_t index) const override;
    const PadState* GetInputState(int32_t index, int32_t stage) const override;
    void SetFilteredState(int32_t index, const PadState& state) override;
    const PadVibration* GetVibration(int32_t index) const override;
    int32_t GetVibrationEnabled(int32_t index) const override;
    void SetVibrationEnabled(int32_t index, int32_t on) override;
    // Each value clamped to 0..1; a value that is not a number becomes 0.
    void SetVibration(int32_t index, float left, float right) override;
    void SetDeadZoneMode(int32_t index, int32_t mode) override;
    void SetFilterCallback(PadFilterCallback callback, void* userData) override;
    const char* GetName(int32_t index) const override;
    void SetMapping(int32_t index, const PadMapping* mapping) override;
    const PadState* GetMergedState(int32_t stage) const override;
    int32_t FindDown(int32_t stage, uint32_t mask, int32_t* index) const override;
    int32_t FindPressed(int32_t stage, uint32_t mask, int32_t* index) const override;
    int32_t FindReleased(int32_t stage, uint32_t mask, int32_t* index) const override;
    int32_t FindRepeat(int32_t stage, uint32_t mask, int32_t* index) const override;

    // The entry of a list index, or null out of range.
    const PadEntry* GetEntry(int32_t index) const;

    // The uid text of a DirectInput product GUID.
    static std::string FormatGuid(const void* guid16);

private:
    static int32_t EnumerateCallback(const Platform::Pad::DeviceInstance* instance, void* context);
    int32_t Enumerate();
    // 1 continue, 0 stop the enumeration.
    int32_t AddDirectInputDevice(const Platform::Pad::DeviceInstance& instance);
    void RemoveDirectInputEntries();
    void ApplyMappings();
    void RebuildInfo(PadEntry& entry);
    void PollXInput(PadEntry& entry);
    void PollDirectInput(PadEntry& entry);
    void UpdateEntry(PadEntry& entry, float delta);
    void UpdateMerged();
    PadEntry* EntryAt(int32_t index);
    int32_t Find(int32_t stage, uint32_t mask, int32_t* index, uint32_t PadState::*field) const;

    PadMappingRegistry& m_registry;
    std::u16string m_mappingFile;
    std::array<PadState, 2> m_merged{};
    PadFilterCallback m_filter = nullptr;
    void* m_filterUserData = nullptr;
    Platform::Pad::DirectInput* m_directInput = nullptr; // one reference held
    std::vector<std::unique_ptr<PadEntry>> m_entries;    // stable addresses: PadInfo::name points into them
};

} // namespace Vantor
