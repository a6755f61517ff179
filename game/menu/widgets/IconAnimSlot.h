#pragma once
// One marker icon of the common menu sprites (layout file 3 of sheet 6): set to a kind, played in,
// played out, and asked whether it is still moving. Frames 0 to 20 are the icon's entry; past 20 it is
// settled. Main thread only.

#include <cstdint>
#include <memory>

namespace Vantor::Velk {
class LayoutAnimSlot;
}

namespace Vantor::Velk::Menu {

class IconAnimSlot {
public:
    static constexpr int32_t kSheet = 6;
    static constexpr int32_t kLayoutFile = 3;
    static constexpr float kEntryEndFrame = 20.0f;

    // An empty slot, kind 1, player 0.
    static std::unique_ptr<IconAnimSlot> Create();
    IconAnimSlot();
    ~IconAnimSlot();
    IconAnimSlot(const IconAnimSlot&) = delete;
    IconAnimSlot& operator=(const IconAnimSlot&) = delete;

    // The scene of a kind: 1..11 through the table (kinds 3 and 4 crossed), anything else scene 0.
    static int32_t SceneOfKind(int32_t kind);

    // Kind 0 plays the icon out; any other kind replaces the animation with the kind's scene for the
    // player type, held at its frame and visible.
    void SetIcon(int32_t kind, int32_t player);
    // Forward from the start over the whole animation.
    void Play();
    // Backwards from the lesser of the current frame and 20 down to 0.
    void PlayOut();
    bool IsAnimating() const;
    bool IsPlaying() const;

    const LayoutAnimSlot& GetSlot() const { return *slot; }
    LayoutAnimSlot& GetSlot() { return *slot; }

    std::unique_ptr<LayoutAnimSlot> slot;
    int32_t kind = 1;
    int32_t player = 0;
};

} // namespace Vantor::Velk::Menu
