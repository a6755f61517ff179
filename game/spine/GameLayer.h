#pragma once
// The innermost layer of the chain: the game. Until the game's start-up is built it passes every
// operation on to its next layer, when there is one (the program gives it none).

#include "engine/core/Layer.h"

#include <cstdint>

namespace Vantor::Velk {

class GameLayer : public Layer {
public:
    // Takes ownership of next (may be null; the program gives none).
    explicit GameLayer(Layer* next);
    ~GameLayer() override;

    int32_t Configure(Profile* const* profile) override;
    int32_t Initialize() override;
    void Start(int32_t mode, int32_t parameter) override;
    void Update(int32_t mode) override;
    void AfterFrame() override;
    void AfterRender() override;
    void EndFrame() override;
    void Stop(int32_t mode) override;
    void Terminate() override;
    void DeviceLost() override;
    int32_t DeviceRestored() override;
    int32_t SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) override;
    void DropFiles(const DroppedFiles* files) override;
    int32_t FilterMessage(const Platform::Window::Message* message) override;
    int32_t WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                          int64_t lParam) override;
};

} // namespace Vantor::Velk
