#pragma once
// A text window of the menus: a frame sprite (one of eight frame types of the common menu sprites,
// layout file 10 of sheet 6, or a custom frame), an optional companion sprite, and its own label
// registry with the one label "msg" at the frame's text anchor. Phases: 0 hidden, 1 opening, 2 shown,
// 3 closing. The owner updates it every frame and draws its labels. Main thread only.

#include "game/menu/widgets/StepPart.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Vantor::Velk::Menu {

class TextLabelRegistry;

// A frame outside the table: the window and anchor scenes and, optionally, the opening frames.
struct MenuMessageWindowFrame {
    int32_t windowSheet = 0;
    int32_t windowLayoutFile = 0;
    int32_t windowScene = 0;
    int32_t anchorSheet = 0;
    int32_t anchorLayoutFile = 0;
    int32_t anchorScene = 0;
    const float* openFrames = nullptr; // (open start, open end); null: 0 and 10
};

class MenuMessageWindow : public StepPart {
public:
    enum Phase : int32_t { kHidden = 0, kOpening = 1, kShown = 2, kClosing = 3 };
    static constexpr const char* kLabel = "msg";
    static constexpr int32_t kSheet = 6;
    static constexpr int32_t kLayoutFile = 10;

    MenuMessageWindow();
    ~MenuMessageWindow() override;

    // The player mask of a screen: 0 -> 1, 1 -> 2, 2 -> 3, anything else 0.
    static int32_t PlayerMaskOfScreen(int32_t screen);

    // The frame of a type 0..7 (others are refused, logged) and its text anchor.
    void SetFrameType(int32_t type);
    void SetCustomFrame(const MenuMessageWindowFrame& frame);
    // The label "msg" with the text in the style at the text position; the stored width returns to 0.
    void SetMessage(std::string_view text, int32_t style);
    void SetMaxWidth(int16_t pixels);
    // Sets the label again (text, stored style, position, screen and width) when it holds text.
    void RefreshMessage();
    void SetLayer(int32_t value);
    void SetScreen(int32_t value);
    // From any phase but 0: phase 3 (a closing window restarts its closing).
    void Close();
    // The opening or closing handler, then both slots.
    void Update();

    TextLabelRegistry& GetLabels() { return *labels; }

    std::unique_ptr<LayoutAnimSlot> windowSlot;
    std::unique_ptr<LayoutAnimSlot> secondSlot;
    std::unique_ptr<TextLabelRegistry> labels;
    float textPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t textStyle = 1;
    int32_t screen = 1;
    int32_t layer = 2;
    float openStart = 0.0f;
    float openEnd = 10.0f;
    int16_t maxLineWidth = 0;

private:
    void ReadAnchor(int32_t sheet, int32_t layoutFile, int32_t scene);
    void PlayBoth(float start, float end);
    void UpdateOpening();
    void UpdateClosing();
};

} // namespace Vantor::Velk::Menu
