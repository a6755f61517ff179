#include "game/resource/MoviePlayer.h"

#include "engine/core/Application.h"
#include "engine/core/Heap.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/graphics/BufferTables.h"
#include "engine/graphics/D3DResourceCreators.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/RenderCommand.h"
#include "engine/graphics/RenderCommandPackets.h"
#include "engine/graphics/SamplerStatePool.h"
#include "game/data/SaveCommonData.h"
#include "game/resource/AddOnManager.h"
#include "game/resource/CpkBinderManager.h"
#include "platform/movie/MovieKit.h"
#include "platform/os/Clock.h"

#include <cstring>

namespace Vantor::Velk {

namespace {

constexpr const char* kMovieLogChannel = "Movie";
constexpr uint8_t kMoviePlaneFormat = 7; // one 8-bit channel
constexpr int32_t kMoviePlayerSetting = 3;
constexpr int32_t kMovieShaderSet = 6;
constexpr uint32_t kMoviePass = 13;
constexpr uint8_t kMovieBlackY = 16;
constexpr uint8_t kMovieBlackChroma = 128;

void* MovieKitAllocate(void*, uint32_t size) {
    return Allocate(size, 16, 0, -1, 0);
}

void MovieKitFree(void*, void* memory) {
    Free(memory);
}

Platform::Movie::PlaneBuffer MapMoviePlane(GpuTexture* texture, uint32_t height, bool* mapped) {
    Platform::Movie::PlaneBuffer buffer;
    MappedTexture map;
    *mapped = texture != nullptr && texture->Map(0, 0, &map) == 0 && map.data != nullptr;
    if (*mapped) {
        buffer.data = static_cast<uint8_t*>(map.data);
        buffer.pitch = map.rowPitch;
        buffer.size = map.rowPitch * height;
    }
    return buffer;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Plane sets

bool CreateMoviePlanes(MoviePlaneSet& set, const Platform::Movie::MovieInfo& info) {
    ReleaseMoviePlanes(set);
    const uint32_t widths[3] = {info.width, info.width / 2, info.width / 2};
    const uint32_t heights[3] = {info.height, info.height / 2, info.height / 2};
    for (int i = 0; i < 3; ++i) {
        TextureDesc desc;
        desc.width = widths[i];
        desc.height = heights[i];
        desc.formatCode = kMoviePlaneFormat;
        desc.mipLevels = 1;
        desc.arraySize = 1;
        desc.flags = TextureFlag::kDynamic;
        auto* texture = new GpuTexture();
        if (texture->Create(desc) != 0) {
            texture->Release();
            ReleaseMoviePlanes(set);
            return false;
        }
        if (GpuObjectManager* manager = GpuObjectManager::GetInstance()) {
            manager->Register(texture);
        }
        set.planes[static_cast<size_t>(i)] = texture;
    }
    return true;
}

void ClearMoviePlanes(MoviePlaneSet& set) {
    for (size_t i = 0; i < set.planes.size(); ++i) {
        GpuTexture* texture = set.planes[i];
        if (texture == nullptr) {
            continue;
        }
        bool mapped = false;
        const Platform::Movie::PlaneBuffer plane = MapMoviePlane(texture, texture->GetDesc().height, &mapped);
        if (!mapped) {
            continue; // a plane that cannot be mapped keeps its contents
        }
        std::memset(plane.data, i == 0 ? kMovieBlackY : kMovieBlackChroma, plane.size);
        texture->Unmap(0, 0);
    }
}

void ReleaseMoviePlanes(MoviePlaneSet& set) {
    for (GpuTexture*& texture : set.planes) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// MoviePlayer

MoviePlayer::MoviePlayer() {
    InstanceSlot<MoviePlayer>::SetInstance(this);
}

MoviePlayer::~MoviePlayer() {
    Shutdown();
    InstanceSlot<MoviePlayer>::ClearInstance(this);
}

MoviePlayer* MoviePlayer::GetInstance() {
    return InstanceSlot<MoviePlayer>::GetInstance();
}

int32_t MoviePlayer::Initialize() {
    if (initialised != 0) {
        return 0;
    }
    Platform::Movie::SetUserAllocator(&MovieKitAllocate, &MovieKitFree, nullptr);
    Platform::Movie::Initialize();
    m_player = Platform::Movie::CreatePlayer();
    Platform::Movie::SetSetting(m_player, kMoviePlayerSetting);
    running = 0;
    kitStatus = 0;
    m_state = kIdle;
    const SaveCommonData* common = SaveCommonData::GetInstance();
    const float volume = common != nullptr ? static_cast<float>(common->GetBgmVolume()) * 0.01f : 1.0f;
    Platform::Movie::SetVolume(m_player, volume);
    if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
        m_sampler = pool->Create(LinearClampSamplerDescription());
    }
    stepRequest = 0;
    uploadRequest = 0;
    initialised = 1;
    return 0;
}

void MoviePlayer::StartMovie(const std::string& path, int32_t holdValue) {
    if (running != 0) {
        return;
    }
    std::string resolved = path;
    if (AddOnManager::HasFile(path)) {
        const SaveCommonData* common = SaveCommonData::GetInstance();
        const int32_t language = common != nullptr ? common->GetLanguage() : 0;
        resolved = AddOnManager::MakeAddOnPath(AddOnManager::LanguagePackIdFor(language), path);
    }
    if (resolved.size() >= kPathCapacity) {
        LogPrint(kMovieLogChannel, "movie path of %zu bytes is too long; the movie does not play", resolved.size());
        error = 1;
        return;
    }
    std::memcpy(m_path.data(), resolved.c_str(), resolved.size() + 1);
    m_state = kStartRequested;
    running = 1;
    error = 0;
    hold = holdValue;
}

void MoviePlayer::Start(const std::string& path) {
    StartMovie(path, 1);
}

void MoviePlayer::StartAndPlay(const std::string& path) {
    StartMovie(path, 0);
}

void MoviePlayer::StopKit() {
    Platform::Movie::Stop(m_player);
    m_state = kPlaying;
}

void MoviePlayer::Stop() {
    if (running != 0) {
        StopKit();
    }
}

void MoviePlayer::Abort() {
    Stop();
    ReleaseMoviePlanes(m_sets[0]);
    ReleaseMoviePlanes(m_sets[1]);
    stepRequest = 0;
    uploadRequest = 0;
}

void MoviePlayer::Update() {
    using Platform::Movie::Status;
    switch (m_state) {
    case kStartRequested: {
        // The binder that serves the path, with its prefix cut; the file system for paths outside
        // every archive.
        const std::string path = m_path.data();
        const CpkBinderManager* binders = CpkBinderManager::GetInstance();
        const int32_t index = binders != nullptr ? binders->FindBinder(path) : kNoArchive;
        Platform::Archive::Binder* binder = index != kNoArchive ? binders->GetBinder(index) : nullptr;
        const std::string relative =
            binder != nullptr ? std::string(CpkBinderManager::RelativePath(path, index)) : path;
        Platform::Movie::SetFile(m_player, binder, relative.c_str());
        Platform::Movie::DecodeHeader(m_player);
        m_state = kHeaderRequested;
        break;
    }
    case kHeaderRequested:
        if (kitStatus == static_cast<int32_t>(Status::Dechead)) {
            Platform::Movie::MovieInfo info;
            const bool known = Platform::Movie::GetMovieInfo(m_player, &info) && info.width >= 1 &&
                               info.height >= 1 && info.width <= Platform::Movie::kMaxMovieSide &&
                               info.height <= Platform::Movie::kMaxMovieSide;
            if (!known) {
                LogPrint(kMovieLogChannel, "movie %s: no usable movie information", m_path.data());
                if (running != 0) {
                    StopKit();
                }
                m_state = kPlaying;
            } else {
                for (MoviePlaneSet& set : m_sets) {
                    if (CreateMoviePlanes(set, info)) {
                        ClearMoviePlanes(set);
                        m_state = kPrepared;
                    } else {
                        LogPrint(kMovieLogChannel, "movie %s: the frame textures could not be made", m_path.data());
                        if (running != 0) {
                            StopKit();
                        }
                        m_state = kPlaying;
                        break;
                    }
                }
            }
            if (m_state == kPrepared) {
                Platform::Movie::Prepare(m_player);
            }
        }
        break;
    case kPrepared:
        if (hold == 0 && kitStatus == static_cast<int32_t>(Status::Ready)) {
            Platform::Movie::Start(m_player);
            m_state = kPlaying;
        }
        break;
    case kPlaying:
        if (kitStatus == static_cast<int32_t>(Status::PlayEnd) || kitStatus == static_cast<int32_t>(Status::Stop)) {
            m_state = kIdle;
            running = 0;
        }
        break;
    default:
        break;
    }
    kitStatus = static_cast<int32_t>(Platform::Movie::GetStatus(m_player));
    if (kitStatus == static_cast<int32_t>(Status::Error)) {
        error = 1;
        if (running != 0) {
            StopKit();
        }
    }
}

void MoviePlayer::Tick() {
    if (initialised == 0 || running == 0) {
        stepRequest = 0;
        uploadRequest = 0;
        return;
    }
    if (stepRequest != 0) {
        Platform::Movie::SyncMasterTimer();
        Platform::Movie::ExecuteServer();
        if (running != 0) {
            Update();
        }
        stepRequest = 0;
    }
    if (uploadRequest != 0) {
        if (running != 0) {
            UploadFrame();
        }
        uploadRequest = 0;
    }
}

void MoviePlayer::UploadFrame() {
    if (m_state != kPlaying || error != 0) {
        return;
    }
    Platform::Movie::FrameInfo frame;
    if (!Platform::Movie::GetNextFrame(m_player, &frame) || !Platform::Movie::IsFrameOnTime(m_player, frame)) {
        return;
    }
    // The frame goes into the other set, which becomes the drawn one once the copy succeeded; a
    // frame whose planes cannot be mapped or copied is skipped and the last picture stays.
    const int32_t target = m_currentSet ^ 1;
    MoviePlaneSet& set = m_sets[static_cast<size_t>(target)];
    const uint32_t heights[3] = {frame.height, frame.height / 2, frame.height / 2};
    Platform::Movie::PlaneBuffer planes[3];
    bool mapped[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        planes[i] = MapMoviePlane(set.planes[static_cast<size_t>(i)], heights[i], &mapped[i]);
    }
    if (mapped[0] && mapped[1] && mapped[2]) {
        if (Platform::Movie::CopyFrameToYuv(m_player, frame, planes[0], planes[1], planes[2])) {
            m_currentSet = target;
        } else {
            LogPrint(kMovieLogChannel, "movie %s: frame %u could not be copied", m_path.data(), frame.frameNumber);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (mapped[i]) {
            set.planes[static_cast<size_t>(i)]->Unmap(0, 0);
        }
    }
    Platform::Movie::ReleaseFrame(m_player, frame);
}

void MoviePlayer::Shutdown() {
    if (initialised == 0) {
        return;
    }
    if (running != 0) {
        StopKit();
    }
    using Platform::Movie::Status;
    int32_t steps = 0;
    while (kitStatus != static_cast<int32_t>(Status::Stop) && kitStatus != static_cast<int32_t>(Status::PlayEnd) &&
           kitStatus != static_cast<int32_t>(Status::Error) && steps < kShutdownSteps) {
        Platform::Movie::ExecuteServer();
        Update();
        Platform::Os::Sleep(10);
        ++steps;
    }
    if (steps >= kShutdownSteps) {
        LogPrint(kMovieLogChannel, "the movie kit did not stop within %d steps; it is shut down anyway", steps);
    }
    Platform::Movie::DestroyPlayer(m_player);
    m_player = nullptr;
    Platform::Movie::Finalize();
    ReleaseMoviePlanes(m_sets[0]);
    ReleaseMoviePlanes(m_sets[1]);
    stepRequest = 0;
    uploadRequest = 0;
    if (m_sampler != 0xFFFFFFFFu) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
            pool->Release(m_sampler);
        }
        m_sampler = 0xFFFFFFFFu;
    }
    running = 0;
    m_state = kIdle;
    initialised = 0;
}

void MoviePlayer::TargetRect(int32_t aspectMode, float width, float height, float contentWidth, float contentHeight,
                             float out[4]) {
    switch (aspectMode) {
    case 2:
        out[0] = 0.0f, out[1] = 0.0f, out[2] = width, out[3] = height;
        return;
    case 1:
        out[0] = 0.0f, out[1] = height * 0.125f, out[2] = width, out[3] = height * 0.875f;
        return;
    case 3:
        out[0] = 0.0f, out[1] = height * 0.05f, out[2] = width, out[3] = height * 0.95f;
        return;
    default:
        if (contentHeight * 16.0f < contentWidth * 9.0f) {
            const float left = (width - height * 1.7778f) * 0.5f;
            out[0] = left, out[1] = 0.0f, out[2] = width - left, out[3] = height;
        } else {
            const float top = (height - width * 0.5625f) * 0.5f;
            out[0] = 0.0f, out[1] = top, out[2] = width, out[3] = height - top;
        }
        return;
    }
}

void MoviePlayer::Draw(Kestra::EmDrawContext& context) {
    RenderCommandContext& commands = context.commandContext;
    CommandWriter* writer = commands.GetWriter();
    if (m_state != kPlaying || error != 0 || writer == nullptr) {
        return;
    }
    float width = 1280.0f;
    float height = 720.0f;
    float contentWidth = width;
    float contentHeight = height;
    int32_t aspectMode = 0;
    if (Application* application = Application::GetInstance()) {
        const Viewport& viewport = application->GetViewport(0);
        width = static_cast<float>(viewport.paneWidth > 0 ? viewport.paneWidth : viewport.width);
        height = static_cast<float>(viewport.paneHeight > 0 ? viewport.paneHeight : viewport.height);
        contentWidth = static_cast<float>(viewport.width);
        contentHeight = static_cast<float>(viewport.height);
        aspectMode = application->GetAspectMode(0);
    }
    commands.SetPass(kMoviePass);
    commands.SetLayer(0);
    commands.ApplyState();
    float rect[4];
    TargetRect(aspectMode, width, height, contentWidth, contentHeight, rect);
    if (SamplerStatePool* pool = SamplerStatePool::GetInstance()) {
        for (uint32_t slot = 0; slot < 3; ++slot) {
            pool->Bind(context, slot, m_sampler);
        }
    }
    commands.SetDepthState(0, 0);
    commands.SetCullMode(0);
    BindShaderSet(context, kMovieShaderSet);
    const MoviePlaneSet& set = m_sets[static_cast<size_t>(m_currentSet)];
    for (uint32_t slot = 0; slot < 3; ++slot) {
        const GpuTexture* texture = set.planes[slot];
        RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, slot,
                                                    texture != nullptr ? texture->GetNative() : nullptr);
    }
    context.viewState.SetScreenSize(static_cast<int32_t>(width), static_cast<int32_t>(height));
    context.viewState.UploadScreenTransform();
    const float texRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    commands.GetSink().DrawTexturedRect(rect, texRect, 0xFFFFFFFFu);
    for (uint32_t slot = 0; slot < 3; ++slot) {
        RenderPackets::WriteSetShaderResourceNative(*writer, PacketStage::kPixel, slot, nullptr);
    }
    commands.SetDepthState(1, 1);
    commands.SetCullMode(2);
}

} // namespace Vantor::Velk
