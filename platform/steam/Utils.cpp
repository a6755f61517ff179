#include "platform/steam/Utils.h"

#include "platform/steam/Client.h"

#include <algorithm>
#include <cstring>

namespace Platform::Steam {

std::string Utils::GetUiLanguage() const {
    return m_client.Config().uiLanguage;
}

bool Utils::IsSteamInBigPictureMode() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bigPicture;
}

bool Utils::ShowGamepadTextInput(GamepadTextInputMode inputMode, GamepadTextLineMode lineMode,
                                 const char* description, uint32_t maxCharacters, const char* existingText) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bigPicture) {
        return false;
    }
    m_shown.shown = true;
    m_shown.inputMode = inputMode;
    m_shown.lineMode = lineMode;
    m_shown.description = description != nullptr ? description : "";
    m_shown.maxCharacters = maxCharacters;
    m_shown.existingText = existingText != nullptr ? existingText : "";
    m_entered.clear();
    return true;
}

uint32_t Utils::GetEnteredGamepadTextLength() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<uint32_t>(m_entered.size());
}

bool Utils::GetEnteredGamepadText(char* buffer, uint32_t size) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (buffer == nullptr || size == 0) {
        return false;
    }
    const size_t copied = std::min<size_t>(m_entered.size(), size - 1);
    std::memcpy(buffer, m_entered.data(), copied);
    buffer[copied] = '\0';
    return copied == m_entered.size() && !m_entered.empty();
}

void Utils::SetBigPictureMode(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bigPicture = on;
}

Utils::ShownRequest Utils::LastShown() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

void Utils::Dismiss(bool submitted, const std::string& text, int64_t reportedLength) {
    GamepadTextInputDismissed payload;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entered = submitted ? text : std::string();
        m_shown.shown = false;
        payload.submitted = submitted;
        payload.length = reportedLength >= 0 ? static_cast<uint32_t>(reportedLength)
                                             : static_cast<uint32_t>(m_entered.size());
    }
    m_client.QueueCallback(kGamepadTextInputDismissed, payload);
}

} // namespace Platform::Steam
