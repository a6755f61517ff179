#include "platform/window/MessageBox.h"

#include "platform/os/Environment.h"
#include "platform/os/Text.h"
#include "platform/window/Desktop.h"
#include "platform/window/WindowHarness.h"

#include <string>
#include <vector>

namespace Platform::Window {

using namespace Detail;

namespace {

// The buttons of a button set, left to right; empty for an unknown set.
std::vector<int32_t> ButtonsOf(uint32_t flags) {
    using namespace MessageBoxResult;
    switch (flags & MessageBoxFlag::kButtonMask) {
    case MessageBoxFlag::kOk:
        return {kOk};
    case MessageBoxFlag::kOkCancel:
        return {kOk, kCancel};
    case MessageBoxFlag::kAbortRetryIgnore:
        return {kAbort, kRetry, kIgnore};
    case MessageBoxFlag::kYesNoCancel:
        return {kYes, kNo, kCancel};
    case MessageBoxFlag::kYesNo:
        return {kYes, kNo};
    case MessageBoxFlag::kRetryCancel:
        return {kRetry, kCancel};
    case MessageBoxFlag::kCancelTryContinue:
        return {kCancel, kTryAgain, kContinue};
    default:
        return {};
    }
}

} // namespace

int32_t MessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption, uint32_t flags) {
    Harness::MessageBoxRecord record;
    record.owner = owner;
    record.text = text != nullptr ? text : u"";
    record.caption = caption != nullptr ? caption : u"Error";
    record.flags = flags;

    std::vector<int32_t> buttons = ButtonsOf(flags);
    bool shown = !buttons.empty();
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        DesktopState& s = d.state;
        if (!shown) {
            record.result = MessageBoxResult::kFailed;
        } else if (!s.messageBoxResults.empty()) {
            record.result = s.messageBoxResults.front();
            s.messageBoxResults.pop_front();
        } else {
            size_t index = (flags & MessageBoxFlag::kDefaultButtonMask) >> 8;
            record.result = buttons[index < buttons.size() ? index : 0];
        }
        s.messageBoxes.push_back(record);
    }
    if (shown) {
        std::string line = Platform::Os::Utf16ToUtf8(record.caption) + ": " + Platform::Os::Utf16ToUtf8(record.text);
        Platform::Os::WriteErrorLine(line.c_str());
    }
    return record.result;
}

namespace Harness {

std::vector<MessageBoxRecord> MessageBoxes() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.messageBoxes;
}

void ClearMessageBoxes() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.messageBoxes.clear();
}

void QueueMessageBoxResult(int32_t result) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.messageBoxResults.push_back(result);
}

} // namespace Harness

} // namespace Platform::Window
