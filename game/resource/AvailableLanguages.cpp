#include "game/resource/AvailableLanguages.h"

#include "game/resource/AddOnManager.h"

#include <algorithm>

namespace Vantor::Velk {

std::vector<int32_t> GetAvailableLanguages() {
    std::vector<int32_t> languages = {1, 2, 3, 4, 5, 6, 7, 8};
    if (const auto* manager = dynamic_cast<const SteamAddOnManager*>(AddOnManager::GetInstance())) {
        for (const LanguagePackEntry& pack : manager->LanguagePacks()) {
            if (std::find(languages.begin(), languages.end(), pack.language) == languages.end()) {
                languages.push_back(pack.language);
            }
        }
    }
    return languages;
}

bool IsLanguageAvailable(int32_t language) {
    const std::vector<int32_t> languages = GetAvailableLanguages();
    return std::find(languages.begin(), languages.end(), language) != languages.end();
}

} // namespace Vantor::Velk
