#include "platform/movie/MovieKit.h"

#include "platform/os/Clock.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace Platform::Movie {

// What a player does in the next server step.
enum class Pending { None, Header, Prepare, Start, Stop };

namespace {

struct MovieKitState {
    std::mutex mutex;
    bool initialized = false;
    AllocateFunction allocate = nullptr;
    FreeFunction free = nullptr;
    void* allocatorContext = nullptr;
    std::vector<std::unique_ptr<Player>> players;
    std::vector<Status> statusLog;
    float lastVolume = -1.0f;
    int32_t lastSetting = -1;
    uint64_t serverSteps = 0;
    uint64_t timerSyncs = 0;
    bool copyFails = false;

    static MovieKitState& Get() {
        static MovieKitState state;
        return state;
    }
};

// The whole file read through the file-system kit, or false.
bool ReadMovieFile(Archive::BinderHandle binder, const std::string& path, std::vector<uint8_t>* out) {
    int64_t size = -1;
    if (Archive::GetFileSize(binder, path.c_str(), &size) != Archive::Result::Ok || size < 0) {
        return false;
    }
    out->assign(static_cast<size_t>(size), 0);
    Archive::LoaderHandle loader = nullptr;
    if (Archive::CreateLoader(&loader) != Archive::Result::Ok || loader == nullptr) {
        return false;
    }
    Archive::LoadStatus status = Archive::LoadStatus::Error;
    int64_t loaded = 0;
    if (Archive::Load(loader, binder, path.c_str(), 0, size, out->data(), std::max<int64_t>(size, 1)) ==
        Archive::Result::Ok) {
        for (;;) {
            Archive::GetLoadStatus(loader, &status);
            if (status != Archive::LoadStatus::Loading) {
                break;
            }
            Archive::ExecuteServer();
            Archive::GetLoadStatus(loader, &status);
            if (status != Archive::LoadStatus::Loading) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        Archive::GetLoadedSize(loader, &loaded);
    }
    Archive::DestroyLoader(loader);
    return status == Archive::LoadStatus::Complete && loaded == size;
}

uint32_t ReadMovieWord(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

} // namespace

struct Player {
    Status status = Status::Stop;
    Pending pending = Pending::None;
    Archive::BinderHandle binder = nullptr;
    std::string path;
    std::vector<uint8_t> file;
    MovieInfo info;
    bool pattern = false;
    bool headerRead = false;
    uint32_t nextFrame = 0;
    int64_t startTicks = 0;
    float volume = 1.0f;
    int32_t setting = 0;

    void SetStatus(Status value) {
        if (status != value) {
            status = value;
            MovieKitState::Get().statusLog.push_back(value);
        }
    }
    size_t FrameBytes() const {
        return static_cast<size_t>(info.width) * info.height + 2 * static_cast<size_t>(info.width / 2) * (info.height / 2);
    }
    bool ReadHeader() {
        if (!ReadMovieFile(binder, path, &file) || file.size() < kMovieHeaderSize ||
            ReadMovieWord(file, 0) != kMovieMagic || ReadMovieWord(file, 4) != kMovieHeaderSize) {
            return false;
        }
        info.width = ReadMovieWord(file, 8);
        info.height = ReadMovieWord(file, 12);
        info.frameRate = ReadMovieWord(file, 16);
        info.frameCount = ReadMovieWord(file, 20);
        pattern = ReadMovieWord(file, 24) != 0;
        if (info.width == 0 || info.height == 0 || info.width > kMaxMovieSide || info.height > kMaxMovieSide ||
            info.frameRate == 0) {
            return false;
        }
        if (!pattern && (file.size() - kMovieHeaderSize) / FrameBytes() < info.frameCount) {
            return false;
        }
        headerRead = true;
        return true;
    }
    void Step() {
        const Pending request = pending;
        pending = Pending::None;
        switch (request) {
        case Pending::Header:
            SetStatus(ReadHeader() ? Status::Dechead : Status::Error);
            return;
        case Pending::Prepare:
            if (status == Status::Dechead) {
                SetStatus(Status::Ready);
            }
            return;
        case Pending::Start:
            if (status == Status::Ready) {
                startTicks = Os::QueryPerformanceCounter();
                nextFrame = 0;
                SetStatus(Status::Playing);
            }
            return;
        case Pending::Stop:
            SetStatus(Status::Stop);
            return;
        case Pending::None:
            break;
        }
        if (status == Status::Playing && nextFrame >= info.frameCount) {
            SetStatus(Status::PlayEnd);
        }
    }
};

void SetUserAllocator(AllocateFunction allocate, FreeFunction free, void* context) {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.allocate = allocate;
    state.free = free;
    state.allocatorContext = context;
}

bool Initialize() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.initialized = true;
    return true;
}

void Finalize() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.players.clear();
    state.initialized = false;
}

bool IsInitialized() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.initialized;
}

PlayerHandle CreatePlayer() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.initialized) {
        return nullptr;
    }
    state.players.push_back(std::make_unique<Player>());
    return state.players.back().get();
}

namespace {

// The live player of the handle, or null (the kit's lock is held).
Player* LivePlayer(MovieKitState& state, PlayerHandle player) {
    for (const auto& live : state.players) {
        if (live.get() == player) {
            return live.get();
        }
    }
    return nullptr;
}

template <class Action> void WithPlayer(PlayerHandle handle, Action&& action) {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (Player* player = LivePlayer(state, handle)) {
        action(*player, state);
    }
}

} // namespace

void DestroyPlayer(PlayerHandle player) {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.players.erase(std::remove_if(state.players.begin(), state.players.end(),
                                       [player](const auto& live) { return live.get() == player; }),
                        state.players.end());
}

