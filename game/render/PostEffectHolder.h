#pragma once
// The process-wide post-effect object: the chain (PostEffectManager) and the scene parameters that
// timeline post-effect lines and scene code set. The game root creates it at start-up, builds the
// chain's targets, sampler and passes, and deletes it at shutdown; GetInstance is null outside that
// span. Main thread.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {

class PostEffectManager;

// The scene parameters with their defaults. BeginScene hands the first seven to the scene; the
// afterimage pass reads the three afterimage values.
struct PostEffectSceneParameters {
    float rangeStart = 0.1f;
    float rangeEnd = 20.0f;
    float factor = 0.1f;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    float colourScale = 1.0f;
    float further[3] = {1.0f, 1.0f, 1.0f};
    int32_t integer = 1;
    float values[6] = {0.1f, 0.75f, 0.5f, 1.0f, 2.0f, 5.0f};
    uint32_t words[4] = {};
    float scale = 1.0f;
    int32_t afterimageSwitch = 0;
    float afterimageOpacity = 0.0f;
    float afterimageSpread = 0.0f; // pixels on each side
    uint32_t word = 0;
    float lastScale = 1.0f;
};

class PostEffectHolder {
public:
    // Creates the chain (27 default passes, no targets yet) and becomes the instance.
    PostEffectHolder();
    // Releases the chain's resources; clears the instance.
    ~PostEffectHolder();
    PostEffectHolder(const PostEffectHolder&) = delete;
    PostEffectHolder& operator=(const PostEffectHolder&) = delete;

    static PostEffectHolder* GetInstance();

    // The chain, or null when it could not be made.
    PostEffectManager* GetManager() const { return m_manager.get(); }

    PostEffectSceneParameters parameters;
    // The tint colour of tinted character meshes (components 1 to 3 are red, green and blue) and
    // whether it applies.
    float tintColour[4] = {};
    int32_t tintEnabled = 0;

private:
    std::unique_ptr<PostEffectManager> m_manager;
};

} // namespace Vantor::Velk
