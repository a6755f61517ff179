#include "game/spine/EngineLayer.h"

namespace Vantor::Velk {

EngineLayer::EngineLayer(Layer* next) : Layer(next) {}

EngineLayer::~EngineLayer() = default;

// Every operation is passed on unchanged; the chain always gives this layer a next layer.
int32_t EngineLayer::Configure(Profile* const* profile) {
    return Next()->Configure(profile);
}

int32_t EngineLayer::Initialize() {
    return Next()->Initialize();
}

void EngineLayer::Start(int32_t mode, int32_t parameter) {
    Next()->Start(mode, parameter);
}

void EngineLayer::Update(int32_t mode) {
    Next()->Update(mode);
}

void EngineLayer::AfterFrame() {
    Next()->AfterFrame();
}

void EngineLayer::AfterRender() {
    Next()->AfterRender();
}

void EngineLayer::EndFrame() {
    Next()->EndFrame();
}

void EngineLayer::Stop(int32_t mode) {
    Next()->Stop(mode);
}

void EngineLayer::Terminate() {
    Next()->Terminate();
}

void EngineLayer::DeviceLost() {
    Next()->DeviceLost();
}

int32_t EngineLayer::DeviceRestored() {
    return Next()->DeviceRestored();
}

int32_t EngineLayer::SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) {
    return Next()->SaveProfile(profile, passThrough0, passThrough1);
}

void EngineLayer::DropFiles(const DroppedFiles* files) {
    Next()->DropFiles(files);
}

int32_t EngineLayer::FilterMessage(const Platform::Window::Message* message) {
    return Next()->FilterMessage(message);
}

int32_t EngineLayer::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                   int64_t lParam) {
    return Next()->WindowMessage(window, message, wParam, lParam);
}

} // namespace Vantor::Velk
