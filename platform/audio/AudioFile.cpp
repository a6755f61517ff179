// File reads of the audio kit, through the file-system kit.

#include "platform/audio/AudioState.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <thread>

namespace Platform::Audio::Detail {

namespace {

// Largest file the kit reads (its images are held in memory whole).
constexpr int64_t kMaxFileSize = 256ll * 1024 * 1024;

std::string Normalize(const std::string& path) {
    std::string out = path;
    for (char& c : out) {
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool FaultFor(const std::string& path) {
    KitState& state = KitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.failNextReads > 0) {
        --state.failNextReads;
        return true;
    }
    const std::string normalized = Normalize(path);
    return std::any_of(state.readFaults.begin(), state.readFaults.end(), [&normalized](const std::string& suffix) {
        return normalized.size() >= suffix.size() &&
               normalized.compare(normalized.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
}

// Waits for the load, running the file-system kit's server: in its manual-server mode nothing
// finishes otherwise; with its server thread the step does nothing and the wait is short.
Archive::LoadStatus WaitForLoad(Archive::LoaderHandle loader) {
    for (;;) {
        Archive::LoadStatus status = Archive::LoadStatus::Error;
        Archive::GetLoadStatus(loader, &status);
        if (status != Archive::LoadStatus::Loading) {
            return status;
        }
        Archive::ExecuteServer();
        Archive::GetLoadStatus(loader, &status);
        if (status != Archive::LoadStatus::Loading) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

std::string NormalizeFaultPath(const std::string& path) {
    return Normalize(path);
}

bool ReadKitFile(Archive::BinderHandle binder, const char* path, KitMemory* out, PendingError* error) {
    const std::string name = "\"" + std::string(path) + "\"";
    auto fail = [error](ErrorId id, std::string message) {
        *error = {id, std::move(message)};
        return false;
    };
    if (FaultFor(path)) {
        return fail(ErrorId::FileUnreadable, name + ": cannot be read (injected)");
    }
    int64_t size = -1;
    if (Archive::GetFileSize(binder, path, &size) != Archive::Result::Ok || size < 0) {
        return fail(ErrorId::FileUnreadable, name + ": not found");
    }
    if (size > kMaxFileSize) {
        return fail(ErrorId::FileUnreadable, name + ": too large");
    }
    KitMemory image;
    if (!image.Allocate(static_cast<uint32_t>(size))) {
        return fail(ErrorId::OutOfMemory, name + ": no memory for " + std::to_string(size) + " bytes");
    }
    Archive::LoaderHandle loader = nullptr;
    if (Archive::CreateLoader(&loader) != Archive::Result::Ok || loader == nullptr) {
        return fail(ErrorId::FileUnreadable, name + ": no file loader free");
    }
    Archive::LoadStatus status = Archive::LoadStatus::Error;
    int64_t loaded = 0;
    if (Archive::Load(loader, binder, path, 0, size, image.Data(), std::max<int64_t>(size, 1)) == Archive::Result::Ok) {
        status = WaitForLoad(loader);
        Archive::GetLoadedSize(loader, &loaded);
    }
    Archive::DestroyLoader(loader);
    if (status != Archive::LoadStatus::Complete) {
        return fail(ErrorId::FileUnreadable, name + ": read failed");
    }
    if (loaded != size) {
        return fail(ErrorId::FileUnreadable,
                    name + ": read " + std::to_string(loaded) + " of " + std::to_string(size) + " bytes");
    }
    *out = std::move(image);
    return true;
}

} // namespace Platform::Audio::Detail
