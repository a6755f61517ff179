#pragma once
// The operation guide: the one-line help strip at the bottom of the menu screens, a background panel
// (sheet 7, layout file 3, scene 0: frames 0 to 5 open it) and one marquee text,
// "MenuOperationGuideText", that scrolls when it is wider than the strip. One instance for the run:
// the game data manager creates it first of its menu objects and deletes it last; the constructor
// makes it the process-wide instance (GetInstance) and the destructor clears it. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vantor::Velk {
class LayoutAnimSlot;
}

namespace Vantor::Kestra {
class EmDrawContext;
}

namespace Vantor::Velk::Menu {

class MarqueeTextGroup;

// The guide's background panel.
class MenuOperationGuidePanel {
public:
    static constexpr int32_t kSheet = 7;
    static constexpr int32_t kLayoutFile = 3;
    static constexpr float kOpenFrame = 5.0f;

    MenuOperationGuidePanel();
    virtual ~MenuOperationGuidePanel();
    MenuOperationGuidePanel(const MenuOperationGuidePanel&) = delete;
    MenuOperationGuidePanel& operator=(const MenuOperationGuidePanel&) = delete;

    // Creates the panel anew and runs frames 0 to 5 (PlayOpen) or 5 back to 0 (PlayClose).
    void PlayOpen();
    void PlayClose();
    // On: shows the panel (created when there is none) held at its open frame 5; off: hides it.
    void SetVisible(bool on);
    void Release();

    std::unique_ptr<LayoutAnimSlot> anim;

private:
    void Recreate();
};

class MenuOperationGuide {
public:
    static constexpr const char* kTextName = "MenuOperationGuideText";
    enum State : int32_t { kHidden = 0, kOpening = 1, kShown = 2, kClosing = 3, kClosed = 4 };
    static constexpr int32_t kDefaultLayer = 2;
    static constexpr int32_t kTextStyle = 28;
    static constexpr float kClipRect[4] = {40.0f, 606.0f, 1000.0f, 656.0f};
    static constexpr int32_t kWaitStart = 100;
    static constexpr int32_t kWaitEnd = 0;
    static constexpr float kStripWidth = 960.0f;
    static constexpr float kMargin = 10.0f;
    static constexpr float kExtraScroll = 970.0f;

    MenuOperationGuide();
    virtual ~MenuOperationGuide();
    MenuOperationGuide(const MenuOperationGuide&) = delete;
    MenuOperationGuide& operator=(const MenuOperationGuide&) = delete;

    // The process-wide instance, or null.
    static MenuOperationGuide* GetInstance();

    // Shows the text: at once (immediate, or when the strip already shows a text), else after the
    // panel's opening. The text already shown needs force to be laid out again.
    void Show(std::string_view newText, bool force, bool immediate);
    // Closes the strip (nothing when hidden or closed); the text vanishes at once.
    void Hide();
    // Hides everything at once, without animation.
    void Reset();
    // Once per frame: scrolls the text and follows the panel's opening and closing.
    void Update();
    // Draws the text when the layer drawn is the guide's.
    void Draw(Vantor::Kestra::EmDrawContext& context, int32_t drawLayer);
    // On: places the text (creating the marquee entry at the panel's text anchor the first time) and
    // fits its scrolling; off: empties and stops it (the entry stays).
    void LayoutText(bool on);

    int32_t GetState() const { return state; }
    const MenuOperationGuidePanel& GetPanel() const { return *panel; }
    MarqueeTextGroup& GetMarquee() { return *marquee; }
    const std::string& GetText() const { return text; }

    int32_t state = kHidden;
    int32_t layer = kDefaultLayer;
    std::unique_ptr<MenuOperationGuidePanel> panel;
    std::unique_ptr<MarqueeTextGroup> marquee;
    std::string text;
};

} // namespace Vantor::Velk::Menu
