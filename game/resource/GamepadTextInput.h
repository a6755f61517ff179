#pragma once
// Text entry: TextInputField, an on-screen single-box field fed by the window's keyboard messages
// with a blinking caret; and GamepadTextInput, the one text-entry service the screens call: the
// platform's gamepad text input in Big Picture mode, otherwise its own message window with a field
// inside. The entered text comes back cleaned so that it cannot carry text markup. Main thread only.
//
// Use: Show(initial, description, max length); draw GetWindow() and, when present, GetField();
// wait for state 4; read result (1 submitted, 2 cancelled) and GetText.

#include "game/data/GameDataManager.h"
#include "game/resource/MessageWindow.h"
#include "game/resource/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Vantor::Kestra {
class EmDrawContext;
} // namespace Vantor::Kestra

namespace Vantor::Velk {

class TextInputField {
public:
    static constexpr uint32_t kKeyDown = 0x100;
    static constexpr uint32_t kKeyUp = 0x101;
    static constexpr uint32_t kCharacter = 0x102;

    // Registers the field with the window-message listeners for its whole life.
    TextInputField();
    ~TextInputField();
    TextInputField(const TextInputField&) = delete;
    TextInputField& operator=(const TextInputField&) = delete;

    // Key-down and character handling (Home, End, Left, Right, Delete; backspace, Enter, Escape,
    // insertion within the max length).
    void OnWindowMessage(uint32_t message, uint64_t wParam);
    // Text := text, caret at its end, refreshed.
    void SetText(const std::u16string& newText);
    // Normalises the text through UTF-8 and lays it out.
    void Refresh();
    // Computes the box from the position, width, one line's height and the style's alignment.
    void Layout();
    // Box with a white border, text and blinking caret; nothing for text style -1.
    void Draw(Kestra::EmDrawContext& context);

    std::u16string text;
    int32_t textStyle = -1;
    int32_t caret = 0;
    int32_t maxLength = -1; // -1: no limit
    float width = 426.67f;
    bool caretShown = true;
    int32_t blinkCounter = 0;
    float x = 0.0f;
    float y = 0.0f;
    TextLayout layout;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t boxColour = 0xFF000000u;
    bool submitted = false;
    bool cancelled = false;

private:
    static void OnListenerMessage(uint32_t message, uint64_t wParam, int64_t lParam, void* context);
    void Touch();
};

class GamepadTextInput : public GameDataManagerMember {
public:
    enum State : int32_t { kIdle = 0, kWaitingForPlatform = 1, kShowing = 2, kOwnWindow = 3, kDone = 4 };
    enum Result : int32_t { kNone = 0, kSubmitted = 1, kCancelled = 2 };
    // The largest dismissal text read from the platform, in bytes.
    static constexpr uint32_t kMaxPlatformTextBytes = 64 * 1024;

    // Registers the dismissal callback and loads its window's frames at once.
    GamepadTextInput();
    ~GamepadTextInput() override;
    GamepadTextInput(const GamepadTextInput&) = delete;
    GamepadTextInput& operator=(const GamepadTextInput&) = delete;

    static GamepadTextInput* GetInstance();

    void Show(const std::string& initialText, const std::string& description, int32_t maxLength);
    // Per step (own window only): makes the field, passes Enter and Escape to the window, ends the
    // entry when the window has closed.
    void UpdateEntry();
    void OnDismissed(bool submitted, uint32_t length);
    // The result text, cleaned once per Show.
    std::string GetText();
    std::u16string GetTextWide();

    MessageWindow& GetWindow() { return m_window; }
    TextInputField* GetField() const { return m_field.get(); }

    // GameDataManagerMember: the window, then the entry.
    void Update() override;

    int32_t state = kIdle;
    int32_t result = kNone;

private:
    class DismissCallback;
    void Clean();

    std::u16string m_resultText;
    std::u16string m_initialText;
    std::u16string m_description;
    int32_t m_maxLength = -1;
    bool m_cleaned = false;
    std::unique_ptr<DismissCallback> m_dismissed;
    std::unique_ptr<TextInputField> m_field;
    MessageWindow m_window;
};

} // namespace Vantor::Velk
