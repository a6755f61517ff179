#include "game/menu/character/MenuCharaSpritePath.h"

#include "engine/core/Log.h"
#include "game/data/CardDatabase.h"
#include "game/menu/cardedit/FindCharaCodeByName.h"
#include "game/resource/MessageTable.h"

#include <cstdio>

namespace Vantor::Velk::Menu {

namespace {

constexpr const char* kSpritePathLog = "Resource";
constexpr const char* kFolder = "resource/Menu/character/sprite/bc";

bool IsPlainCode(const std::string& text) {
    for (const char c : text) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9')) {
            return false;
        }
    }
    return true;
}

std::string BuildPath(const std::string& code, const std::string& stem) {
    if (!IsPlainCode(code) || !IsPlainCode(stem)) {
        LogPrint(kSpritePathLog, "character sprite path: the code or variant holds characters other than letters and "
                              "digits; no path");
        return std::string();
    }
    std::string folder = code;
    for (char& c : folder) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return std::string(kFolder) + folder + "/MN" + code + "_" + stem +
           LanguageSuffix(MessageTable::GetInstance().language) + ".emb";
}

} // namespace

std::string MenuCharaSpritePath(const std::string& code, const std::string& variantCode) {
    if (variantCode.empty()) {
        LogPrint(kSpritePathLog, "character sprite path: empty variant code; no path");
        return std::string();
    }
    return BuildPath(code, variantCode.substr(0, variantCode.size() - 1));
}

std::string MenuCharaSpritePathByCard(int32_t cardIndex) {
    const CardDatabase* database = CardDatabase::GetInstance();
    if (database == nullptr) {
        return MenuCharaSpritePath(std::string(), std::string());
    }
    return MenuCharaSpritePath(database->GetCharacterCode(cardIndex), database->GetVariantCode(cardIndex));
}

std::string MenuCharaSpritePathByName(const std::string& displayName, int32_t variant) {
    if (variant >= 16) {
        LogPrint(kSpritePathLog, "character sprite path: variant number %d does not fit one digit; no path", variant);
        return std::string();
    }
    char stem[4];
    std::snprintf(stem, sizeof stem, "B%X", static_cast<unsigned>(variant < 0 ? 0 : variant));
    return BuildPath(FindCharaCodeByName(displayName), stem);
}

} // namespace Vantor::Velk::Menu
