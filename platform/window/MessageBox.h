#pragma once
// Message boxes. Headless: a box never waits for anyone. It writes "caption: text" as one line to
// the error output (Platform::Os::WriteErrorLine), is recorded for the harness, and returns the
// result the harness queued, else the result of its default button.

#include "platform/window/WindowTypes.h"

#include <cstdint>

namespace Platform::Window {

// Flags of MessageBox: buttons (low 4 bits), icon, default button, modality.
namespace MessageBoxFlag {
constexpr uint32_t kOk = 0x00000000;
constexpr uint32_t kOkCancel = 0x00000001;
constexpr uint32_t kAbortRetryIgnore = 0x00000002;
constexpr uint32_t kYesNoCancel = 0x00000003;
constexpr uint32_t kYesNo = 0x00000004;
constexpr uint32_t kRetryCancel = 0x00000005;
constexpr uint32_t kCancelTryContinue = 0x00000006;
constexpr uint32_t kButtonMask = 0x0000000F;
constexpr uint32_t kIconError = 0x00000010;
constexpr uint32_t kIconQuestion = 0x00000020;
constexpr uint32_t kIconWarning = 0x00000030;
constexpr uint32_t kIconInformation = 0x00000040;
constexpr uint32_t kIconMask = 0x000000F0;
constexpr uint32_t kDefaultButton1 = 0x00000000;
constexpr uint32_t kDefaultButton2 = 0x00000100;
constexpr uint32_t kDefaultButton3 = 0x00000200;
constexpr uint32_t kDefaultButton4 = 0x00000300;
constexpr uint32_t kDefaultButtonMask = 0x00000F00;
constexpr uint32_t kApplicationModal = 0x00000000;
constexpr uint32_t kSystemModal = 0x00001000;
constexpr uint32_t kTaskModal = 0x00002000;
constexpr uint32_t kSetForeground = 0x00010000;
constexpr uint32_t kTopmost = 0x00040000;
} // namespace MessageBoxFlag

// Results of MessageBox.
namespace MessageBoxResult {
constexpr int32_t kFailed = 0;
constexpr int32_t kOk = 1;
constexpr int32_t kCancel = 2;
constexpr int32_t kAbort = 3;
constexpr int32_t kRetry = 4;
constexpr int32_t kIgnore = 5;
constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;
constexpr int32_t kTryAgain = 10;
constexpr int32_t kContinue = 11;
} // namespace MessageBoxResult

// Shows a message box (see the file comment). A null caption reads "Error", a null text "". An
// unknown button set (low 4 bits above 6) fails with MessageBoxResult::kFailed and shows nothing;
// it is still recorded. The owner may be null.
int32_t MessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, uint32_t flags);

} // namespace Platform::Window
