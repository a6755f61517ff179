#include "platform/os/Files.h"

#include "platform/os/OsHarness.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform::Os {

namespace {

std::atomic<uint32_t> g_filesTempCounter{0};

// Injected faults (harness): each counter is the number of coming calls that fail.
std::mutex g_fileFaultMutex;
int g_failOpens = 0;
int g_shortWrites = 0;
int g_failRenames = 0;

bool TakeFileFault(int& counter) {
    std::lock_guard<std::mutex> guard(g_fileFaultMutex);
    if (counter <= 0) {
        return false;
    }
    --counter;
    return true;
}

int OpenFileForReading(const std::string& path) {
    if (TakeFileFault(g_failOpens)) {
        errno = EACCES;
        return -1;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteAllBytes(int fd, const uint8_t* data, size_t size) {
    if (TakeFileFault(g_shortWrites)) {
        // A write that stops half-way, as on a full disk.
        const ssize_t wrote = ::write(fd, data, size / 2);
        (void)wrote;
        return false;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (wrote == 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void SyncFolder(const std::string& folder) {
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace

FileReadResult ReadWholeFile(const std::string& path, std::string* bytes) {
    return ReadWholeFileOfSize(path, static_cast<size_t>(-1), bytes);
}

FileReadResult ReadWholeFileOfSize(const std::string& path, size_t expectedSize, std::string* bytes) {
    bytes->clear();
    const int fd = OpenFileForReading(path);
    if (fd < 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileReadResult::Missing : FileReadResult::NotOpened;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FileReadResult::Failed;
    }
    if (expectedSize != static_cast<size_t>(-1) && static_cast<uint64_t>(info.st_size) != expectedSize) {
        ::close(fd);
        return FileReadResult::WrongSize;
    }
    bytes->reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof(chunk));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            bytes->clear();
            return FileReadResult::Failed;
        }
        if (got == 0) {
            break;
        }
        bytes->append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return FileReadResult::Ok;
}

bool CanOpenForReading(const std::string& path) {
    const int fd = OpenFileForReading(path);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

bool ReplaceFile(const std::string& path, const void* data, size_t size) {
    if (path.empty()) {
        return false;
    }
    struct stat existing {};
    const bool hadFile = ::stat(path.c_str(), &existing) == 0;
    int fd = -1;
    std::string temp;
    if (TakeFileFault(g_failOpens)) {
        return false;
    }
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(g_filesTempCounter.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    if (hadFile) {
        ::fchmod(fd, existing.st_mode & 07777); // keeps the old permissions where allowed
    }
    bool ok = WriteAllBytes(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && TakeFileFault(g_failRenames)) {
        ok = false;
    }
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool ReplaceFile(const std::string& path, const std::string& bytes) {
    return ReplaceFile(path, bytes.data(), bytes.size());
}

bool MoveFileIntoFolder(const std::string& path, const std::string& folder) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string target = folder + "/" + name;
    if (::stat(target.c_str(), &info) == 0) {
        return false;
    }
    if (TakeFileFault(g_failRenames) || ::rename(path.c_str(), target.c_str()) != 0) {
        return false;
    }
    SyncFolder(folder);
    SyncFolder(FolderOf(path));
    return true;
}

namespace Harness {

void FailNextFileOpens(int count) {
    std::lock_guard<std::mutex> guard(g_fileFaultMutex);
    g_failOpens = count;
}

void ShortenNextFileWrites(int count) {
    std::lock_guard<std::mutex> guard(g_fileFaultMutex);
    g_shortWrites = count;
}

void FailNextFileRenames(int count) {
    std::lock_guard<std::mutex> guard(g_fileFaultMutex);
    g_failRenames = count;
}

} // namespace Harness

} // namespace Platform::Os
