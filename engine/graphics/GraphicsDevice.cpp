#include "engine/graphics/GraphicsDevice.h"

#include "engine/core/EngineSettings.h"
#include "engine/graphics/CommandWriter.h"
#include "engine/graphics/FrameCommandSet.h"
#include "engine/graphics/GpuObject.h"
#include "engine/graphics/GpuObjectManager.h"
#include "engine/graphics/GpuTexture.h"
#include "engine/graphics/MergeCmdPool.h"
#include "engine/graphics/RenderCommand.h"

#include "platform/os/Clock.h"
#include "platform/os/Thread.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vantor {

namespace {

constexpr float kMinGamma = 0.8f;
constexpr float kMaxGamma = 1.2f;
constexpr int32_t kMaxSamples = 16;
constexpr int32_t kMaxVsyncThreshold = 100;
constexpr int64_t kModeDistanceLimit = 65536;

bool IsWhole(float value) {
    return std::floor(value) == value;
}

bool SameMode(const DisplayMode& a, const DisplayMode& b) {
    return a.width == b.width && a.height == b.height && a.refreshRate == b.refreshRate;
}

// The release handler of every opcode whose packets hold GPU object references.
class ReleaseObjectsHandler final : public PacketHandler {
public:
    void Handle(const uint64_t* packet) override { ReleasePacketObjects(packet); }
};

} // namespace

int32_t GetStepsPerFrame(const DisplaySettings& settings) {
    return GetSubStepsPerFrame(settings.updateRate, settings.renderRate);
}

GraphicsDevice::GraphicsDevice()
    : m_objectManager(std::make_unique<GpuObjectManager>()), m_imageLoaders(std::make_unique<ImageLoaderList>()) {
    m_mergePool.reset(new GE::MergeCmdPool());
    if (m_mergePool) {
        m_frameCommandSet.reset(new FrameCommandSet(m_mergePool.get()));
    }
    BindExecuteHandler(static_cast<int32_t>(PacketOpcode::Skip), this, &GraphicsDevice::HandleNothing);
    BindExecuteHandler(static_cast<int32_t>(PacketOpcode::EndBlock), this, &GraphicsDevice::HandleNothing);
    BindExecuteHandler(static_cast<int32_t>(PacketOpcode::Link), this, &GraphicsDevice::HandleLink);
    BindExecuteHandler(static_cast<int32_t>(PacketOpcode::Callback), this, &GraphicsDevice::HandleCallback);
    SetReleaseHandler(static_cast<int32_t>(PacketOpcode::Link),
                      std::make_unique<MemberPacketHandler<GraphicsDevice>>(this, &GraphicsDevice::HandleLink));
    for (int32_t opcode = 0; opcode < kHandlerSlots; ++opcode) {
        if (PacketObjectWordMask(static_cast<uint32_t>(opcode)) != 0) {
            SetReleaseHandler(opcode, std::make_unique<ReleaseObjectsHandler>());
        }
    }
}

GraphicsDevice::~GraphicsDevice() {
    // The frame command set merges through the pool: it goes first.
    m_frameCommandSet.reset();
    m_mergePool.reset();
    m_imageLoaders.reset();
    m_objectManager.reset();
}

