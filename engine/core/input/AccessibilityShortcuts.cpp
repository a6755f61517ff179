// The accessibility shortcut guard of KeyboardDevice.h.

#include "engine/core/input/KeyboardDevice.h"

#include "platform/window/SystemParameters.h"

namespace Vantor {

namespace {

namespace Sp = Platform::Window::SystemParameter;
using Platform::Window::FilterKeys;
using Platform::Window::StickyKeys;
using Platform::Window::SystemParametersInfo;
using Platform::Window::ToggleKeys;

constexpr uint32_t kNoProfileUpdate = Platform::Window::ProfileUpdate::kNone;
constexpr uint32_t kShortcutFlags =
    Platform::Window::AccessibilityFlag::kHotKeyActive | Platform::Window::AccessibilityFlag::kConfirmHotKey;
constexpr int32_t kMouseTrailsOff = 1;

struct SavedSettings {
    StickyKeys stickyKeys;
    ToggleKeys toggleKeys;
    FilterKeys filterKeys;
    int32_t mouseTrails = 0;
    int32_t screenSaverActive = 0;
    bool saved = false;
};

SavedSettings& Saved() {
    static SavedSettings settings;
    return settings;
}

void WriteRecords(StickyKeys sticky, ToggleKeys toggle, FilterKeys filter) {
    sticky.size = sizeof(StickyKeys);
    toggle.size = sizeof(ToggleKeys);
    filter.size = sizeof(FilterKeys);
    SystemParametersInfo(Sp::kSetStickyKeys, sizeof(StickyKeys), &sticky, kNoProfileUpdate);
    SystemParametersInfo(Sp::kSetToggleKeys, sizeof(ToggleKeys), &toggle, kNoProfileUpdate);
    SystemParametersInfo(Sp::kSetFilterKeys, sizeof(FilterKeys), &filter, kNoProfileUpdate);
}

void WriteBackSaved(const SavedSettings& saved) {
    WriteRecords(saved.stickyKeys, saved.toggleKeys, saved.filterKeys);
    SystemParametersInfo(Sp::kSetMouseTrails, static_cast<uint32_t>(saved.mouseTrails), nullptr, kNoProfileUpdate);
    SystemParametersInfo(Sp::kSetScreenSaveActive, static_cast<uint32_t>(saved.screenSaverActive), nullptr,
                         kNoProfileUpdate);
}

// Disables the shortcut of a feature the user has not switched on.
template <typename Record> void ClearShortcutUnlessOn(Record& record) {
    if ((record.flags & Platform::Window::AccessibilityFlag::kOn) == 0) {
        record.flags &= ~kShortcutFlags;
    }
}

} // namespace

void SaveAccessibilitySettings() {
    SavedSettings& saved = Saved();
    if (saved.saved) {
        return;
    }
    saved.stickyKeys = StickyKeys{};
    saved.toggleKeys = ToggleKeys{};
    saved.filterKeys = FilterKeys{};
    SystemParametersInfo(Sp::kGetStickyKeys, sizeof(StickyKeys), &saved.stickyKeys, kNoProfileUpdate);
    SystemParametersInfo(Sp::kGetToggleKeys, sizeof(ToggleKeys), &saved.toggleKeys, kNoProfileUpdate);
    SystemParametersInfo(Sp::kGetFilterKeys, sizeof(FilterKeys), &saved.filterKeys, kNoProfileUpdate);
    SystemParametersInfo(Sp::kGetMouseTrails, 0, &saved.mouseTrails, kNoProfileUpdate);
    SystemParametersInfo(Sp::kGetScreenSaveActive, 0, &saved.screenSaverActive, kNoProfileUpdate);
    saved.saved = true;
}

void SuppressAccessibilityShortcuts(int32_t on) {
    const SavedSettings& saved = Saved();
    if (!saved.saved) {
        return;
    }
    if (on == 0) {
        WriteBackSaved(saved);
        return;
    }
    StickyKeys sticky = saved.stickyKeys;
    ToggleKeys toggle = saved.toggleKeys;
    FilterKeys filter = saved.filterKeys;
    ClearShortcutUnlessOn(sticky);
    ClearShortcutUnlessOn(toggle);
    ClearShortcutUnlessOn(filter);
    WriteRecords(sticky, toggle, filter);
    SystemParametersInfo(Sp::kSetMouseTrails, kMouseTrailsOff, nullptr, kNoProfileUpdate);
    SystemParametersInfo(Sp::kSetScreenSaveActive, 0, nullptr, kNoProfileUpdate);
}

void RestoreAccessibilitySettings() {
    SavedSettings& saved = Saved();
    if (!saved.saved) {
        return;
    }
    saved.saved = false;
    WriteBackSaved(saved);
}

void ForgetAccessibilitySettings() {
    Saved().saved = false;
}

bool HasSavedAccessibilitySettings() {
    return Saved().saved;
}

} // namespace Vantor
