#include "game/network/NetworkLayer.h"

namespace Vantor::Network {

NetworkLayer::NetworkLayer(Layer* next) : Layer(next) {}

NetworkLayer::~NetworkLayer() = default;

int32_t NetworkLayer::Configure(Profile* const* profile) {
    Layer* next = Next();
    return next != nullptr ? next->Configure(profile) : 0;
}

int32_t NetworkLayer::Initialize() {
    Layer* next = Next();
    return next != nullptr ? next->Initialize() : 0;
}

void NetworkLayer::Start(int32_t mode, int32_t parameter) {
    if (Layer* next = Next()) {
        next->Start(mode, parameter);
    }
}

void NetworkLayer::Update(int32_t mode) {
    if (Layer* next = Next()) {
        next->Update(mode);
    }
}

void NetworkLayer::AfterFrame() {
    if (Layer* next = Next()) {
        next->AfterFrame();
    }
}

void NetworkLayer::AfterRender() {
    if (Layer* next = Next()) {
        next->AfterRender();
    }
}

void NetworkLayer::EndFrame() {
    if (Layer* next = Next()) {
        next->EndFrame();
    }
}

void NetworkLayer::Stop(int32_t mode) {
    if (Layer* next = Next()) {
        next->Stop(mode);
    }
}

void NetworkLayer::Terminate() {
    if (Layer* next = Next()) {
        next->Terminate();
    }
}

void NetworkLayer::DeviceLost() {
    if (Layer* next = Next()) {
        next->DeviceLost();
    }
}

int32_t NetworkLayer::DeviceRestored() {
    Layer* next = Next();
    return next != nullptr ? next->DeviceRestored() : 0;
}

int32_t NetworkLayer::SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) {
    Layer* next = Next();
    return next != nullptr ? next->SaveProfile(profile, passThrough0, passThrough1) : 0;
}

void NetworkLayer::DropFiles(const DroppedFiles* files) {
    if (Layer* next = Next()) {
        next->DropFiles(files);
    }
}

int32_t NetworkLayer::FilterMessage(const Platform::Window::Message* message) {
    Layer* next = Next();
    return next != nullptr ? next->FilterMessage(message) : 0;
}

int32_t NetworkLayer::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                    int64_t lParam) {
    Layer* next = Next();
    return next != nullptr ? next->WindowMessage(window, message, wParam, lParam) : 0;
}

} // namespace Vantor::Network