int32_t GraphicsDevice::SetPresentSettings(const DisplaySettings& settings) {
    DisplaySettings s = settings;
    if (s.renderRate > s.updateRate) {
        s.renderRate = s.updateRate;
    }
    s.antiAliasingSamples = std::clamp(s.antiAliasingSamples, 1, kMaxSamples);
    if ((s.antiAliasingQuality & 7) != 0) {
        s.antiAliasingQuality = 0;
    }
    s.vsyncThreshold = std::clamp(s.vsyncThreshold, 0, kMaxVsyncThreshold);
    s.gammaBias = std::clamp(s.gammaBias, kMinGamma, kMaxGamma);
    if ((m_params.flags & static_cast<uint32_t>(DeviceCreateFlag::MultiDisplay)) != 0) {
        s.displayCount = m_caps.outputCount;
    }
    s.displayCount = std::clamp(s.displayCount, 1, kMaxDisplays);

    ValidateDisplayMode(&s);

    const float refresh = s.displays[0].refreshRate;
    int32_t syncInterval = 0;
    if (s.vsync != 0 && s.updateRate >= 0.0f && s.updateRate >= s.renderRate && IsWhole(s.updateRate) &&
        s.updateRate != 0.0f) {
        syncInterval = static_cast<int32_t>(std::trunc(refresh / s.updateRate + 0.5f));
    }
    const int32_t steps = GetSubStepsPerFrame(s.updateRate, s.renderRate);
    if (s.updateRate > 0.0f) {
        const float f = steps > 1 ? s.updateRate / static_cast<float>(steps) : s.updateRate;
        const float r = syncInterval > 1 ? refresh / static_cast<float>(syncInterval) : refresh;
        if (f - r > 1.0f) {
            syncInterval = 0;
        }
    }
    for (int32_t i = 1; i < kMaxDisplays; ++i) {
        DisplayMode& d = s.displays[i];
        if (d.width == 0 || d.height == 0 || d.refreshRate == 0.0f) {
            d = s.displays[0];
        }
    }

    const DisplaySettings& old = m_settings;
    bool modeChanged = s.displayCount != old.displayCount || s.fullScreenMode != old.fullScreenMode ||
                       s.explicitResolution != old.explicitResolution || s.vsyncThreshold != old.vsyncThreshold ||
                       s.antiAliasingSamples != old.antiAliasingSamples ||
                       s.antiAliasingQuality != old.antiAliasingQuality;
    for (int32_t i = 0; i < kMaxDisplays; ++i) {
        modeChanged = modeChanged || !SameMode(s.displays[i], old.displays[i]);
    }
    const bool timingChanged = modeChanged || s.updateRate != old.updateRate || s.ratesChanged != old.ratesChanged ||
                               s.dropFrameCount != old.dropFrameCount || steps != m_stepsPerFrame;
    const bool gammaChanged = modeChanged || s.gammaBias != old.gammaBias;
    const bool syncChanged = modeChanged || syncInterval != m_syncInterval;
    if (!timingChanged && !gammaChanged && !syncChanged) {
        return m_state == State::ResetPending ? 1 : 0;
    }

    m_syncInterval = syncInterval;
    m_stepsPerFrame = steps;
    m_settings = s;
    if (modeChanged && m_state == State::Running) {
        m_state = State::ResetPending;
    }
    if (syncChanged) {
        m_syncChanged = 1;
    }
    if (gammaChanged) {
        m_gammaChanged = 1;
    }
    if (timingChanged) {
        m_frameInterval = s.updateRate > 0.0f ? 1.0f / (s.updateRate / static_cast<float>(steps)) : 0.0f;
        m_threshold = m_frameInterval;
        m_lateness = 0.0f;
        m_dropCount = 0;
        m_subStep = 0;
        m_lastFrameTime = Platform::Os::QueryPerformanceCounter();
        m_lastStepTime = m_lastFrameTime;
    }
    return m_state == State::ResetPending ? 1 : 0;
}

void GraphicsDevice::GetPresentSettings(DisplaySettings* out) const {
    if (out != nullptr) {
        *out = m_settings;
    }
}

void GraphicsDevice::ValidateDisplayMode(DisplaySettings* settings) {
    DisplayMode& first = settings->displays[0];
    if (first.width == 0) {
        first.width = 1;
    }
    if (first.height == 0) {
        first.height = 1;
    }
    if (settings->fullScreenMode == static_cast<int32_t>(FullScreenMode::Exclusive)) {
        first = FindClosestDisplayMode(first.width, first.height, first.refreshRate);
    } else {
        first.refreshRate = m_desktopMode.refreshRate;
    }
}

const DisplayMode* GraphicsDevice::GetDisplayMode(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(m_modes.size())) {
        return nullptr;
    }
    return &m_modes[static_cast<size_t>(index)];
}

DisplayMode GraphicsDevice::FindClosestDisplayMode(int32_t width, int32_t height, float refresh) const {
    DisplayMode out = m_desktopMode;
    if (std::any_of(m_modes.begin(), m_modes.end(), [&](const DisplayMode& m) { return m.refreshRate == refresh; })) {
        out.refreshRate = refresh;
    }
    const int64_t w = std::min<int64_t>(static_cast<uint32_t>(width), kModeDistanceLimit);
    const int64_t h = std::min<int64_t>(static_cast<uint32_t>(height), kModeDistanceLimit);
    int64_t bestWidth = kModeDistanceLimit;
    int64_t bestHeight = kModeDistanceLimit;
    for (const DisplayMode& mode : m_modes) {
        const int64_t dw = std::llabs(w - mode.width);
        const int64_t dh = std::llabs(h - mode.height);
        if (dw > bestWidth) {
            continue;
        }
        if (dw < bestWidth) {
            bestWidth = dw;
            bestHeight = kModeDistanceLimit;
        }
        if (dh < bestHeight) {
            bestHeight = dh;
            out.width = mode.width;
            out.height = mode.height;
        }
    }
    return out;
}

void GraphicsDevice::AddDisplayMode(const DisplayMode& mode) {
    if (std::none_of(m_modes.begin(), m_modes.end(), [&](const DisplayMode& m) { return SameMode(m, mode); })) {
        m_modes.push_back(mode);
    }
}

void GraphicsDevice::AddResource(GpuObject* object) {
    if (object != nullptr && m_objectManager) {
        m_objectManager->Register(object);
    }
}

