#include "platform/window/FrameLimit.h"

#include "platform/os/Environment.h"
#include "platform/window/Desktop.h"
#include "platform/window/Messages.h"
#include "platform/window/WindowHarness.h"

#include <charconv>
#include <string>

namespace Platform::Window {

using namespace Detail;

namespace {

constexpr const char* kMaxFramesVariable = "VANTOR_MAX_FRAMES";

// The limit the variable sets: nothing when unset or empty; a value that is not a whole number of
// 0 or more is reported and ignored.
std::optional<uint64_t> LimitFromEnvironment() {
    std::optional<std::string> text = Platform::Os::GetEnvironmentVariable(kMaxFramesVariable);
    if (!text || text->empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const char* end = text->data() + text->size();
    auto [ptr, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || ptr != end) {
        std::string line = std::string(kMaxFramesVariable) + " is not a frame count: \"" + *text + "\" (ignored)";
        Platform::Os::WriteErrorLine(line.c_str());
        return std::nullopt;
    }
    return value;
}

} // namespace

void NotifyFrame(WindowHandle mainWindow) {
    bool readEnvironment = false;
    {
        Desktop& d = GetDesktop();
        std::lock_guard<std::mutex> lock(d.mutex);
        readEnvironment = !d.state.maxFramesOverridden && !d.state.maxFramesRead;
    }
    std::optional<uint64_t> fromEnvironment;
    if (readEnvironment) {
        fromEnvironment = LimitFromEnvironment();
    }

    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    DesktopState& s = d.state;
    if (readEnvironment && !s.maxFramesOverridden && !s.maxFramesRead) {
        s.maxFramesRead = true;
        s.maxFrames = fromEnvironment;
    }
    ++s.frameCount;
    std::optional<uint64_t> limit = s.maxFramesOverridden ? s.maxFramesOverride : s.maxFrames;
    if (!limit || s.closePosted || s.frameCount < *limit) {
        return;
    }
    if (WindowRecord* record = FindWindowLocked(s, mainWindow)) {
        QueueLocked(s, *record, false, Msg::kClose, 0, 0);
        s.closePosted = true;
    }
}

namespace Harness {

void SetMaxFrames(std::optional<uint64_t> limit) {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    d.state.maxFramesOverridden = true;
    d.state.maxFramesOverride = limit;
}

uint64_t FrameCount() {
    Desktop& d = GetDesktop();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.state.frameCount;
}

} // namespace Harness

} // namespace Platform::Window
