#pragma once
// Window and class styles, show commands, placement flags, window-data indexes and system metrics
// (the values of the Windows constants).

#include <cstdint>

namespace Platform::Window {

namespace Style {
constexpr uint32_t kOverlapped = 0x00000000;
constexpr uint32_t kMaximizeBox = 0x00010000;
constexpr uint32_t kMinimizeBox = 0x00020000;
constexpr uint32_t kThickFrame = 0x00040000;
constexpr uint32_t kSysMenu = 0x00080000;
constexpr uint32_t kHScroll = 0x00100000;
constexpr uint32_t kVScroll = 0x00200000;
constexpr uint32_t kDlgFrame = 0x00400000;
constexpr uint32_t kBorder = 0x00800000;
constexpr uint32_t kCaption = 0x00C00000; // border and dialog frame
constexpr uint32_t kMaximize = 0x01000000;
constexpr uint32_t kClipChildren = 0x02000000;
constexpr uint32_t kClipSiblings = 0x04000000;
constexpr uint32_t kDisabled = 0x08000000;
constexpr uint32_t kVisible = 0x10000000;
constexpr uint32_t kMinimize = 0x20000000;
constexpr uint32_t kChild = 0x40000000;
constexpr uint32_t kPopup = 0x80000000;
constexpr uint32_t kOverlappedWindow = kOverlapped | kCaption | kSysMenu | kThickFrame | kMinimizeBox | kMaximizeBox;
constexpr uint32_t kPopupWindow = kPopup | kBorder | kSysMenu;
} // namespace Style

namespace ExStyle {
constexpr uint32_t kDlgModalFrame = 0x00000001;
constexpr uint32_t kTopmost = 0x00000008;
constexpr uint32_t kAcceptFiles = 0x00000010;
constexpr uint32_t kToolWindow = 0x00000080;
constexpr uint32_t kWindowEdge = 0x00000100;
constexpr uint32_t kClientEdge = 0x00000200;
constexpr uint32_t kAppWindow = 0x00040000;
} // namespace ExStyle

namespace ClassStyle {
constexpr uint32_t kVRedraw = 0x0001;
constexpr uint32_t kHRedraw = 0x0002;
constexpr uint32_t kDoubleClicks = 0x0008;
constexpr uint32_t kOwnDC = 0x0020;
constexpr uint32_t kClassDC = 0x0040;
} // namespace ClassStyle

// Position or size for CreateWindowEx meaning "let the system choose".
constexpr int32_t kUseDefault = INT32_MIN;

// Show commands of ShowWindow.
namespace Show {
constexpr int32_t kHide = 0;
constexpr int32_t kShowNormal = 1;
constexpr int32_t kShowMinimized = 2;
constexpr int32_t kShowMaximized = 3;
constexpr int32_t kShowNoActivate = 4;
constexpr int32_t kShow = 5;
constexpr int32_t kMinimize = 6;
constexpr int32_t kShowMinNoActive = 7;
constexpr int32_t kShowNA = 8;
constexpr int32_t kRestore = 9;
constexpr int32_t kShowDefault = 10;
constexpr int32_t kForceMinimize = 11;
} // namespace Show

// Flags of SetWindowPos.
namespace Placement {
constexpr uint32_t kNoSize = 0x0001;
constexpr uint32_t kNoMove = 0x0002;
constexpr uint32_t kNoZOrder = 0x0004;
constexpr uint32_t kNoRedraw = 0x0008;
constexpr uint32_t kNoActivate = 0x0010;
constexpr uint32_t kFrameChanged = 0x0020;
constexpr uint32_t kShowWindow = 0x0040;
constexpr uint32_t kHideWindow = 0x0080;
constexpr uint32_t kNoOwnerZOrder = 0x0200;
} // namespace Placement

// The insert-after values of SetWindowPos, as their handle values (-1, -2, 0, 1).
namespace InsertAfter {
constexpr intptr_t kTopmost = -1;
constexpr intptr_t kNoTopmost = -2;
constexpr intptr_t kTop = 0;
constexpr intptr_t kBottom = 1;
} // namespace InsertAfter

// Indexes of GetWindowLongPtr / SetWindowLongPtr.
namespace WindowLong {
constexpr int32_t kStyle = -16;
constexpr int32_t kExStyle = -20;
constexpr int32_t kUserData = -21;
} // namespace WindowLong

// Indexes of GetSystemMetrics.
namespace Metric {
constexpr int32_t kScreenWidth = 0;
constexpr int32_t kScreenHeight = 1;
constexpr int32_t kCaptionHeight = 4;
constexpr int32_t kFixedFrameWidth = 7;
constexpr int32_t kFixedFrameHeight = 8;
constexpr int32_t kMinTrackWidth = 34;
constexpr int32_t kMinTrackHeight = 35;
constexpr int32_t kSizeFrameWidth = 32;
constexpr int32_t kSizeFrameHeight = 33;
constexpr int32_t kMaxTrackWidth = 59;
constexpr int32_t kMaxTrackHeight = 60;
constexpr int32_t kVirtualScreenX = 76;
constexpr int32_t kVirtualScreenY = 77;
constexpr int32_t kVirtualScreenWidth = 78;
constexpr int32_t kVirtualScreenHeight = 79;
constexpr int32_t kMonitorCount = 80;
constexpr int32_t kPaddedBorderWidth = 92;
} // namespace Metric

// Stock brushes of GetStockBrush.
namespace StockBrush {
constexpr int32_t kWhite = 0;
constexpr int32_t kLightGray = 1;
constexpr int32_t kGray = 2;
constexpr int32_t kDarkGray = 3;
constexpr int32_t kBlack = 4;
constexpr int32_t kNull = 5;
} // namespace StockBrush

} // namespace Platform::Window
