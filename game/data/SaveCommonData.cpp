#include "game/data/SaveCommonData.h"

#include "game/resource/MessageTable.h"

#include "platform/steam/Steam.h"

#include <string>

namespace Vantor::Velk {

namespace {

SaveCommonData* g_saveCommonData = nullptr;

constexpr int32_t kResetStage = 1;

} // namespace

SaveCommonData::SaveCommonData() {
    g_saveCommonData = this;
    InitLanguage();
}

SaveCommonData::~SaveCommonData() {
    if (g_saveCommonData == this) {
        g_saveCommonData = nullptr;
    }
}

SaveCommonData* SaveCommonData::GetInstance() {
    return g_saveCommonData;
}

void SaveCommonData::InitLanguage() {
    std::string uiLanguage;
    if (Platform::Steam::Utils* utils = Platform::Steam::GetUtils()) {
        uiLanguage = utils->GetUiLanguage();
    }
    InitLanguage(uiLanguage);
}

void SaveCommonData::InitLanguage(std::string_view uiLanguageName) {
    requestedLanguage = -1;
    m_image.stage = kResetStage;
    for (uint64_t& word : m_image.heroTownWords) {
        word = 0;
    }
    m_image.language = static_cast<int32_t>(LanguageFromUiName(uiLanguageName));
    m_image.bgmVolume = kDefaultBgmVolume;
    m_image.seVolume = kDefaultSeVolume;
    m_image.vibrationLevel = kDefaultVibrationLevel;
    m_image.unused1 = 0;
}

uint8_t SaveCommonData::GetVibrationLevel() const {
    return m_image.vibrationLevel > kMaxVibrationLevel ? kMaxVibrationLevel : m_image.vibrationLevel;
}

} // namespace Vantor::Velk
