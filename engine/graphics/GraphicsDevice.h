#pragma once
// The engine's graphics device as the application drives it: creation, display settings, start,
// the update sub-steps of a rendered frame, the frame command set, execution, present with
// frame pacing, and the reset of a lost or reconfigured device.
//
// Threads: everything runs on the main thread except ExecuteFrame, which runs on the rendering
// thread when there is one. The application makes the two meet once per rendered frame, so
// ExecuteFrame never runs at the same time as the frame command set's Flip, EndSubStep or Reset.

#include "engine/core/DisplaySettings.h"
#include "engine/core/Heap.h"
#include "platform/os/Sync.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class FrameCommandSet;
class GpuObject;
class GpuObjectManager;
class ImageLoaderList;
struct CommandBlockEntry;
namespace GE {
class MergeCmdPool;
} // namespace GE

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
constexpr int32_t kResetFailed = -196610;      // "Failed resetting the Direct3D device."
constexpr int32_t kCreateFailed = -196609;     // "Failed creating the Direct3D device."
constexpr int32_t kOutOfVideoMemory = -196608; // "Out of video memory."
} // namespace DeviceError

// The device's present settings record.
using PresentSettings = DisplaySettings;

// A function a Callback packet invokes with the packet.
using PacketCallback = void (*)(const uint64_t* packet);

// What the device reports about its hardware. Filled by the concrete device when it is created.
struct DeviceCaps {
    int32_t deviceType = 0;        // DeviceCreateParams::deviceType
    int32_t vertexShaderMajor = 0; // shader model; both pairs are set alike
    int32_t vertexShaderMinor = 0;
    int32_t pixelShaderMajor = 0;
    int32_t pixelShaderMinor = 0;
    int32_t outputCount = 0; // outputs of the adapter
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t instancing = 0;         // 1 on every device this engine creates
    int32_t separateAlphaBlend = 0; // 1 on every device this engine creates
};

// A bound handler of one packet opcode: called with the packet's first word.
class PacketHandler {
public:
    virtual ~PacketHandler() = default;
    virtual void Handle(const uint64_t* packet) = 0;
};

// A handler bound to an object and one of its member functions (the object is used, not owned).
template <class T> class MemberPacketHandler final : public PacketHandler {
public:
    using Function = void (T::*)(const uint64_t* packet);
    MemberPacketHandler(T* object, Function function) : m_object(object), m_function(function) {}
    void Handle(const uint64_t* packet) override { (m_object->*m_function)(packet); }

private:
    T* m_object;
    Function m_function;
};

// A handler bound to an object and one member function fixed at compile time, so the call needs
// no function pointer of its own (the object is used, not owned).
template <class T, void (T::*Function)(const uint64_t*)> class FixedMemberPacketHandler final : public PacketHandler {
public:
    explicit FixedMemberPacketHandler(T* object) : m_object(object) {}
    void Handle(const uint64_t* packet) override { (m_object->*Function)(packet); }

private:
    T* m_object;
};

// Update steps per rendered frame for a settings block: updateRate / renderRate when both are
// positive whole numbers, they differ and the ratio is whole; otherwise 1.
int32_t GetStepsPerFrame(const DisplaySettings& settings);

// The abstract device. Made on the engine heap by the application, which calls Shutdown before
// deleting it.
class GraphicsDevice : public HeapObject {
public:
    // Device states.
    enum class State : int32_t {
        NotRunning = 0,
        Running = 1,
        ResetPending = 2,
        ResetDone = 3, // becomes Running at the end of the next rendered frame
    };

    // Packet opcodes 0-78 each have a slot in the execute and the release table.
    static constexpr int32_t kHandlerSlots = 79;

    // Builds the object manager, the image loader list, the merge command pool and the frame
    // command set (each null when memory runs out), the base table entries and the release table.
    GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;
    // Destroys the sub-objects and the handlers of both tables.
    virtual ~GraphicsDevice();

    // Creates the platform device from the parameters; called once. 0 or an error code.
    virtual int32_t Create(const DeviceCreateParams& params) = 0;
    // Clamps a copy of the settings, stores it and recomputes the sub-steps per rendered frame;
    // restarts the pacing when the rates changed. Returns 1 when a reset is pending, else 0. A copy
    // that changes nothing the device uses is not stored.
    virtual int32_t SetPresentSettings(const DisplaySettings& settings);
    // Copies the effective settings out (null: nothing).
    virtual void GetPresentSettings(DisplaySettings* out) const;
    virtual const DisplaySettings& GetCurrentPresentSettings() const { return m_settings; }
    // Creates the outputs for the windows given so far; called after the job configuration is
    // set. 0 or an error code.
    virtual int32_t Initialize() = 0;

