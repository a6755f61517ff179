#pragma once
// The message box of the card login screen: a window sprite (scene 0 of layout file 15 of the menu
// sprites, sheet 1) that opens (frames 0 to 10), shows one of the card reader's and login service's
// prompts as the label "MSG_ERROR" at one of three anchors (scenes 2 to 4), and closes again. Phases:
// 0 idle, 1 opening, 2 closing; the login scene runs the two phase handlers, updates the window slot
// and draws the labels. Messages 4 and 10 are fixed texts; messages 2, 3, 5, 6, 9, 11, 12 and 13 come
// from the card menu message file (22) under the labels "CARD_LOGIN_MSG_<n>"; other numbers show no
// text. Main thread only.

#include "game/menu/widgets/StepPart.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Velk::Menu {

class TextLabelRegistry;

class MenuLoginMessage : public StepPart {
public:
    enum Phase : int32_t { kIdle = 0, kOpening = 1, kClosing = 2 };
    static constexpr const char* kLabel = "MSG_ERROR";
    static constexpr int32_t kSheet = 1;
    static constexpr int32_t kLayoutFile = 15;
    static constexpr int32_t kMessageFile = 22;
    static constexpr float kOpenFrame = 10.0f;

    MenuLoginMessage();
    ~MenuLoginMessage() override;

    // The message's anchor (1 to 3) and text; anchor 0 and an empty text for a message without text.
    static int32_t AnchorOfMessage(int32_t message);
    static std::string TextOfMessage(int32_t message);

    // Creates the window (hidden) and reads the three anchors.
    void Setup();
    // With a window: phase 1 for the message (Show) or phase 2 (Hide).
    void Show(int32_t message);
    void Hide();
    void UpdateOpening();
    void UpdateClosing();

    TextLabelRegistry& GetLabels() { return *labels; }

    std::unique_ptr<LayoutAnimSlot> window;
    std::unique_ptr<TextLabelRegistry> labels;
    float anchors[3][4] = {};
    int32_t patternFrame = 0;
    int32_t message = 0;
};

} // namespace Vantor::Velk::Menu
