#pragma once
// The access indicator: the one busy sign of the game, shown while saving (kind 1), loading (2) or
// waiting for a server or peer (3). A base animation (scene 0 of layout file 13 of sheet 6) and a kind
// animation (scenes 1 to 3) whose pattern frame gives the word in the player's language. Once shown it
// stays for at least 90 updates; a hide asked for earlier is carried out by the update after that
// minimum has run out. The game data manager creates it (the constructor registers the instance, the
// destructor clears it) and updates it once per frame. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {
class LayoutAnimSlot;
}

namespace Vantor::Velk::Menu {

class AccessIndicator {
public:
    static constexpr int32_t kMinimumFrames = 90;
    static constexpr int32_t kNoKind = 0;
    static constexpr int32_t kSheet = 6;
    static constexpr int32_t kLayoutFile = 13;
    // The overlay layer each player viewport draws last.
    static constexpr int32_t kDefaultLayer = 0x10003;

    AccessIndicator();
    ~AccessIndicator();
    AccessIndicator(const AccessIndicator&) = delete;
    AccessIndicator& operator=(const AccessIndicator&) = delete;

    static AccessIndicator* GetInstance();

    // Shows the sign of the kind and restarts the minimum (showing the shown kind only restarts it).
    void Show(int32_t kind);
    void ShowSaving() { Show(1); }
    // Hides it: at once, or (not at once) when the minimum has run out.
    void Hide(bool atOnce);
    // One frame: counts the minimum down, or carries out a pending hide once it is 0.
    void Update();

    // The pattern frame of the kind animation for a user-interface language 0..8 (2 and 3 crossed).
    static float PatternFrameOfLanguage(int32_t language);

    // The kind shown, kNoKind while hidden.
    int32_t GetKind() const { return m_kind; }
    bool IsShown() const { return m_kind != kNoKind; }
    bool IsHidePending() const { return m_hidePending; }
    int32_t GetCountdown() const { return m_countdown; }
    const LayoutAnimSlot& GetBaseAnim() const { return *m_base; }
    const LayoutAnimSlot& GetKindAnim() const { return *m_kindAnim; }

    // The draw layer of both animations: a loading screen writes it before showing the sign; every
    // hide puts it back.
    int32_t layer = kDefaultLayer;

private:
    void AcquirePackages();
    void HideNow();

    std::unique_ptr<LayoutAnimSlot> m_base;
    std::unique_ptr<LayoutAnimSlot> m_kindAnim;
    int32_t m_kind = kNoKind;
    int32_t m_countdown = 0;
    bool m_hidePending = false;
};

} // namespace Vantor::Velk::Menu
