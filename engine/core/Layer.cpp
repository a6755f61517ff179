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

} // namespace Vantor
