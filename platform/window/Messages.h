#pragma once
// Window message codes and the values their parameters carry (the values of the Windows messages).

#include <cstdint>

namespace Platform::Window {

namespace Msg {
constexpr uint32_t kNull = 0x0000;
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kMove = 0x0003;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kActivate = 0x0006;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kKillFocus = 0x0008;
constexpr uint32_t kSetText = 0x000C;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;
constexpr uint32_t kWinIniChange = 0x001A; // also the settings-change broadcast
constexpr uint32_t kActivateApp = 0x001C;
constexpr uint32_t kSetCursor = 0x0020;
constexpr uint32_t kGetMinMaxInfo = 0x0024;
constexpr uint32_t kSetIcon = 0x0080;
constexpr uint32_t kGetIcon = 0x007F;
constexpr uint32_t kNcCreate = 0x0081;
constexpr uint32_t kNcDestroy = 0x0082;
constexpr uint32_t kNcHitTest = 0x0084;
constexpr uint32_t kInput = 0x00FF;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kDeadChar = 0x0103;
constexpr uint32_t kSysKeyDown = 0x0104;
constexpr uint32_t kSysKeyUp = 0x0105;
constexpr uint32_t kSysChar = 0x0106;
constexpr uint32_t kSysDeadChar = 0x0107;
constexpr uint32_t kInitDialog = 0x0110;
constexpr uint32_t kSysCommand = 0x0112;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kLButtonDoubleClick = 0x0203;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kRButtonDoubleClick = 0x0206;
constexpr uint32_t kMButtonDown = 0x0207;
constexpr uint32_t kMButtonUp = 0x0208;
constexpr uint32_t kMButtonDoubleClick = 0x0209;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kXButtonDown = 0x020B;
constexpr uint32_t kXButtonUp = 0x020C;
constexpr uint32_t kXButtonDoubleClick = 0x020D;
constexpr uint32_t kCaptureChanged = 0x0215;
constexpr uint32_t kDeviceChange = 0x0219;
constexpr uint32_t kEnterSizeMove = 0x0231;
constexpr uint32_t kExitSizeMove = 0x0232;
constexpr uint32_t kDropFiles = 0x0233;
constexpr uint32_t kTouch = 0x0240;
constexpr uint32_t kWtsSessionChange = 0x02B1;
constexpr uint32_t kUser = 0x0400;

constexpr uint32_t kFirstKey = kKeyDown;
constexpr uint32_t kLastKey = 0x0109;
constexpr uint32_t kFirstMouse = kMouseMove;
constexpr uint32_t kLastMouse = 0x020E;
} // namespace Msg

// First parameter of Msg::kActivate (low word); the high word is non-zero while minimised.
namespace Activate {
constexpr uint32_t kInactive = 0;
constexpr uint32_t kActive = 1;
constexpr uint32_t kClickActive = 2;
} // namespace Activate

// First parameter of Msg::kSize.
namespace SizeKind {
constexpr uint32_t kRestored = 0;
constexpr uint32_t kMinimized = 1;
constexpr uint32_t kMaximized = 2;
} // namespace SizeKind

// First parameter of Msg::kSysCommand (the low four bits are the system's own).
namespace SysCommand {
constexpr uint32_t kSize = 0xF000;
constexpr uint32_t kMove = 0xF010;
constexpr uint32_t kMinimize = 0xF020;
constexpr uint32_t kMaximize = 0xF030;
constexpr uint32_t kClose = 0xF060;
constexpr uint32_t kKeyMenu = 0xF100;
constexpr uint32_t kRestore = 0xF120;
constexpr uint32_t kScreenSave = 0xF140;
constexpr uint32_t kMonitorPower = 0xF170;
} // namespace SysCommand

// Results of Msg::kNcHitTest (and the low word of the second parameter of Msg::kSetCursor).
namespace HitTest {
constexpr int32_t kNowhere = 0;
constexpr int32_t kClient = 1;
constexpr int32_t kCaption = 2;
constexpr int32_t kBorder = 18;
} // namespace HitTest

// First parameter of Msg::kSetIcon and Msg::kGetIcon.
namespace IconKind {
constexpr uint32_t kSmall = 0;
constexpr uint32_t kBig = 1;
} // namespace IconKind

// Key and button flags in the first parameter of the mouse messages.
namespace MouseKey {
constexpr uint32_t kLButton = 0x0001;
constexpr uint32_t kRButton = 0x0002;
constexpr uint32_t kShift = 0x0004;
constexpr uint32_t kControl = 0x0008;
constexpr uint32_t kMButton = 0x0010;
constexpr uint32_t kXButton1 = 0x0020;
constexpr uint32_t kXButton2 = 0x0040;
} // namespace MouseKey

// High word of the first parameter of Msg::kXButtonDown / Msg::kXButtonUp.
namespace XButton {
constexpr uint32_t kFirst = 1;
constexpr uint32_t kSecond = 2;
} // namespace XButton

// One notch of the wheel in Msg::kMouseWheel.
constexpr int32_t kWheelDelta = 120;

// Bits of the second parameter of the key messages.
namespace KeyBits {
constexpr uint32_t kRepeatMask = 0x0000FFFFu;
constexpr uint32_t kScanShift = 16;
constexpr uint32_t kExtended = 1u << 24;
constexpr uint32_t kContext = 1u << 29;    // Alt held (system key messages)
constexpr uint32_t kPrevious = 1u << 30;   // the key was down before this message
constexpr uint32_t kTransition = 1u << 31; // set for key-up messages
} // namespace KeyBits

} // namespace Platform::Window
