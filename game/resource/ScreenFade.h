#pragma once
// The global screen fade: fade-in overlays started by screens (type, speed, player, value); Update
// releases the finished ones. Main thread only.

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class ScreenFade {
public:
    static constexpr int32_t kTypeMenuFade = 2;
    static constexpr int32_t kBothPlayers = 2;

    struct Overlay {
        int32_t type;
        float speed; // progress per frame, in percent
        int32_t player;
        int32_t value;
        float progress; // 0..100
    };

    ScreenFade();
    ~ScreenFade();
    ScreenFade(const ScreenFade&) = delete;
    ScreenFade& operator=(const ScreenFade&) = delete;

    static ScreenFade* GetInstance();

    // Starts a fade-in overlay. A speed of 0 or less finishes it at the next Update.
    void FadeIn(int32_t type, float speed, int32_t player, int32_t value);
    // Advances every overlay and releases the finished ones.
    void Update();
    const std::vector<Overlay>& Overlays() const { return m_overlays; }

private:
    std::vector<Overlay> m_overlays;
};

} // namespace Vantor::Velk
