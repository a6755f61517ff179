#include "game/spine/GameLayer.h"

namespace Vantor::Velk {

GameLayer::GameLayer(Layer* next) : Layer(next) {}

GameLayer::~GameLayer() = default;

int32_t GameLayer::Configure(Profile* const* profile) {
    Layer* next = Next();
    return next != nullptr ? next->Configure(profile) : 0;
}

int32_t GameLayer::Initialize() {
    Layer* next = Next();
    return next != nullptr ? next->Initialize() : 0;
}

void GameLayer::Start(int32_t mode, int32_t parameter) {
    if (Layer* next = Next()) {
        next->Start(mode, parameter);
    }
}

void GameLayer::Update(int32_t mode) {
    if (Layer* next = Next()) {
        next->Update(mode);
    }
}

void GameLayer::AfterFrame() {
    if (Layer* next = Next()) {
        next->AfterFrame();
    }
}

void GameLayer::AfterRender() {
    if (Layer* next = Next()) {
        next->AfterRender();
    }
}

void GameLayer::EndFrame() {
    if (Layer* next = Next()) {
        next->EndFrame();
    }
}

void GameLayer::Stop(int32_t mode) {
    if (Layer* next = Next()) {
        next->Stop(mode);
    }
}

void GameLayer::Terminate() {
    if (Layer* next = Next()) {
        next->Terminate();
    }
}

void GameLayer::DeviceLost() {
    if (Layer* next = Next()) {
        next->DeviceLost();
    }
}

int32_t GameLayer::DeviceRestored() {
    Layer* next = Next();
    return next != nullptr ? next->DeviceRestored() : 0;
}

int32_t GameLayer::SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) {
    Layer* next = Next();
    return next != nullptr ? next->SaveProfile(profile, passThrough0, passThrough1) : 0;
}

void GameLayer::DropFiles(const DroppedFiles* files) {
    if (Layer* next = Next()) {
        next->DropFiles(files);
    }
}

int32_t GameLayer::FilterMessage(const Platform::Window::Message* message) {
    Layer* next = Next();
    return next != nullptr ? next->FilterMessage(message) : 0;
}

int32_t GameLayer::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                 int64_t lParam) {
    Layer* next = Next();
    return next != nullptr ? next->WindowMessage(window, message, wParam, lParam) : 0;
}

} // namespace Vantor::Velk
