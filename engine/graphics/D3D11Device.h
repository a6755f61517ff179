#pragma once
// The Direct3D 11 graphics device over the gpu platform layer: the device and its immediate
// context, one swap chain per display with its back-buffer and depth targets, the settings
// clamping, the update sub-steps and frame pacing on the performance counter, and the reset of a
// lost or reconfigured device. Threads: see GraphicsDevice.h.

#include "engine/graphics/GraphicsDevice.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Dxgi.h"
#include "platform/gpu/SwapChain.h"
#include "platform/gpu/Views.h"
#include "platform/os/Sync.h"

#include <cstdint>
#include <vector>

namespace Vantor {

class D3D11Device : public GraphicsDevice {
public:
    // Device states.
    enum class State : int32_t {
        NotRunning = 0,
        Running = 1,
        ResetPending = 2,
        ResetDone = 3, // becomes Running at the end of the next rendered frame
    };

    D3D11Device();
    ~D3D11Device() override;

    int32_t Create(const DeviceCreateParams& params) override;
    int32_t SetPresentSettings(const DisplaySettings& settings) override;
    void GetPresentSettings(DisplaySettings* out) const override;
    const DisplaySettings& GetCurrentPresentSettings() const override { return m_settings; }
    int32_t Initialize() override;
    int32_t SubStepCount() const override { return m_stepsPerFrame; }
    int32_t SubStepIndex() const override { return m_subStep; }
    FrameCommandContext& GetCommandContext() override { return m_commandContext; }
    void ExecuteFrame() override;
    int32_t EndSubStep(float renderDelta) override;
    int32_t IsResetReady() override;
    int32_t Reset() override;
    void* GetDisplayColorTarget(int32_t displayIndex) override;
    void* GetDisplayDepthTarget(int32_t displayIndex) override;
    const DeviceInfo* GetDeviceInfo() const override { return &m_info; }
    void SetWindow(int32_t displayIndex, void* window) override;
    void SetExternalTargets(uint64_t first, uint64_t second) override;
    void Shutdown() override;

    // The display mode a full-screen request is given: the desktop size, with the requested
    // refresh when some listed mode has exactly it; then the listed size closest to the request
    // (width first, then height).
    DisplayMode FindClosestDisplayMode(int32_t width, int32_t height, float refresh) const;

    State GetState() const { return m_state; }
    const DisplayMode& GetDesktopMode() const { return m_desktopMode; }
    const std::vector<DisplayMode>& GetDisplayModes() const { return m_modes; }
    int32_t GetSyncInterval() const { return m_syncInterval; }
    // Pacing: seconds per rendered frame (0 = no pacing), accumulated lateness and its threshold,
    // frames dropped in a row and the drop state (0 normal, 1 dropping, 2 drop limit reached).
    float GetFrameInterval() const { return m_frameInterval; }
    float GetLateness() const { return m_lateness; }
    float GetLatenessThreshold() const { return m_threshold; }
    int32_t GetDropCount() const { return m_dropCount; }
    int32_t GetDropState() const { return m_dropState; }
    bool IsGammaChanged() const { return m_gammaChanged != 0; }
    uint64_t GetExternalTarget(int32_t index) const { return index == 0 ? m_externalTargets[0] : m_externalTargets[1]; }
    Platform::Gpu::SwapChain* GetSwapChain(int32_t displayIndex) const;

private:
    struct Output {
        void* window = nullptr;
        Platform::Gpu::SwapChainDesc desc;
        Platform::Gpu::Ref<Platform::Gpu::SwapChain> swapChain;
        Platform::Gpu::Ref<Platform::Gpu::Texture2D> backBuffer;
        Platform::Gpu::Ref<Platform::Gpu::RenderTargetView> colourView;
        Platform::Gpu::Ref<Platform::Gpu::Texture2D> depthBuffer;
        Platform::Gpu::Ref<Platform::Gpu::DepthStencilView> depthView;
    };

    void BuildSwapChainDescs();
    void CreateSwapChains();
    int32_t CreateTargets();
    void ReleaseTargets();
    void ReleaseSwapChains();
    void PublishDeviceInfo();
    bool IsDeviceLost();
    bool IsPresentReady();
    void WaitForFrame();
    void WaitForUpdateStep();
    void ExecuteWords(const std::vector<uint64_t>& words);

    DeviceCreateParams m_params;
    State m_state = State::NotRunning;
    DisplaySettings m_settings;
    DisplayMode m_desktopMode{800, 600, 60.0f};
    std::vector<DisplayMode> m_modes;
    int32_t m_outputCount = 0;

    int32_t m_syncInterval = 0;
    int32_t m_stepsPerFrame = 1;
    int32_t m_subStep = 0;
    int32_t m_syncChanged = 0;
    int32_t m_gammaChanged = 0;
    float m_frameInterval = 1.0f / 60.0f;
    float m_lateness = 0.0f;
    float m_threshold = 1.0f / 60.0f;
    int32_t m_dropCount = 0;
    int32_t m_dropState = 0;
    int64_t m_lastFrameTime = 0;
    int64_t m_lastStepTime = 0;

    Platform::Gpu::Ref<Platform::Gpu::Factory> m_factory;
    Platform::Gpu::Ref<Platform::Gpu::Adapter> m_adapter;
    Platform::Gpu::Ref<Platform::Gpu::Device> m_device;
    Platform::Gpu::Ref<Platform::Gpu::DeviceContext> m_context;
    Platform::Gpu::FeatureLevel m_featureLevel = Platform::Gpu::FeatureLevel::Level9_1;
    Output m_outputs[kMaxDisplays];
    uint64_t m_externalTargets[2] = {0, 0};

    FrameCommandContext m_commandContext;
    DeviceInfo m_info;
};

} // namespace Vantor