    // Update sub-steps in the current rendered frame, and the index of the current one.
    virtual int32_t SubStepCount() const { return m_stepsPerFrame; }
    virtual int32_t SubStepIndex() const { return m_subStep; }

    // Executes the executable list of the frame command set, the blocks every registered writer
    // recorded for the frame flipped last (on the rendering thread when there is one).
    virtual void ExecuteFrame() = 0;
    // Ends an update sub-step: on the last one of a rendered frame presents every output, paces
    // the rendered frame and starts the next; on the others waits for the update period.
    // renderDelta is the render clock's delta in seconds. Returns 1 when a present failed, else 0.
    virtual int32_t EndSubStep(float renderDelta) = 0;

    // Non-zero when a reset is pending (the display mode changed) and a display can show a frame
    // again. The caller takes Lock around Reset.
    virtual int32_t IsResetReady() = 0;
    // 0 or an error code.
    virtual int32_t Reset() = 0;

    // The targets a viewport of that display draws into (null when there are none).
    virtual void* GetDisplayColorTarget(int32_t displayIndex) = 0;
    virtual void* GetDisplayDepthTarget(int32_t displayIndex) = 0;
    // The device information block the concrete device publishes.
    virtual const DeviceInfo* GetDeviceInfo() const { return &m_info; }
    // The record describing the current output (handed to the render manager and to Repaint).
    const DeviceInfo* GetCurrentOutput() const { return GetDeviceInfo(); }
    // Presents the last executed frame again on the output (the window asks for it while the user
    // drags or sizes it). The abstract device has nothing to show.
    virtual void Repaint(const DeviceInfo* output) { (void)output; }

    // The window of a display (an opaque window handle); called once per window.
    virtual void SetWindow(int32_t displayIndex, void* window) = 0;
    // Targets supplied from outside; called only when both are non-zero.
    virtual void SetExternalTargets(uint64_t first, uint64_t second) = 0;
    // Releases the device's resources before it is deleted.
    virtual void Shutdown() = 0;

    // The frame command set the application flips and the device executes (null only when memory
    // ran out at construction).
    virtual FrameCommandSet* GetFrameCommandSet() { return m_frameCommandSet.get(); }
    virtual State GetState() const { return m_state; }
    virtual const DeviceCaps* GetCaps() const { return &m_caps; }

    // The display modes of the first output, listed when the device is created, and the desktop
    // mode.
    virtual const DisplayMode& GetDesktopMode() const { return m_desktopMode; }
    virtual int32_t GetDisplayModeCount() const { return static_cast<int32_t>(m_modes.size()); }
    // Mode i, or null when i is not below the count.
    virtual const DisplayMode* GetDisplayMode(int32_t index) const;
    const std::vector<DisplayMode>& GetDisplayModes() const { return m_modes; }
    // The display mode a full-screen request is given: the desktop size, with the requested
    // refresh when some listed mode has exactly it; then the listed size closest to the request
    // (width first, then height).
    virtual DisplayMode FindClosestDisplayMode(int32_t width, int32_t height, float refresh) const;
    // Appends the mode unless an equal one is listed.
    virtual void AddDisplayMode(const DisplayMode& mode);

    // Hands a GPU object (used, not owned) to the device's object manager.
    virtual void AddResource(GpuObject* object);
    GpuObjectManager* GetObjectManager() const { return m_objectManager.get(); }
    ImageLoaderList* GetImageLoaders() const { return m_imageLoaders.get(); }
    GE::MergeCmdPool* GetMergeCmdPool() const { return m_mergePool.get(); }
    // GPU time of the last measured frame, in seconds.
    virtual float GetGpuFrameTime() const { return m_gpuFrameTime; }

    // Runs the blocks of [begin, end) in order through the execute table: each block's packets up to
    // its EndBlock packet, following Link packets. Packets without a handler are stepped over; a
    // block stops at a packet that neither has a length nor moved the walk (it could never end).
    // Rendering thread (or main thread when there is none).
    void ExecuteList(const CommandBlockEntry* begin, const CommandBlockEntry* end);
    // The same walk through the release table: drops the references the packets hold on GPU
    // objects. Used when a frame is dropped or the device is not running.
    void ReleaseList(const CommandBlockEntry* begin, const CommandBlockEntry* end);
    bool HasExecuteHandler(int32_t opcode) const;
    bool HasReleaseHandler(int32_t opcode) const;

