#include "platform/os/InstanceLock.h"

#include "platform/os/Environment.h"
#include "platform/os/Folders.h"
#include "platform/os/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Platform::Os {

namespace {

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string LockFolder() {
    std::optional<std::string> runtime = GetEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime && !runtime->empty()) {
        return *runtime;
    }
    std::u16string appData;
    if (GetLocalAppDataFolder(&appData)) {
        return ToSystemPath(appData);
    }
    return {};
}

} // namespace

InstanceLock::~InstanceLock() {
    Release();
}

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
    Release();
    if (!IsPlainFileName(name)) {
        return Result::Failed;
    }
    const std::string folder = LockFolder();
    if (folder.empty()) {
        return Result::Failed;
    }
    const std::string path = folder + "/" + name + ".lock";
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return Result::Failed;
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldElsewhere : Result::Failed;
    }
    m_fd = fd;
    return Result::Acquired;
}

void InstanceLock::Release() {
    if (m_fd < 0) {
        return;
    }
    // The file stays: removing it while another process opens it could let two instances lock
    // different files of the same name.
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace Platform::Os
