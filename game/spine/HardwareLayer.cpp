#include "game/spine/HardwareLayer.h"

namespace Vantor::Velk {

HardwareLayer::HardwareLayer(Layer* next) : Layer(next) {}

HardwareLayer::~HardwareLayer() = default;

int32_t HardwareLayer::Configure(Profile* const* profile) {
    Layer* next = Next();
    return next != nullptr ? next->Configure(profile) : 0;
}

int32_t HardwareLayer::Initialize() {
    Layer* next = Next();
    return next != nullptr ? next->Initialize() : 0;
}

void HardwareLayer::Start(int32_t mode, int32_t parameter) {
    if (Layer* next = Next()) {
        next->Start(mode, parameter);
    }
}

void HardwareLayer::Update(int32_t mode) {
    if (Layer* next = Next()) {
        next->Update(mode);
    }
}

void HardwareLayer::AfterFrame() {
    if (Layer* next = Next()) {
        next->AfterFrame();
    }
}

void HardwareLayer::AfterRender() {
    if (Layer* next = Next()) {
        next->AfterRender();
    }
}

void HardwareLayer::EndFrame() {
    if (Layer* next = Next()) {
        next->EndFrame();
    }
}

void HardwareLayer::Stop(int32_t mode) {
    if (Layer* next = Next()) {
        next->Stop(mode);
    }
}

void HardwareLayer::Terminate() {
    if (Layer* next = Next()) {
        next->Terminate();
    }
}

void HardwareLayer::DeviceLost() {
    if (Layer* next = Next()) {
        next->DeviceLost();
    }
}

int32_t HardwareLayer::DeviceRestored() {
    Layer* next = Next();
    return next != nullptr ? next->DeviceRestored() : 0;
}

int32_t HardwareLayer::SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) {
    Layer* next = Next();
    return next != nullptr ? next->SaveProfile(profile, passThrough0, passThrough1) : 0;
}

void HardwareLayer::DropFiles(const DroppedFiles* files) {
    if (Layer* next = Next()) {
        next->DropFiles(files);
    }
}

int32_t HardwareLayer::FilterMessage(const Platform::Window::Message* message) {
    Layer* next = Next();
    return next != nullptr ? next->FilterMessage(message) : 0;
}

int32_t HardwareLayer::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                     int64_t lParam) {
    Layer* next = Next();
    return next != nullptr ? next->WindowMessage(window, message, wParam, lParam) : 0;
}

} // namespace Vantor::Velk