void GraphicsDevice::SetExecuteHandler(int32_t opcode, std::unique_ptr<PacketHandler> handler) {
    if (opcode >= 0 && opcode < kHandlerSlots) {
        m_executeTable[opcode] = std::move(handler);
    }
}

void GraphicsDevice::SetReleaseHandler(int32_t opcode, std::unique_ptr<PacketHandler> handler) {
    if (opcode >= 0 && opcode < kHandlerSlots) {
        m_releaseTable[opcode] = std::move(handler);
    }
}

bool GraphicsDevice::HasExecuteHandler(int32_t opcode) const {
    return opcode >= 0 && opcode < kHandlerSlots && m_executeTable[opcode] != nullptr;
}

bool GraphicsDevice::HasReleaseHandler(int32_t opcode) const {
    return opcode >= 0 && opcode < kHandlerSlots && m_releaseTable[opcode] != nullptr;
}

void GraphicsDevice::ExecuteList(const CommandBlockEntry* begin, const CommandBlockEntry* end) {
    Walk(m_executeTable, begin, end);
}

void GraphicsDevice::ReleaseList(const CommandBlockEntry* begin, const CommandBlockEntry* end) {
    Walk(m_releaseTable, begin, end);
}

void GraphicsDevice::Walk(std::unique_ptr<PacketHandler>* table, const CommandBlockEntry* begin,
                          const CommandBlockEntry* end) {
    m_cursor.end = end;
    for (const CommandBlockEntry* entry = begin; entry != nullptr && entry != end; ++entry) {
        m_cursor.entry = entry;
        const uint64_t* packet = entry->start;
        while (packet != nullptr) {
            const uint64_t header = *packet;
            const uint32_t opcode = PacketOpcodeOf(header);
            if (opcode == static_cast<uint32_t>(PacketOpcode::EndBlock)) {
                break;
            }
            m_cursor.packet = packet;
            if (opcode < static_cast<uint32_t>(kHandlerSlots) && table[opcode] != nullptr) {
                table[opcode]->Handle(packet);
            }
            const uint32_t length = PacketLengthOf(header);
            if (length == 0 && m_cursor.packet == packet) {
                break; // a packet that does not move the walk would repeat for ever
            }
            packet = m_cursor.packet != nullptr ? m_cursor.packet + length : nullptr;
        }
    }
    m_cursor = ExecutionCursor();
}

void GraphicsDevice::HandleNothing(const uint64_t*) {}

void GraphicsDevice::HandleLink(const uint64_t* packet) {
    m_cursor.packet = reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(packet[1]));
}

void GraphicsDevice::HandleCallback(const uint64_t* packet) {
    const uint64_t slot = packet[1];
    if (slot >= static_cast<uint64_t>(kCallbackSlots)) {
        return;
    }
    ApplyPendingState();
    if (PacketCallback fn = m_callbacks[slot]) {
        fn(packet);
    }
    ResetStateTracking();
}

int32_t GraphicsDevice::RegisterCallback(PacketCallback fn) {
    if (fn == nullptr) {
        return -1;
    }
    const int32_t existing = FindCallback(fn);
    if (existing >= 0) {
        return existing;
    }
    for (int32_t slot = kFirstRegisteredSlot; slot < kCallbackSlots; ++slot) {
        if (m_callbacks[slot] == nullptr) {
            m_callbacks[slot] = fn;
            return slot;
        }
    }
    return -1;
}

void GraphicsDevice::ClearCallback(int32_t index) {
    SetCallback(index, nullptr);
}

int32_t GraphicsDevice::FindCallback(PacketCallback fn) const {
    if (fn == nullptr) {
        return -1;
    }
    for (int32_t slot = 0; slot < kCallbackSlots; ++slot) {
        if (m_callbacks[slot] == fn) {
            return slot;
        }
    }
    return -1;
}

void GraphicsDevice::SetCallback(int32_t index, PacketCallback fn) {
    if (index >= 0 && index < kCallbackSlots) {
        m_callbacks[index] = fn;
    }
}

PacketCallback GraphicsDevice::GetCallback(int32_t index) const {
    return index >= 0 && index < kCallbackSlots ? m_callbacks[index] : nullptr;
}

void GraphicsDevice::Lock() {
    const auto self = static_cast<int32_t>(Platform::Os::GetCurrentThreadId());
    if (m_lockOwner.load(std::memory_order_acquire) != self) {
        m_deviceLock.AcquireExclusive();
        m_lockOwner.store(self, std::memory_order_release);
    }
    ++m_lockCount;
}

void GraphicsDevice::Unlock() {
    if (--m_lockCount == 0) {
        m_lockOwner.store(-1, std::memory_order_release);
        m_deviceLock.ReleaseExclusive();
    }
}

} // namespace Vantor
