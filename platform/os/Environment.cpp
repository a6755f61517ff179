#include "platform/os/Environment.h"

#include "platform/os/OsHarness.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace Platform::Os {

namespace {

std::mutex g_errorMutex;
std::vector<std::string> g_errorLines;

} // namespace

std::optional<std::string> GetEnvironmentVariable(const char* name) {
    if (name == nullptr || *name == '\0') {
        return std::nullopt;
    }
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

uint32_t GetProcessorCount() {
    long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<uint32_t>(count) : 1u;
}

void WriteErrorLine(const char* text) {
    std::string line = text != nullptr ? text : "";
    std::lock_guard<std::mutex> guard(g_errorMutex);
    g_errorLines.push_back(line);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

namespace {
// No debugger attaches to this stand-in; tests pretend one is there through the harness.
std::atomic<bool> g_debuggerPresent{false};
} // namespace

bool IsDebuggerPresent() {
    return g_debuggerPresent.load(std::memory_order_acquire);
}

namespace Harness {

void SetDebuggerPresent(bool present) {
    g_debuggerPresent.store(present, std::memory_order_release);
}

std::vector<std::string> ErrorLines() {
    std::lock_guard<std::mutex> guard(g_errorMutex);
    return g_errorLines;
}

void ClearErrorLines() {
    std::lock_guard<std::mutex> guard(g_errorMutex);
    g_errorLines.clear();
}

} // namespace Harness

} // namespace Platform::Os