    // Present settings the device derived: the sync interval given to Present, and the pacing:
    // seconds per rendered frame (0 = no pacing), accumulated lateness and its threshold, frames
    // dropped in a row and the drop state (0 normal, 1 dropping, 2 drop limit reached).
    int32_t GetSyncInterval() const { return m_syncInterval; }
    float GetFrameInterval() const { return m_frameInterval; }
    float GetLateness() const { return m_lateness; }
    float GetLatenessThreshold() const { return m_threshold; }
    int32_t GetDropCount() const { return m_dropCount; }
    int32_t GetDropState() const { return m_dropState; }
    bool IsGammaChanged() const { return m_gammaChanged != 0; }
    bool IsSyncChanged() const { return m_syncChanged != 0; }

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

protected:
    // Where the execution walk stands; handlers may move packet (the Link handler does).
    struct ExecutionCursor {
        const CommandBlockEntry* entry = nullptr;
        const CommandBlockEntry* end = nullptr;
        const uint64_t* packet = nullptr;
        uint64_t spare = 0;
    };

    // Settings validation, step 2: display 0 gets a size of at least 1 x 1; full screen takes the
    // closest listed mode, a window the desktop refresh.
    virtual void ValidateDisplayMode(DisplaySettings* settings);
    // Applies the pending render state to the platform context (before a callback runs).
    virtual void ApplyPendingState() {}
    // Forgets every cached pipeline binding (after a callback ran).
    virtual void ResetStateTracking() {}

    // Replaces (deleting) the handler of an opcode; ignored outside 0-78.
    void SetExecuteHandler(int32_t opcode, std::unique_ptr<PacketHandler> handler);
    void SetReleaseHandler(int32_t opcode, std::unique_ptr<PacketHandler> handler);
    template <class T> void BindExecuteHandler(int32_t opcode, T* object, void (T::*function)(const uint64_t*)) {
        SetExecuteHandler(opcode, std::make_unique<MemberPacketHandler<T>>(object, function));
    }
    ExecutionCursor& GetCursor() { return m_cursor; }

    // Base handlers: nothing (Skip, EndBlock), Link (continue at the block in word 1), Callback
    // (the callback of the slot in word 1 between ApplyPendingState and ResetStateTracking).
    void HandleNothing(const uint64_t* packet);
    void HandleLink(const uint64_t* packet);
    void HandleCallback(const uint64_t* packet);

    State m_state = State::NotRunning;
    int32_t m_gammaChanged = 0;
    int32_t m_syncChanged = 0;
    int64_t m_lastFrameTime = 0;
    int64_t m_lastStepTime = 0;
    float m_frameInterval = 1.0f / 60.0f;
    float m_lateness = 0.0f;
    float m_threshold = 1.0f / 60.0f;
    int32_t m_dropCount = 0;
    int32_t m_dropState = 0;
    int32_t m_syncInterval = 0;
    int32_t m_stepsPerFrame = 1;
    int32_t m_subStep = 0;
    float m_gpuFrameTime = 0.0f;
    DeviceCaps m_caps;
    DeviceCreateParams m_params;
    DisplaySettings m_settings;
    DisplayMode m_desktopMode{800, 600, 60.0f};
    std::vector<DisplayMode> m_modes;
    DeviceInfo m_info;

private:
    void Walk(std::unique_ptr<PacketHandler>* table, const CommandBlockEntry* begin, const CommandBlockEntry* end);

    std::unique_ptr<PacketHandler> m_executeTable[kHandlerSlots];
    std::unique_ptr<PacketHandler> m_releaseTable[kHandlerSlots];
    ExecutionCursor m_cursor;
    std::unique_ptr<GpuObjectManager> m_objectManager;
    std::unique_ptr<ImageLoaderList> m_imageLoaders;
    std::unique_ptr<GE::MergeCmdPool> m_mergePool;
    std::unique_ptr<FrameCommandSet> m_frameCommandSet;
    PacketCallback m_callbacks[kCallbackSlots] = {};
    Platform::Os::SrwLock m_deviceLock;
    std::atomic<int32_t> m_lockOwner{-1};
    int32_t m_lockCount = 0;
};

// Holds a device's lock for the scope; a null device is no lock.
class DeviceLockGuard {
public:
    explicit DeviceLockGuard(GraphicsDevice* device) : m_device(device) {
        if (m_device != nullptr) {
            m_device->Lock();
        }
    }
    ~DeviceLockGuard() {
        if (m_device != nullptr) {
            m_device->Unlock();
        }
    }
    DeviceLockGuard(const DeviceLockGuard&) = delete;
    DeviceLockGuard& operator=(const DeviceLockGuard&) = delete;

private:
    GraphicsDevice* m_device;
};

} // namespace Vantor
