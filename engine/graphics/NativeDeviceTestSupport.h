#pragma once
// For tests only: a device and context of the gpu layer, published as the creators' native device
// for as long as the object lives (the harness is reset first).

#include "engine/graphics/D3DResourceCreators.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Harness.h"

namespace Vantor {

class PublishedTestDevice {
public:
    // False when the device could not be made (nothing is published then).
    bool Create(uint32_t width = 1280, uint32_t height = 720) {
        Platform::Gpu::Harness::Reset();
        if (Platform::Gpu::CreateDevice(nullptr, Platform::Gpu::DriverType::Hardware, 0, nullptr, 0,
                                        Platform::Gpu::kSdkVersion, m_device.Put(), nullptr,
                                        m_context.Put()) != Platform::Gpu::Status::Ok) {
            return false;
        }
        PublishNativeDevice({m_device.Get(), m_context.Get(), width, height});
        return true;
    }
    // Withdraws the device and drops it.
    void Destroy() {
        PublishNativeDevice({});
        m_context.Reset();
        m_device.Reset();
    }
    ~PublishedTestDevice() {
        if (m_device) {
            Destroy();
        }
    }

    Platform::Gpu::Device* GetDevice() const { return m_device.Get(); }
    Platform::Gpu::DeviceContext* GetContext() const { return m_context.Get(); }

private:
    Platform::Gpu::Ref<Platform::Gpu::Device> m_device;
    Platform::Gpu::Ref<Platform::Gpu::DeviceContext> m_context;
};

} // namespace Vantor
