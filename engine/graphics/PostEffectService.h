#pragma once
// The full-screen passes drawn after the scene (FXAA and four others). The game root creates it, runs
// its five set-up steps, switches it on and sets FXAA; "Graphics/Quality/FXAA" drives FXAA after
// start-up. Main thread only.

#include <cstdint>

namespace Vantor {

class PostEffectService {
public:
    static constexpr int32_t kPassCount = 5;

    PostEffectService();
    ~PostEffectService();
    PostEffectService(const PostEffectService&) = delete;
    PostEffectService& operator=(const PostEffectService&) = delete;

    static PostEffectService* GetInstance();

    // Set-up step 0..4. Step 0 is also the shut-down step (it clears every pass set up before).
    void SetUpPass(int32_t step);
    // Runs Shutdown: every pass is taken down and the service is switched off.
    void Shutdown();
    bool IsPassSetUp(int32_t step) const;

    // When the disable value is set, SetEnabled(true) leaves the service off.
    void SetDisabled(bool disabled) { m_disabled = disabled; }
    bool IsDisabled() const { return m_disabled; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    void SetFxaa(bool on) { m_fxaa = on; }
    bool IsFxaa() const { return m_fxaa; }

private:
    bool m_passes[kPassCount] = {};
    bool m_disabled = false;
    bool m_enabled = false;
    bool m_fxaa = false;
};

// Read by the battle drawing: set when "Graphics/Quality/TexturesLevel" is not 1.
extern bool HighTextureQuality;

} // namespace Vantor
