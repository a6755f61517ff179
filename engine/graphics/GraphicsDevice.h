#pragma once
// The engine's graphics device as the application drives it: creation, display settings, start,
// the update sub-steps of a rendered frame, the frame command context, execution, present with
// frame pacing, and the reset of a lost or reconfigured device.
//
// Threads: everything runs on the main thread except ExecuteFrame, which runs on the rendering
// thread when there is one. The application makes the two meet once per rendered frame, so
// ExecuteFrame never runs at the same time as CloseFrame, EndSubStep or Reset.

#include "engine/core/DisplaySettings.h"
#include "engine/core/Heap.h"
#include "platform/os/Sync.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace Vantor {

class FrameResources;

// The device's frame command context: the command pools recorded during the current frame and
// the frame closed last, which Execute runs.
class FrameCommandContext {
public:
    // Appends a pool to the current frame (used, not owned; it must outlive the frame). A pool
    // already appended to this frame is not appended again.
    void AppendPool(FrameResources* pool);
    // Closes the current frame: the words of its pools, in append order, become the closed frame;
    // the pools are emptied and the next frame starts with no pool.
    void CloseFrame();
    // Drops the current frame's pools and what they recorded (the closed frame stays).
    void Reset();

    const std::vector<FrameResources*>& GetPools() const { return m_pools; }
    // The words of the frame closed last.
    const std::vector<uint64_t>& GetClosedFrame() const { return m_closed; }
    // Frames closed so far.
    uint64_t GetClosedCount() const { return m_closedCount; }

private:
    std::vector<FrameResources*> m_pools;
    std::vector<uint64_t> m_closed;
    uint64_t m_closedCount = 0;
};

// What the device publishes about its current output: the platform objects behind it, not owned.
struct DeviceInfo {
    void* device = nullptr;
    void* context = nullptr;
    void* swapChains[kMaxDisplays] = {};
    int32_t featureLevel = 0;
    void* colourTargets[kMaxDisplays] = {};
    void* depthTargets[kMaxDisplays] = {};
};

// Error codes of the device; the application shows a message for each (-196614 to -196608).
namespace DeviceError {
constexpr int32_t kNoDirectX11 = -196614;      // "DirectX 11.0 support is required."
constexpr int32_t kNoShaderModel5 = -196613;   // "Shader model 5.0 or higher graphics card is required."
constexpr int32_t kDeviceError = -196612;      // "An error occurred in the Direct3D device."
constexpr int32_t kResetNotReady = -196611;    // not an error: the reset is tried again later
constexpr int32_t kResetFailed = -196610;      // "Failed resetting the Direct3D device."
constexpr int32_t kCreateFailed = -196609;     // "Failed creating the Direct3D device."
constexpr int32_t kOutOfVideoMemory = -196608; // "Out of video memory."
} // namespace DeviceError

// The device's present settings record.
using PresentSettings = DisplaySettings;

// A function a Callback packet invokes with the packet.
using PacketCallback = void (*)(const uint64_t* packet);

// Update steps per rendered frame for a settings block: updateRate / renderRate when both are
// positive whole numbers, they differ and the ratio is whole; otherwise 1.
int32_t GetStepsPerFrame(const DisplaySettings& settings);

// The abstract device. Made on the engine heap by the application, which calls Shutdown before
// deleting it.
class GraphicsDevice : public HeapObject {
public:
    GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
    virtual ~GraphicsDevice() = default;

    // Creates the platform device from the parameters; called once. 0 or an error code.
    virtual int32_t Create(const DeviceCreateParams& params) = 0;
    // Clamps a copy of the settings, stores it and recomputes the sub-steps per rendered frame;
    // restarts the pacing when the rates changed. Returns 1 when a reset is pending, else 0.
    virtual int32_t SetPresentSettings(const DisplaySettings& settings) = 0;
    // Copies the effective settings out.
    virtual void GetPresentSettings(DisplaySettings* out) const = 0;
    virtual const DisplaySettings& GetCurrentPresentSettings() const = 0;
    // Creates the outputs for the windows given so far; called after the job configuration is
    // set. 0 or an error code.
    virtual int32_t Initialize() = 0;

    // Update sub-steps in the current rendered frame, and the index of the current one.
    virtual int32_t SubStepCount() const = 0;
    virtual int32_t SubStepIndex() const = 0;

    virtual FrameCommandContext& GetCommandContext() = 0;
    // Executes the closed frame (on the rendering thread when there is one).
    virtual void ExecuteFrame() = 0;
    // Ends an update sub-step: on the last one of a rendered frame presents every output, paces
    // the rendered frame and starts the next; on the others waits for the update period.
    // renderDelta is the render clock's delta in seconds. Returns 1 when a present failed, else 0.
    virtual int32_t EndSubStep(float renderDelta) = 0;

    // Non-zero when the device must be reset (lost, or its display mode changed) and can be now.
    // The caller takes Lock around Reset.
    virtual int32_t IsResetReady() = 0;
    // 0, DeviceError::kResetNotReady (try again on a later frame) or an error code.
    virtual int32_t Reset() = 0;

    // The targets a viewport of that display draws into (null when there are none).
    virtual void* GetDisplayColorTarget(int32_t displayIndex) = 0;
    virtual void* GetDisplayDepthTarget(int32_t displayIndex) = 0;
    virtual const DeviceInfo* GetDeviceInfo() const = 0;

    // The window of a display (an opaque window handle); called once per window.
    virtual void SetWindow(int32_t displayIndex, void* window) = 0;
    // Targets supplied from outside; called only when both are non-zero.
    virtual void SetExternalTargets(uint64_t first, uint64_t second) = 0;
    // Releases the device's resources before it is deleted.
    virtual void Shutdown() = 0;

    // The callback table: 32 slots; 0-15 are assigned by index, 16-31 handed out by
    // RegisterCallback. Main thread.
    static constexpr int32_t kCallbackSlots = 32;
    static constexpr int32_t kFirstRegisteredSlot = 16;
    // The slot already holding fn, else the first free slot of 16-31 now holding it; -1 when
    // those are all used or fn is null.
    virtual int32_t RegisterCallback(PacketCallback fn);
    // Empties slot i; ignored when i is outside 0-31.
    virtual void ClearCallback(int32_t index);
    // The slot 0-31 holding fn; -1 when absent or fn is null.
    virtual int32_t FindCallback(PacketCallback fn) const;
    // Stores fn in slot i; ignored when i is outside 0-31.
    virtual void SetCallback(int32_t index, PacketCallback fn);
    // The function in slot i, or null (also for an index outside 0-31).
    PacketCallback GetCallback(int32_t index) const;

    // The re-entrant device lock, taken by every thread that creates or releases GPU objects and
    // around a reset. A thread may take it again while it holds it; each Lock needs an Unlock.
    virtual void Lock();
    // Releases one level; the lock is free again when the owner's count reaches 0. Only the
    // owning thread may call it.
    virtual void Unlock();
    // The owning thread's id, or -1 when the lock is free; the owner's recursion count.
    int32_t GetLockOwner() const { return m_lockOwner.load(std::memory_order_acquire); }
    int32_t GetLockCount() const { return m_lockCount; }

private:
    PacketCallback m_callbacks[kCallbackSlots] = {};
    Platform::Os::SrwLock m_deviceLock;
    std::atomic<int32_t> m_lockOwner{-1};
    int32_t m_lockCount = 0;
};

} // namespace Vantor
