#pragma once
// A swap chain: back buffers of a window, presented frame by frame. Present counts frames and
// answers what the harness chose; full-screen state and sizes follow the calls made.

#include "platform/gpu/Dxgi.h"

#include <cstdint>

namespace Platform::Gpu {

class Texture2D;

class SwapChain : public Object {
public:
    // syncInterval 0..4 (InvalidCall beyond). With PresentFlag::Test nothing is presented and no
    // frame counted; the result is the harness's either way. A frame counts when the result is
    // not a failure.
    Status Present(uint32_t syncInterval, uint32_t flags);
    // Buffer 0 (the back buffer) as a 2D texture; InvalidCall for other buffers of a discard swap
    // chain.
    Status GetBuffer(uint32_t index, Texture2D** out);
    // New buffers of the given size and format (0 keeps count and format; 0 sizes take the
    // window's client size). InvalidCall while the old back buffer, or a view over it, still has
    // outside references.
    Status ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format, uint32_t flags);
    // Records the requested window mode; InvalidCall for a null mode.
    Status ResizeTarget(const ModeDesc* mode);
    Status GetFullscreenState(int32_t* fullscreen, Output** target) const;
    // target null: the output containing the window (output 0 of the device's adapter).
    Status SetFullscreenState(int32_t fullscreen, Output* target);
    // NotFound when the device's adapter has no output.
    Status GetContainingOutput(Output** out) const;
    Status GetDesc(SwapChainDesc* desc) const;
    // Frames presented so far.
    Status GetLastPresentCount(uint32_t* count) const;

    // Made by Factory::CreateSwapChain; the description is complete (sizes resolved).
    SwapChain(Factory* factory, Device* device, const SwapChainDesc& desc);
    // Creates the back buffer for the current description.
    Status CreateBackBuffer();

protected:
    ~SwapChain() override;

private:
    Hold<Factory> m_factory;
    Hold<Device> m_device;
    SwapChainDesc m_desc;
    Hold<Texture2D> m_backBuffer;
    int32_t m_fullscreen = 0;
    Hold<Output> m_fullscreenOutput;
    uint32_t m_presentCount = 0;
};

} // namespace Platform::Gpu
