#pragma once
// The post-effect chain: 27 full-screen passes over eight colour and three depth targets sized
// from the render manager's screen, with one linear clamping sampler. The passes are recorded at
// the end of a frame; their layers order them around the scene (layer 0 binds and clears the
// scene targets before the scene's layer 1, the effect passes follow in layers 5, 10 and 11).
// Owned by the PostEffectHolder. Main thread.

#include "game/render/PostEffectPass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk {

class PostEffectManager {
public:
    static constexpr int32_t kPassCount = 27;
    static constexpr int32_t kColorTargetCount = 8;
    static constexpr int32_t kDepthTargetCount = 3;
    // The depth-target format of the render-target table.
    static constexpr int32_t kDepthFormat = 7;
    // Registry index of the plain copy technique.
    static constexpr int32_t kCopyTechnique = 52;

    // 27 default passes; no targets, no sampler.
    PostEffectManager();
    // Releases what it still holds.
    ~PostEffectManager();
    PostEffectManager(const PostEffectManager&) = delete;
    PostEffectManager& operator=(const PostEffectManager&) = delete;

    // True when the chain runs this frame: forced (= 1) or requested.
    bool IsRunning() const { return forcedSwitch == 1 || requestSwitch != 0; }

    // Records the render manager's screen size, then colour targets 0-2 and 6-7 at W x H, 3 at
    // W/2 x H/2, 4-5 at W/4 x H/4 (a target that cannot be made stays -1).
    void CreateColorTargets();
    // Depth targets (kind 2, W x H), (kind 3, W/4 x H/4), (kind 2, W x H), format 7.
    void CreateDepthTargets();
    // The linear clamping sampler from the sampler pool (-1 without one).
    void CreateSampler();
    // Fills passes 0, 1, 2, 14-17, 22, 24 and 25 from the current targets and sampler.
    void SetUpPasses();
    // When the render manager's size differs from the recorded one: every target is released and
    // made again, and the passes are set up again.
    void ResizeIfNeeded();
    // ResetPasses, every target and the sampler released and set to -1.
    void ReleaseResources();
    // Every pass: flags and enabled 0, no callback, its two words -1, depth mode 0.
    void ResetPasses();
    // Calls the callback of every enabled pass, in table order.
    void RunPasses(Kestra::EmDrawContext& context);
    // Passes 6-13 and their switch (nothing unless the table has 27 passes).
    void SetPassGroupSwitch(int32_t value);

    // Pass i, or null outside the table.
    PostEffectPass* GetPass(int32_t index);
    // The viewport of pass i, or null outside the table.
    PostEffectViewport* GetPassViewport(int32_t index);
    bool HasFullTable() const { return static_cast<int32_t>(passes.size()) == kPassCount; }

    int32_t requestSwitch = 0;
    int32_t forcedSwitch = 0;
    uint32_t colorTargets[kColorTargetCount];
    uint32_t depthTargets[kDepthTargetCount];
    std::vector<PostEffectPass> passes;
    int32_t depthOfFieldSwitch = 0;
    int32_t afterimageSwitch = 0;
    int32_t passGroupSwitch = 0;
    int32_t word0 = 0;
    int32_t sceneActive = 0;
    int32_t word1 = 0;
    int32_t afterimageSkip = 0; // the afterimage pass draws nothing for one frame
    int32_t pass23Switch = 0;
    int32_t fxaaSwitch = 0;
    int32_t sepiaSwitch = 0;
    uint32_t sampler = kPostEffectKeep;
    int32_t width = 0;
    int32_t height = 0;
    // Techniques the passes asked for that the registry lacks, each reported once.
    std::vector<std::string> missingTechniques;

private:
    void ReleaseTargets();
};

} // namespace Vantor::Velk
