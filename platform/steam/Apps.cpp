#include "platform/steam/Apps.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Platform::Steam {

namespace {

struct AppsBranch {
    std::mutex mutex;
    std::string name;
};

AppsBranch& Branch() {
    static AppsBranch branch;
    return branch;
}

} // namespace

bool GetCurrentBetaName(char* buffer, int32_t bufferSize) {
    AppsBranch& branch = Branch();
    std::lock_guard<std::mutex> lock(branch.mutex);
    if (branch.name.empty() || buffer == nullptr || bufferSize <= 0) {
        return false;
    }
    const size_t length = std::min(branch.name.size(), static_cast<size_t>(bufferSize) - 1);
    std::memcpy(buffer, branch.name.data(), length);
    buffer[length] = '\0';
    return true;
}

namespace Harness {

void SetCurrentBetaName(const std::string& name) {
    AppsBranch& branch = Branch();
    std::lock_guard<std::mutex> lock(branch.mutex);
    branch.name = name;
}

} // namespace Harness

} // namespace Platform::Steam
