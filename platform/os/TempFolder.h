#pragma once
// Test support shared by every module's tests: a folder below the system's temporary folder,
// removed with everything in it on destruction. Header-only; production code does not use it.

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Platform::Os::TestSupport {

class TempFolder {
public:
    // The folder is named "<prefix>-<process id>-<counter>" so that concurrent test processes and
    // several folders of one process never share a folder. Any earlier folder of that name is removed.
    explicit TempFolder(const std::string& prefix = "velk-test") {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace Platform::Os::TestSupport
