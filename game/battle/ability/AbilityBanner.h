#pragma once
// The name banner shown over the battle while an ability is called: one per battle state, created
// empty. Kind 0 is the shared banner, kinds 1 and 2 the banners of player 1 and player 2. Main
// thread only.

#include <cstdint>

namespace Vantor::Velk {

class AbilityBanner {
public:
    static constexpr int32_t kSharedLayoutFile = 13;
    static constexpr int32_t kSharedScene = 4;
    static constexpr float kCloseStartFrame = 10.0f;
    static constexpr float kCloseTimer = 9.0f;

    AbilityBanner() = default;
    // Releases the animation.
    ~AbilityBanner();
    AbilityBanner(const AbilityBanner&) = delete;
    AbilityBanner& operator=(const AbilityBanner&) = delete;

    // Shows the banner of a kind; a banner still showing (not finished, not closing) stays and is
    // answered. A closing or finished one is released and a new one made.
    uint64_t Show(int32_t kind);
    // Plays the banner backwards from frame 10 (nothing without one).
    void Close();
    // The battle's per-frame fade: while closing, the close timer drops by 1.0; at or below 0 the
    // banner stops closing and its animation is released.
    void Step();

    uint64_t GetHandle() const { return m_handle; }
    bool IsClosing() const { return m_closing; }
    float GetCloseTimer() const { return m_closeTimer; }

private:
    uint64_t m_handle = 0;
    bool m_closing = false;
    float m_closeTimer = 0.0f;
};

} // namespace Vantor::Velk
