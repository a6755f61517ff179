#pragma once
// The utilities interface of a client ("SteamUtils009"): the interface language, the Big Picture
// query and the gamepad text input. The text input is modal: Show records the request, and the
// platform later announces the dismissal with callback kGamepadTextInputDismissed (queued through
// the client); the entered text (UTF-8) is then read with GetEnteredGamepadText. The harness face
// switches Big Picture mode and scripts a dismissal.

#include <cstdint>
#include <mutex>
#include <string>

namespace Platform::Steam {

class Client;

constexpr const char* kUtilsInterfaceVersion = "SteamUtils009";
constexpr int32_t kGamepadTextInputDismissed = 714;

// Payload of callback 714.
struct GamepadTextInputDismissed {
    bool submitted = false;
    uint32_t length = 0; // bytes of the entered text
};

enum class GamepadTextInputMode : int32_t { Normal = 0, Password = 1 };
enum class GamepadTextLineMode : int32_t { SingleLine = 0, MultipleLines = 1 };

class Utils {
public:
    explicit Utils(Client& client) : m_client(client) {}

    // The language of the platform client's interface, in its own lower-case English name
    // ("english", "japanese", ...).
    std::string GetUiLanguage() const;

    bool IsSteamInBigPictureMode() const;
    // Opens the gamepad text input (only in Big Picture mode; false otherwise).
    bool ShowGamepadTextInput(GamepadTextInputMode inputMode, GamepadTextLineMode lineMode, const char* description,
                              uint32_t maxCharacters, const char* existingText);
    uint32_t GetEnteredGamepadTextLength() const;
    // Copies the entered text with its terminator into the buffer: false when it does not fit (the
    // buffer then holds as much as fits, terminated) or nothing was entered.
    bool GetEnteredGamepadText(char* buffer, uint32_t size) const;

    // ---- harness face ----
    struct ShownRequest {
        bool shown = false;
        GamepadTextInputMode inputMode = GamepadTextInputMode::Normal;
        GamepadTextLineMode lineMode = GamepadTextLineMode::SingleLine;
        std::string description;
        uint32_t maxCharacters = 0;
        std::string existingText;
    };
    void SetBigPictureMode(bool on);
    ShownRequest LastShown() const;
    // Ends the open text input: stores the text and queues callback 714 with the submitted flag and
    // the reported length (the text's byte length unless one is given).
    void Dismiss(bool submitted, const std::string& text, int64_t reportedLength = -1);

private:
    Client& m_client;
    mutable std::mutex m_mutex;
    bool m_bigPicture = false;
    ShownRequest m_shown;
    std::string m_entered;
};

} // namespace Platform::Steam
