#pragma once
// The single-instance lock: a per-user lock file (mode 0600) held with an advisory lock while the
// program runs.

#include <string>

namespace Platform::Os {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    enum class Result { Acquired, HeldElsewhere, Failed };

    // Takes the lock named name (a plain file name, no folders) in the user's runtime folder
    // ($XDG_RUNTIME_DIR, else the local application-data folder).
    Result Acquire(const std::string& name);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace Platform::Os