void SetSetting(PlayerHandle player, int32_t value) {
    WithPlayer(player, [value](Player& p, MovieKitState& state) {
        p.setting = value;
        state.lastSetting = value;
    });
}

void SetVolume(PlayerHandle player, float volume) {
    WithPlayer(player, [volume](Player& p, MovieKitState& state) {
        p.volume = volume;
        state.lastVolume = volume;
    });
}

void SetFile(PlayerHandle player, Archive::BinderHandle binder, const char* path) {
    WithPlayer(player, [binder, path](Player& p, MovieKitState&) {
        p.binder = binder;
        p.path = path != nullptr ? path : "";
        p.headerRead = false;
        p.info = MovieInfo();
    });
}

void DecodeHeader(PlayerHandle player) {
    WithPlayer(player, [](Player& p, MovieKitState&) { p.pending = Pending::Header; });
}

void Prepare(PlayerHandle player) {
    WithPlayer(player, [](Player& p, MovieKitState&) { p.pending = Pending::Prepare; });
}

void Start(PlayerHandle player) {
    WithPlayer(player, [](Player& p, MovieKitState&) { p.pending = Pending::Start; });
}

void Stop(PlayerHandle player) {
    WithPlayer(player, [](Player& p, MovieKitState&) { p.pending = Pending::Stop; });
}

Status GetStatus(PlayerHandle player) {
    Status status = Status::Stop;
    WithPlayer(player, [&status](Player& p, MovieKitState&) { status = p.status; });
    return status;
}

bool GetMovieInfo(PlayerHandle player, MovieInfo* out) {
    bool ok = false;
    WithPlayer(player, [&](Player& p, MovieKitState&) {
        if (p.headerRead && out != nullptr) {
            *out = p.info;
            ok = true;
        }
    });
    return ok;
}

bool GetNextFrame(PlayerHandle player, FrameInfo* out) {
    bool ok = false;
    WithPlayer(player, [&](Player& p, MovieKitState&) {
        if (p.status == Status::Playing && p.nextFrame < p.info.frameCount && out != nullptr) {
            *out = FrameInfo{p.nextFrame, p.info.width, p.info.height};
            ok = true;
        }
    });
    return ok;
}

bool IsFrameOnTime(PlayerHandle player, const FrameInfo& frame) {
    bool due = false;
    WithPlayer(player, [&](Player& p, MovieKitState&) {
        const int64_t frequency = Os::QueryPerformanceFrequency();
        const int64_t dueTicks = p.startTicks + static_cast<int64_t>(frame.frameNumber) * frequency / p.info.frameRate;
        due = p.status == Status::Playing && Os::QueryPerformanceCounter() >= dueTicks;
    });
    return due;
}

bool CopyFrameToYuv(PlayerHandle player, const FrameInfo& frame, const PlaneBuffer& y, const PlaneBuffer& u,
                    const PlaneBuffer& v) {
    bool ok = false;
    WithPlayer(player, [&](Player& p, MovieKitState& state) {
        if (state.copyFails || frame.frameNumber >= p.info.frameCount) {
            return;
        }
        const uint32_t widths[3] = {p.info.width, p.info.width / 2, p.info.width / 2};
        const uint32_t heights[3] = {p.info.height, p.info.height / 2, p.info.height / 2};
        const PlaneBuffer* planes[3] = {&y, &u, &v};
        for (int i = 0; i < 3; ++i) {
            const PlaneBuffer& plane = *planes[i];
            if (plane.data == nullptr || plane.pitch < widths[i] ||
                static_cast<uint64_t>(plane.size) < static_cast<uint64_t>(plane.pitch) * heights[i]) {
                return;
            }
        }
        size_t source = kMovieHeaderSize + static_cast<size_t>(frame.frameNumber) * p.FrameBytes();
        for (int i = 0; i < 3; ++i) {
            const PlaneBuffer& plane = *planes[i];
            for (uint32_t row = 0; row < heights[i]; ++row) {
                uint8_t* target = plane.data + static_cast<size_t>(row) * plane.pitch;
                if (p.pattern) {
                    std::memset(target, i == 0 ? static_cast<int>(frame.frameNumber & 0xFF) : 128, widths[i]);
                } else {
                    std::memcpy(target, p.file.data() + source, widths[i]);
                    source += widths[i];
                }
            }
        }
        ok = true;
    });
    return ok;
}

void ReleaseFrame(PlayerHandle player, const FrameInfo& frame) {
    WithPlayer(player, [&frame](Player& p, MovieKitState&) {
        if (frame.frameNumber == p.nextFrame) {
            ++p.nextFrame;
        }
    });
}

void ExecuteServer() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.serverSteps;
    for (const auto& player : state.players) {
        player->Step();
    }
}

void SyncMasterTimer() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    ++state.timerSyncs;
}

namespace Harness {

void Reset() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.players.clear();
    state.initialized = false;
    state.statusLog.clear();
    state.lastVolume = -1.0f;
    state.lastSetting = -1;
    state.serverSteps = 0;
    state.timerSyncs = 0;
    state.copyFails = false;
    state.allocate = nullptr;
    state.free = nullptr;
    state.allocatorContext = nullptr;
}

std::vector<Status> StatusLog() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.statusLog;
}

float LastVolume() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.lastVolume;
}

int32_t LastSetting() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.lastSetting;
}

bool HasAllocator() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.allocate != nullptr && state.free != nullptr;
}

uint64_t ServerSteps() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.serverSteps;
}

uint64_t TimerSyncs() {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.timerSyncs;
}

void SetCopyFails(bool fail) {
    MovieKitState& state = MovieKitState::Get();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.copyFails = fail;
}

} // namespace Harness

} // namespace Platform::Movie
