#include "engine/core/Layer.h"

namespace Vantor {

Layer::~Layer() {
    m_next.reset();
}

LayerList::~LayerList() {
    Clear();
}

void LayerList::Add(Layer* layer) {
    if (layer != nullptr) {
        m_layers.emplace_back(layer);
    }
}

void LayerList::Clear() {
    for (std::unique_ptr<Layer>& layer : m_layers) {
        layer.reset();
    }
    m_layers.clear();
}

int32_t LayerList::Configure(Profile* const* profile) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        if (int32_t result = layer->Configure(profile)) {
            return result;
        }
    }
    return 0;
}

int32_t LayerList::Initialize() {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        if (int32_t result = layer->Initialize()) {
            return result;
        }
    }
    return 0;
}

void LayerList::Start(int32_t mode, int32_t parameter) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        layer->Start(mode, parameter);
    }
}

void LayerList::Update(int32_t mode) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        layer->Update(mode);
    }
}

void LayerList::AfterFrame() {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->AfterFrame();
    }
}

void LayerList::AfterRender() {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->AfterRender();
    }
}

void LayerList::EndFrame() {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->EndFrame();
    }
}

void LayerList::Stop(int32_t mode) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        layer->Stop(mode);
    }
}

void LayerList::Terminate() {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->Terminate();
    }
}

void LayerList::DeviceLost() {
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->DeviceLost();
    }
}

int32_t LayerList::DeviceRestored() {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        if (int32_t result = layer->DeviceRestored()) {
            return result;
        }
    }
    return 0;
}

int32_t LayerList::SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        if (int32_t result = layer->SaveProfile(profile, passThrough0, passThrough1)) {
            return result;
        }
    }
    return 0;
}

void LayerList::DropFiles(const DroppedFiles* files) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        layer->DropFiles(files);
    }
}

int32_t LayerList::FilterMessage(const Platform::Window::Message* message) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        if (layer->FilterMessage(message) != 0) {
            return 1;
        }
    }
    return 0;
}

int32_t LayerList::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                 int64_t lParam) {
    for (const std::unique_ptr<Layer>& layer : m_layers) {
        layer->WindowMessage(window, message, wParam, lParam);
    }
    return 0;
}

int32_t ForwardingLayer::Configure(Profile* const* profile) {
    Layer* next = Next();
    return next != nullptr ? next->Configure(profile) : 0;
}

int32_t ForwardingLayer::Initialize() {
    Layer* next = Next();
    return next != nullptr ? next->Initialize() : 0;
}

void ForwardingLayer::Start(int32_t mode, int32_t parameter) {
    if (Layer* next = Next()) {
        next->Start(mode, parameter);
    }
}

void ForwardingLayer::Update(int32_t mode) {
    if (Layer* next = Next()) {
        next->Update(mode);
    }
}

void ForwardingLayer::AfterFrame() {
    if (Layer* next = Next()) {
        next->AfterFrame();
    }
}

void ForwardingLayer::AfterRender() {
    if (Layer* next = Next()) {
        next->AfterRender();
    }
}

void ForwardingLayer::EndFrame() {
    if (Layer* next = Next()) {
        next->EndFrame();
    }
}

void ForwardingLayer::Stop(int32_t mode) {
    if (Layer* next = Next()) {
        next->Stop(mode);
    }
}

void ForwardingLayer::Terminate() {
    if (Layer* next = Next()) {
        next->Terminate();
    }
}

void ForwardingLayer::DeviceLost() {
    if (Layer* next = Next()) {
        next->DeviceLost();
    }
}

int32_t ForwardingLayer::DeviceRestored() {
    Layer* next = Next();
    return next != nullptr ? next->DeviceRestored() : 0;
}

int32_t ForwardingLayer::SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) {
    Layer* next = Next();
    return next != nullptr ? next->SaveProfile(profile, passThrough0, passThrough1) : 0;
}

void ForwardingLayer::DropFiles(const DroppedFiles* files) {
    if (Layer* next = Next()) {
        next->DropFiles(files);
    }
}

int32_t ForwardingLayer::FilterMessage(const Platform::Window::Message* message) {
    Layer* next = Next();
    return next != nullptr ? next->FilterMessage(message) : 0;
}

int32_t ForwardingLayer::WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                       int64_t lParam) {
    Layer* next = Next();
    return next != nullptr ? next->WindowMessage(window, message, wParam, lParam) : 0;
}

} // namespace Vantor
