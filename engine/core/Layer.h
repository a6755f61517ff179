#pragma once
// The application layer interface: the 19 operations through which the application drives the
// layers of the program (engine, hardware, network and game), and LayerList, the ordered list of
// layers the application fans each operation out to. Main thread only, except AfterRender, which
// runs on the rendering thread when there is one.

#include "engine/core/Heap.h"

#include "platform/window/WindowTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class Profile;

// Files dropped on the main window; valid only during the DropFiles call.
struct DroppedFiles {
    int32_t x = 0; // drop point, client coordinates
    int32_t y = 0;
    uint32_t count = 0;
    const char* const* files = nullptr; // count names, byte strings in the system code page
};

// A link of the layer chain. A layer owns its next layer: destroying a layer destroys its next
// layer first. Layers are made on the engine heap. The interface's own operations do nothing and
// return 0; a layer that does not handle an operation forwards it to its next layer.
class Layer : public HeapObject {
public:
    // Takes ownership of next (may be null).
    explicit Layer(Layer* next = nullptr) : m_next(next) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    // Destroys the next layer, then clears the pointer.
    virtual ~Layer();

    // Once, after the application declared its keys and before the configuration file is read.
    // The result is not looked at.
    virtual int32_t Configure(Profile* const* profile) { return 0; }
    // Once, last step of application start; non-zero ends the start with that code.
    virtual int32_t Initialize() { return 0; }
    // When the application enters the running state for a mode.
    virtual void Start(int32_t mode, int32_t parameter) {}
    // Every update sub-step while the application runs (run state 1).
    virtual void Update(int32_t mode) {}
    // Every sub-step, after the frame and the wait for the rendering thread.
    virtual void AfterFrame() {}
    // After the device executed a frame (on the rendering thread when there is one).
    virtual void AfterRender() {}
    // Every sub-step, after present and input update, before the run-state transitions.
    virtual void EndFrame() {}
    // When a mode is left (mode change and exit).
    virtual void Stop(int32_t mode) {}
    // Once, during application termination.
    virtual void Terminate() {}
    // Before the graphics device is reset.
    virtual void DeviceLost() {}
    // After a successful device reset; non-zero is reported as an error.
    virtual int32_t DeviceRestored() { return 0; }
    // Just before the configuration file is written at exit; the two values pass through.
    virtual int32_t SaveProfile(Profile* const* profile, uint64_t passThrough0, uint64_t passThrough1) { return 0; }
    // Files dropped on the main window.
    virtual void DropFiles(const DroppedFiles* files) {}
    // Each message the main loop takes from the queue; non-zero means the layer consumed it.
    virtual int32_t FilterMessage(const Platform::Window::Message* message) { return 0; }
    // Every message of the main window's procedure, before the window handles it; the result is
    // not looked at.
    virtual int32_t WindowMessage(Platform::Window::WindowHandle window, uint32_t message, uint64_t wParam,
                                  int64_t lParam) {
        return 0;
    }
    // Three operations nothing calls.
    virtual void Reserved1() {}
    virtual void Reserved2() {}
    virtual void Reserved3() {}

    // The next layer of the chain (owned), null for the last one.
    Layer* Next() const { return m_next.get(); }

private:
    std::unique_ptr<Layer> m_next;
};

// A layer that passes every operation on to its next layer when there is one, and otherwise
// answers as the interface does (nothing, 0). Layers whose own work is not built derive from it.
class ForwardingLayer : public Layer {
public:
    // Takes ownership of next (may be null).
    explicit ForwardingLayer(Layer* next) : Layer(next) {}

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

// An ordered list of layers, itself a layer. Owns the layers it lists.
//  - Configure, Initialize, DeviceRestored, SaveProfile: in list order, stopping at the first
//    non-zero result, which is returned (else 0);
//  - FilterMessage: in list order, 1 as soon as a layer returns non-zero (else 0);
//  - WindowMessage: every layer in list order; returns 0;
//  - Start, Update, Stop, DropFiles: every layer in list order;
//  - AfterFrame, AfterRender, EndFrame, Terminate, DeviceLost: every layer, last added first.
class LayerList : public Layer {
public:
    LayerList() = default;
    // Destroys the listed layers.
    ~LayerList() override;

    // Appends a layer and takes ownership of it (a null layer is ignored).
    void Add(Layer* layer);
    // Destroys every listed layer (through its destructor) and empties the list.
    void Clear();
    size_t Count() const { return m_layers.size(); }
    Layer* At(size_t index) const { return index < m_layers.size() ? m_layers[index].get() : nullptr; }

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

private:
    std::vector<std::unique_ptr<Layer>> m_layers;
};

} // namespace Vantor
