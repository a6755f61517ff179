#include "game/render/PostEffects.h"

#include "engine/core/Log.h"
#include "engine/graphics/ColorPacking.h"
#include "engine/graphics/DebugShapes.h"
#include "engine/graphics/DrawContext.h"
#include "engine/graphics/RenderManager.h"
#include "engine/graphics/SamplerStatePool.h"
#include "engine/graphics/TechniqueRegistry.h"
#include "engine/graphics/VertexFormatList.h"
#include "engine/graphics/ViewState.h"
#include "game/render/PostEffectHolder.h"
#include "game/render/PostEffectManager.h"
#include "game/resource/form/FormDrawLayer.h"

#include <algorithm>
#include <string>

namespace Vantor::Velk {

namespace {

// Passes enabled only between BeginScene and EndScene.
constexpr int32_t kPostEffectFramePasses[] = {0, 1, 2, 24, 25};
constexpr int32_t kPostEffectScenePass = 1;
constexpr int32_t kPostEffectRenderMode = 4;
constexpr uint32_t kPostEffectFocusRegister = 43;
constexpr uint32_t kPostEffectFxaaVertexRegister = 243;
constexpr uint32_t kPostEffectFxaaPixelRegister = 110;
constexpr uint32_t kPostEffectStripTopology = 5;
constexpr int32_t kPostEffectScreenFormat = 2;
constexpr int32_t kPostEffectColouredFormat = 5;
constexpr int32_t kPostEffectFilterFormat = 7;

PostEffectManager* PostEffectChain() {
    PostEffectHolder* holder = PostEffectHolder::GetInstance();
    return holder != nullptr ? holder->GetManager() : nullptr;
}

// The chain when it runs this frame, else null.
PostEffectManager* PostEffectRunningChain() {
    PostEffectManager* manager = PostEffectChain();
    return manager != nullptr && manager->IsRunning() ? manager : nullptr;
}

void PostEffectSetFramePasses(PostEffectManager& manager, int32_t enabled) {
    for (int32_t index : kPostEffectFramePasses) {
        if (PostEffectPass* pass = manager.GetPass(index); pass != nullptr) {
            pass->enabled = enabled;
        }
    }
}

void PostEffectSetPassRange(PostEffectManager& manager, int32_t first, int32_t last, int32_t enabled) {
    for (int32_t i = first; i <= last; ++i) {
        manager.passes[static_cast<size_t>(i)].enabled = enabled;
    }
}

// Binds technique `index` (looked up by name when a name is given); a technique the registry
// lacks binds nothing and is reported once per chain. Then the chain's sampler to pixel slot 0.
void PostEffectBindTechnique(Kestra::EmDrawContext& context, PostEffectManager* manager, const char* name,
                             int32_t index) {
    const TechniqueRegistry& registry = TechniqueRegistry::GetInstance();
    if (name != nullptr) {
        index = registry.Find(name);
    }
    if (registry.GetTechnique(index) != nullptr) {
        registry.Bind(context, index);
    } else {
        const std::string key = name != nullptr ? std::string(name) : "#" + std::to_string(index);
        if (manager == nullptr ||
            std::find(manager->missingTechniques.begin(), manager->missingTechniques.end(), key) ==
                manager->missingTechniques.end()) {
            if (manager != nullptr) {
                manager->missingTechniques.push_back(key);
            }
            LogPrint("Graphics", "post effect: technique %s is not registered; the pass draws without it", key.c_str());
        }
    }
    if (manager != nullptr) {
        if (SamplerStatePool* pool = SamplerStatePool::GetInstance(); pool != nullptr) {
            pool->Bind(context, 0, manager->sampler);
        }
    }
}

// The pass of a callback, or null outside the table (begin and end are skipped then).
PostEffectPass* PostEffectCallbackPass(PostEffectManager* manager, int32_t index) {
    return manager != nullptr ? manager->GetPass(index) : nullptr;
}

void PostEffectScreenSize(int32_t* width, int32_t* height) {
    const RenderManager& renderManager = RenderManager::GetInstance();
    *width = renderManager.GetWidth();
    *height = renderManager.GetHeight();
}

// The pass's target and quad size; a pass outside the table takes the whole screen.
PostEffectQuadSize PostEffectSizeOf(const PostEffectPass* pass) {
    int32_t width = 0;
    int32_t height = 0;
    PostEffectScreenSize(&width, &height);
    PostEffectViewport whole;
    whole.mode = 1;
    return PostEffectQuadSize::Of(pass != nullptr ? pass->viewport : whole, width, height);
}

// Where the quad starts and its v there: one quad height down with v 0.5 in the lower half.
void PostEffectQuadStart(const PostEffectPass* pass, float quadHeight, float* top, float* topV) {
    const bool lower = pass != nullptr && pass->viewport.lowerHalf != 0;
    *top = lower ? quadHeight : 0.0f;
    *topV = lower ? 0.5f : 0.0f;
}

// Runs draw(manager, pass, size) between the pass's begin and end; the manager and the pass may be
// null, the size is the pass's (the whole screen without one).
template <typename Draw>
void PostEffectRunPass(Kestra::EmDrawContext& context, int32_t index, Draw draw) {
    PostEffectManager* manager = PostEffectChain();
    const PostEffectPass* pass = PostEffectCallbackPass(manager, index);
    if (pass != nullptr) {
        pass->Begin(context);
    }
    draw(manager, pass, PostEffectSizeOf(pass));
    if (pass != nullptr) {
        pass->End(context);
    }
}

// The per-draw constants of the quads: the projection-scale switch off, uploaded.
void PostEffectClearDrawConstant(Kestra::EmDrawContext& context) {
    context.viewState.projectionScaleFlag = 0;
    context.viewState.UploadProjectionScale();
}

// The quad's common state and projection, then its four vertices of type T; null without a writer
// or memory (the state is put back then).
template <typename T>
T* PostEffectBeginQuad(Kestra::EmDrawContext& context, float targetWidth, float targetHeight) {
    RenderCommandContext& commands = context.commandContext;
    CommandWriter* writer = commands.GetWriter();
    if (writer == nullptr) {
        return nullptr;
    }
    commands.SetDepthState(0, 0);
    commands.SetCullMode(0);
    PostEffectClearDrawConstant(context);
    T* vertices = static_cast<T*>(writer->AllocateAligned(static_cast<uint32_t>(sizeof(T)) * 4, 16));
    if (vertices == nullptr) {
        commands.SetDepthState(1, 1);
        commands.SetCullMode(2);
        return nullptr;
    }
    // The orthographic projection over the target, pixels with y down, transposed.
    const float projection[16] = {2.0f / targetWidth, 0.0f, 0.0f, -1.0f, 0.0f, -2.0f / targetHeight, 0.0f, 1.0f,
                                  0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    commands.GetSink().SetVertexConstants(0, projection, 4);
    return vertices;
}

template <typename T>
void PostEffectEndQuad(Kestra::EmDrawContext& context, int32_t format, const T* vertices) {
    RenderCommandContext& commands = context.commandContext;
    VertexFormatList::GetInstance().Bind(context, format);
    commands.Draw(kPostEffectStripTopology, 2, vertices, sizeof(T));
    commands.SetDepthState(1, 1);
    commands.SetCullMode(2);
}

struct PostEffectColouredVertex {
    float x, y, z, u, v;
    uint32_t colour, extra;
};
struct PostEffectFilterVertex {
    float x, y, z, u, v, s, t;
};
static_assert(sizeof(PostEffectColouredVertex) == 28);
static_assert(sizeof(PostEffectFilterVertex) == 28);

// One register of four floats to the vertex or the pixel stage.
void PostEffectUpload(Kestra::EmDrawContext& context, uint32_t index, const float value[4], bool pixel) {
    if (!context.commandContext.HasWriter()) {
        return;
    }
    if (pixel) {
        context.commandContext.GetSink().SetPixelConstants(index, value, 1);
    } else {
        context.commandContext.GetSink().SetVertexConstants(index, value, 1);
    }
}

// A screen quad of the pass's size, starting where the pass's half says.
void PostEffectDrawScreenQuad(Kestra::EmDrawContext& context, const PostEffectPass* pass,
                              const PostEffectQuadSize& size) {
    float top = 0.0f;
    float topV = 0.0f;
    PostEffectQuadStart(pass, size.quadHeight, &top, &topV);
    DrawScreenQuad(context, size.targetWidth, size.targetHeight, size.quadWidth, size.quadHeight, top, topV);
}

} // namespace

namespace PostEffects {

void BeginScene(Kestra::EmDrawContext& context) {
    PostEffectManager* manager = PostEffectRunningChain();
    if (manager == nullptr) {
        return;
    }
    manager->ResizeIfNeeded();
    if (FormDrawLayer* layer = FormDrawLayer::GetInstance(); layer != nullptr) {
        layer->SetSavedLayer(layer->GetState());
        layer->SetState(1);
    }
    manager->sceneActive = 1;
    PostEffectSetFramePasses(*manager, 1);
    if (const PostEffectPass* scene = manager->GetPass(kPostEffectScenePass); scene != nullptr) {
        scene->Begin(context);
    }
    context.viewSettings.value = kPostEffectRenderMode;
    context.commandContext.SetDepthState(1, 1);
    const PostEffectSceneParameters& parameters = PostEffectHolder::GetInstance()->parameters;
    ViewSettings& settings = context.viewSettings;
    settings.switches[0] = 0;
    settings.switches[1] = 1;
    for (int i = 0; i < 3; ++i) {
        settings.sceneColour[i] = parameters.colourScale * std::max(parameters.colour[i], 0.0f);
    }
    settings.sceneFactor = parameters.factor;
    settings.sceneRangeStart = parameters.rangeStart;
    settings.sceneRangeEnd = parameters.rangeEnd;
}

void EndScene(Kestra::EmDrawContext& context) {
    PostEffectManager* manager = PostEffectRunningChain();
    if (manager == nullptr) {
        return;
    }
    context.viewSettings.switches[0] = 0;
    context.viewSettings.switches[1] = 0;
    if (const PostEffectPass* scene = manager->GetPass(kPostEffectScenePass); scene != nullptr) {
        scene->End(context);
    }
    manager->RunPasses(context);
    manager->sceneActive = 0;
    PostEffectSetFramePasses(*manager, 0);
    if (FormDrawLayer* layer = FormDrawLayer::GetInstance(); layer != nullptr) {
        layer->SetState(layer->GetSavedLayer());
        layer->SetSavedLayer(FormDrawLayer::kFrameState);
    }
}

void SetDepthOfField(int32_t value) {
    PostEffectManager* manager = PostEffectChain();
    if (manager == nullptr || !manager->HasFullTable()) {
        return;
    }
    manager->depthOfFieldSwitch = value;
    PostEffectSetPassRange(*manager, 14, 17, value);
}

void ResetSwitches() {
    PostEffectManager* manager = PostEffectChain();
    if (manager == nullptr || !manager->HasFullTable()) {
        return;
    }
    manager->afterimageSwitch = 0;
    PostEffectSetPassRange(*manager, 22, 22, 0);
    manager->depthOfFieldSwitch = 0;
    PostEffectSetPassRange(*manager, 14, 17, 0);
    manager->pass23Switch = 0;
    PostEffectSetPassRange(*manager, 23, 23, 0);
    PostEffectSetPassRange(*manager, 6, 13, 0);
    manager->sepiaSwitch = 0;
}

} // namespace PostEffects

void TargetsOnlyPassCallback(Kestra::EmDrawContext& context, int32_t index) {
    if (const PostEffectPass* pass = PostEffectCallbackPass(PostEffectChain(), index); pass != nullptr) {
        pass->Begin(context);
        pass->End(context);
    }
}

void CopyPassCallback(Kestra::EmDrawContext& context, int32_t index) {
    PostEffectRunPass(context, index,
                      [&](PostEffectManager* manager, const PostEffectPass* pass, const PostEffectQuadSize& size) {
                          PostEffectBindTechnique(context, manager, nullptr, PostEffectManager::kCopyTechnique);
                          PostEffectDrawScreenQuad(context, pass, size);
                      });
}

void NineConePassCallback(Kestra::EmDrawContext& context, int32_t index) {
    PostEffectRunPass(context, index,
                      [&](PostEffectManager* manager, const PostEffectPass* pass, const PostEffectQuadSize& size) {
                          PostEffectBindTechnique(context, manager, "NineConeFilter", -1);
                          const float stepX = pass != nullptr ? pass->viewport.filter[0] : 0.0f;
                          const float stepY = pass != nullptr ? pass->viewport.filter[1] : 0.0f;
                          DrawFilterQuad(context, size.targetWidth, size.targetHeight, size.quadWidth,
                                         size.quadHeight, stepX, stepY);
                      });
}

void FocusDofPassCallback(Kestra::EmDrawContext& context, int32_t index) {
    PostEffectRunPass(context, index,
                      [&](PostEffectManager* manager, const PostEffectPass*, const PostEffectQuadSize& size) {
                          PostEffectBindTechnique(context, manager, "FocusDOF", -1);
                          int32_t width = 0;
                          int32_t height = 0;
                          PostEffectScreenSize(&width, &height);
                          float nearDistance = 0.0f;
                          float farDistance = 0.0f;
                          NearFarFromProjection(context.viewState, &nearDistance, &farDistance);
                          const float focus[4] = {static_cast<float>(width), static_cast<float>(height),
                                                  nearDistance, farDistance};
                          PostEffectUpload(context, kPostEffectFocusRegister, focus, false);
                          DrawFilterQuad(context, size.targetWidth, size.targetHeight, size.quadWidth,
                                         size.quadHeight, 1.0f, 1.0f);
                      });
}

void AfterimagePassCallback(Kestra::EmDrawContext& context, int32_t index) {
    PostEffectHolder* holder = PostEffectHolder::GetInstance();
    if (holder == nullptr || holder->parameters.afterimageSwitch != 1) {
        return;
    }
    if (PostEffectManager* manager = holder->GetManager(); manager != nullptr && manager->afterimageSkip == 1) {
        manager->afterimageSkip = 0;
        return;
    }
    const PostEffectSceneParameters& parameters = holder->parameters;
    PostEffectRunPass(context, index,
                      [&](PostEffectManager* manager, const PostEffectPass* pass, const PostEffectQuadSize& size) {
                          PostEffectBindTechnique(context, manager, "SpriteDecalColor", -1);
                          const uint32_t colour = PackColorArgbComponents(
                              1.0f, 1.0f, 1.0f, std::max(parameters.afterimageOpacity, 0.0f));
                          const float spread = std::max(parameters.afterimageSpread, 0.0f);
                          float top = 0.0f;
                          float topV = 0.0f;
                          PostEffectQuadStart(pass, size.quadHeight, &top, &topV);
                          DrawScreenQuadColored(context, size.targetWidth, size.targetHeight,
                                                size.quadWidth + 2.0f * spread, size.quadHeight + 2.0f * spread,
                                                -spread, top - spread, topV, colour, 0);
                      });
}

void FinalPassCallback(Kestra::EmDrawContext& context, int32_t index) {
    PostEffectRunPass(context, index,
                      [&](PostEffectManager* manager, const PostEffectPass* pass, const PostEffectQuadSize& size) {
                          if (manager != nullptr && manager->sepiaSwitch != 0) {
                              PostEffectBindTechnique(context, manager, "Sepia2", -1);
                          } else if (manager != nullptr && manager->fxaaSwitch != 0) {
                              PostEffectBindTechnique(context, manager, "Fxaa", -1);
                              int32_t width = 0;
                              int32_t height = 0;
                              PostEffectScreenSize(&width, &height);
                              const float screen[4] = {static_cast<float>(width), static_cast<float>(2 * height),
                                                       0.0f, 0.0f};
                              PostEffectUpload(context, kPostEffectFxaaVertexRegister, screen, false);
                              PostEffectUpload(context, kPostEffectFxaaPixelRegister, screen, true);
                          } else {
                              PostEffectBindTechnique(context, manager, nullptr, PostEffectManager::kCopyTechnique);
                          }
                          PostEffectDrawScreenQuad(context, pass, size);
                      });
}

void DrawScreenQuad(Kestra::EmDrawContext& context, float targetWidth, float targetHeight, float quadWidth,
                    float quadHeight, float top, float topV) {
    auto* v = PostEffectBeginQuad<TexturedRectVertex>(context, targetWidth, targetHeight);
    if (v == nullptr) {
        return;
    }
    const float bottom = top + quadHeight;
    v[0] = {quadWidth, top, 0.0f, 1.0f, topV};
    v[1] = {0.0f, top, 0.0f, 0.0f, topV};
    v[2] = {quadWidth, bottom, 0.0f, 1.0f, 1.0f};
    v[3] = {0.0f, bottom, 0.0f, 0.0f, 1.0f};
    PostEffectEndQuad(context, kPostEffectScreenFormat, v);
}

void DrawScreenQuadColored(Kestra::EmDrawContext& context, float targetWidth, float targetHeight, float quadWidth,
                           float quadHeight, float left, float top, float topV, uint32_t colour, uint32_t extra) {
    auto* v = PostEffectBeginQuad<PostEffectColouredVertex>(context, targetWidth, targetHeight);
    if (v == nullptr) {
        return;
    }
    const float right = left + quadWidth;
    const float bottom = top + quadHeight;
    v[0] = {right, top, 0.0f, 1.0f, topV, colour, extra};
    v[1] = {left, top, 0.0f, 0.0f, topV, colour, extra};
    v[2] = {right, bottom, 0.0f, 1.0f, 1.0f, colour, extra};
    v[3] = {left, bottom, 0.0f, 0.0f, 1.0f, colour, extra};
    PostEffectEndQuad(context, kPostEffectColouredFormat, v);
}

void DrawFilterQuad(Kestra::EmDrawContext& context, float targetWidth, float targetHeight, float quadWidth,
                    float quadHeight, float stepX, float stepY) {
    auto* v = PostEffectBeginQuad<PostEffectFilterVertex>(context, targetWidth, targetHeight);
    if (v == nullptr) {
        return;
    }
    const float s = stepX / quadWidth;
    const float t = stepY / quadHeight;
    v[0] = {0.0f, quadHeight, 0.0f, 0.0f, 1.0f, s, t};
    v[1] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, s, t};
    v[2] = {quadWidth, quadHeight, 0.0f, 1.0f, 1.0f, s, t};
    v[3] = {quadWidth, 0.0f, 0.0f, 1.0f, 0.0f, s, t};
    PostEffectEndQuad(context, kPostEffectFilterFormat, v);
}

void ProjectionNearFar(const Matrix44& projection, float* nearDistance, float* farDistance) {
    const float m22 = projection.m[2][2];
    *nearDistance = -(projection.m[3][2] / m22);
    *farDistance = -(*nearDistance * m22) / (1.0f - m22);
}

void NearFarFromProjection(ViewState& state, float* nearDistance, float* farDistance) {
    if ((state.matrixDirty & ViewDirty::kProjection) != 0) {
        ProjectionNearFar(state.projection, &state.projectionNear, &state.projectionFar);
        state.matrixDirty &= ~ViewDirty::kProjection;
    }
    *nearDistance = state.projectionNear;
    *farDistance = state.projectionFar;
}

} // namespace Vantor::Velk
