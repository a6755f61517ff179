#pragma once
// The access indicator: a mark shown while the game reads or writes the player's data. Once shown it
// stays for at least 90 frames; a hide that is not at once waits for that minimum. The game data
// manager creates it (the constructor registers the instance, the destructor clears it) and updates it
// once per frame. Main thread only.

#include <cstdint>

namespace Vantor::Velk::Menu {

class AccessIndicator {
public:
    static constexpr int32_t kMinimumFrames = 90;
    static constexpr int32_t kNoKind = 0;

    AccessIndicator();
    ~AccessIndicator();
    AccessIndicator(const AccessIndicator&) = delete;
    AccessIndicator& operator=(const AccessIndicator&) = delete;

    static AccessIndicator* GetInstance();

    // Shows the indicator of the kind (1 saving, 2 loading, ...) and restarts the minimum time.
    void Show(int32_t kind);
    // Hides it: at once, or when the minimum time has passed.
    void Hide(bool immediately);
    // One frame: counts the minimum time down and carries out a waiting hide.
    void Update();

    // The kind shown, kNoKind while hidden.
    int32_t GetKind() const { return m_kind; }
    bool IsShown() const { return m_kind != kNoKind; }
    bool IsHidePending() const { return m_hidePending; }

    // The draw layer of the indicator's mark: a loading screen moves it onto its own layer; hiding puts
    // it back.
    static constexpr int32_t kDefaultLayer = 0x10003;
    int32_t layer = kDefaultLayer;

private:
    int32_t m_kind = kNoKind;
    int32_t m_framesLeft = 0;
    bool m_hidePending = false;
};

} // namespace Vantor::Velk::Menu
