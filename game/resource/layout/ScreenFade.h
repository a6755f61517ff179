#pragma once
// The screen fade: full-screen fade layouts over player 1's screen, player 2's or both (index 0, 1,
// 2). A fade scene runs from frame 0 to 100; the duration sets the animation's speed. A fade-in is
// released by Update once it has played; a fade-out stays until replaced or cleared. One instance
// (GetInstance) while it exists. Main thread only.

#include "game/resource/layout/LayoutAnim.h"

#include <cstdint>
#include <string>

namespace Vantor::Velk {

class ScreenFade {
public:
    static constexpr int32_t kBothPlayers = 2;

    // Per player (0 = player 1, 1 = player 2): the fade shown and whether Update must release it.
    struct FadeLayer {
        LayoutAnimHandle handles[2];
        int32_t states[2];
    };

    ScreenFade();
    virtual ~ScreenFade();
    ScreenFade(const ScreenFade&) = delete;
    ScreenFade& operator=(const ScreenFade&) = delete;

    static ScreenFade* GetInstance();

    // Replaces the fade of the index (above 1: both, as two animations) with the scene; a duration of
    // 1 or more sets the speed to 100 / duration, below 1 shows frame 100 at once. Returns the speed
    // set, or 0 when instant or no animation was made.
    float PlayFadeLayout(int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, float duration, int32_t index);
    // PlayFadeLayout on battle sheet 0, file 22, with the scene found by name.
    float PlayFadeLayoutByName(const std::string& sceneName, float duration, int32_t index);
    // Types 0-5 (others do nothing).
    void FadeIn(int32_t type, float duration, int32_t index, int32_t layer);
    void FadeOut(int32_t type, float duration, int32_t index, int32_t layer);
    void FadeInDefault(int32_t index, int32_t type, int32_t layer) { FadeIn(type, 100.0f, index, layer); }
    void FadeOutDefault(int32_t index, int32_t type, int32_t layer) { FadeOut(type, 100.0f, index, layer); }
    // Whether the fade of player 0 or 1 (2: both) has finished; any other index answers as 2.
    bool IsDone(int32_t index) const;
    bool IsPlayer1Done() const;
    // Releases finished fade-ins.
    void Update();
    // Releases both fades (player 2 first); states stay.
    void Clear();

    const FadeLayer& GetLayer() const { return *m_layer; }

private:
    void PlayFor(int32_t player, int32_t sheetId, int32_t fileIndex, int32_t sceneIndex, float duration,
                 float* speed);
    void Finish(int32_t index, int32_t state, int32_t layer);

    FadeLayer* m_layer = nullptr; // engine heap, owned
};

} // namespace Vantor::Velk
