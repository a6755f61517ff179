#pragma once
// The outermost layer of the chain: it brings up and tears down the engine services the game relies
// on (render manager, shader tables, technique registry, texture pool, archive binder manager, sprite
// renderer, trail system, default material set, the effect library's file-system keys and the
// constant-buffer layout). Once per update sub-step, after the inner layers have recorded, it hands
// every render view's command writer to the device's frame command set; at the end of every
// sub-step it runs the deferred releases and steps the file loader. Every other operation passes to
// its next layer, which it requires (the hardware layer). Main thread only, except AfterRender (see
// Layer).

#include "engine/core/Layer.h"

#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TrailSystem.h"

#include <cstdint>
#include <string>

namespace Vantor {
class GraphicsDevice;
} // namespace Vantor

namespace Vantor::Velk {

// The smallest render output: a viewport of at most 640 x 360 renders at 640 x 360.
constexpr int32_t kMinimumOutputWidth = 640;
constexpr int32_t kMinimumOutputHeight = 360;

// The render output size for viewport 0's size (each side raised to its minimum).
void RenderOutputSize(int32_t viewportWidth, int32_t viewportHeight, int32_t* width, int32_t* height);

// What the engine layer starts the render manager, the sprite renderer and the trail system with.
constexpr RenderManagerParams kRenderManagerParams{2, 2, 6, 16, 16, 16, 16, 12, 12, 17, 17, 12};
constexpr SpritePoolSizes kSpritePoolSizes{5120, 5120, 1280, 1280, 160, 1280};
constexpr TrailSystemParams kTrailSystemParams{32, 128, 2048, 4096, 0};

// One constant-buffer layout value the engine layer sets.
struct ConstantBufferLayout {
    const char* name;
    int64_t size;
    int64_t bufferCount;
};
constexpr ConstantBufferLayout kConstantBufferLayouts[] = {
    {"VSCB0", 40, 4096}, {"VSCB1", 13, 4096}, {"VSCB2", 20, 4096}, {"VSCB3", 26, 4096},
    {"VSCB4", 72, 4096}, {"VSCB5", 72, 4096}, {"VSCB6", 6, 4096},  {"VSCB7", 0, 0},
    {"PSCB0", 15, 4096}, {"PSCB1", 1, 4096},  {"PSCB2", 46, 4096}, {"PSCB3", 32, 4096},
    {"PSCB4", 36, 4096}, {"PSCB5", 0, 0},     {"PSCB6", 0, 0},     {"PSCB7", 0, 0},
};

class EngineLayer : public ForwardingLayer {
public:
    // Takes ownership of next, which must not be null: the operations with work of their own pass
    // on to it in their order; every other one is forwarded unchanged.
    explicit EngineLayer(Layer* next);
    ~EngineLayer() override;

    int32_t Configure(Profile* const* profile) override;
    int32_t Initialize() override;
    void Update(int32_t mode) override;
    void EndFrame() override;
    void Terminate() override;
    void DeviceLost() override;
    int32_t DeviceRestored() override;

    // The folder the built-in shader data is read from ("" = the working folder, as the program
    // runs); tests point it at their own tree.
    void SetBuiltInDataRoot(const std::string& root) { m_builtInDataRoot = root; }

protected:
    // The running application's graphics device (null before it exists); tests supply their own.
    virtual GraphicsDevice* GetDevice() const;
    // The size of the application's viewport 0; tests supply their own.
    virtual void GetViewportSize(int32_t* width, int32_t* height) const;

private:
    // The render manager's output size from viewport 0 (at least 640 x 360).
    void SizeRenderOutput();

    std::string m_builtInDataRoot;
};

} // namespace Vantor::Velk
