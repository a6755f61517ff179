#include "game/data/SaveCommonData.h"

#include "game/resource/AvailableLanguages.h"
#include "game/resource/MessageTable.h"

#include "platform/steam/Steam.h"

#include <cstring>
#include <string>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr int32_t kCommonResetStage = 1;

std::string PlatformUiLanguage() {
    std::string uiLanguage;
    if (Platform::Steam::Utils* utils = Platform::Steam::GetUtils()) {
        uiLanguage = utils->GetUiLanguage();
    }
    return uiLanguage;
}

// The language itself when available, else the first available one (1 when none is).
int32_t AvailableLanguageFor(int32_t language, int32_t* requested) {
    if (IsLanguageAvailable(language)) {
        return language;
    }
    if (requested != nullptr) {
        *requested = language;
    }
    const std::vector<int32_t> available = GetAvailableLanguages();
    return available.empty() ? 1 : available.front();
}

void ResetCommonSettings(SaveCommonData::Image& image) {
    image.bgmVolume = SaveCommonData::kDefaultBgmVolume;
    image.seVolume = SaveCommonData::kDefaultSeVolume;
    image.vibrationLevel = SaveCommonData::kDefaultVibrationLevel;
    image.unused1 = 0;
}

} // namespace

SaveCommonData::SaveCommonData() {
    InitLanguage();
}

void SaveCommonData::Serialize(uint8_t* destination) {
    std::memcpy(destination, &m_image, kImageSize);
}

void SaveCommonData::Deserialize(const uint8_t* bytes, uint32_t length) {
    std::memcpy(&m_image, bytes, length < kImageSize ? length : kImageSize);
    ValidateLanguage();
}

void SaveCommonData::InitLanguage() {
    InitLanguage(PlatformUiLanguage());
}

void SaveCommonData::ValidateLanguage() {
    m_image.language = AvailableLanguageFor(m_image.language, &requestedLanguage);
}

void SaveCommonData::ResetImageSettings(Image& image) {
    const auto language = static_cast<int32_t>(LanguageFromUiName(PlatformUiLanguage()));
    image.language = AvailableLanguageFor(language, nullptr);
    ResetCommonSettings(image);
}

void SaveCommonData::InitLanguage(std::string_view uiLanguageName) {
    requestedLanguage = -1;
    m_image.stage = kCommonResetStage;
    for (uint64_t& word : m_image.heroTownWords) {
        word = 0;
    }
    m_image.language = static_cast<int32_t>(LanguageFromUiName(uiLanguageName));
    ValidateLanguage();
    ResetCommonSettings(m_image);
}

uint8_t SaveCommonData::GetVibrationLevel() const {
    return m_image.vibrationLevel > kMaxVibrationLevel ? kMaxVibrationLevel : m_image.vibrationLevel;
}

} // namespace Vantor::Velk
