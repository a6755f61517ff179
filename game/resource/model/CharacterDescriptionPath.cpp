#include "game/resource/model/CharacterDescriptionPath.h"

#include "game/resource/GameData.h"

#include <cstdio>

namespace Vantor::Velk {

namespace {

constexpr const char* kCharacterBaseFolder = "resource/form/character/";
constexpr const char* kCharacterExtension = ".xml";
constexpr const char* kCharacterCSuffix = "_C";
constexpr const char* kCharacterTSuffix = "_T";
constexpr const char* kModelCodesSection = "ModelCodes";

} // namespace

std::string ModelCodeCase(std::string text, bool upper) {
    const char from = upper ? 'a' : 'A';
    const char to = upper ? 'A' : 'a';
    for (char& c : text) {
        if (c >= from && c <= from + 25) {
            c = static_cast<char>(c - from + to);
        }
    }
    return text;
}

std::string CharacterVariantSuffix(int32_t number, int32_t kind) {
    if (static_cast<uint32_t>(number) >= 256u) {
        return std::string();
    }
    char digits[4];
    std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned>(number));
    return std::string(kind == 1 ? kCharacterTSuffix : kCharacterCSuffix) + digits;
}

std::string CharacterDescriptionPath(const std::string& code, int32_t variant, int32_t type) {
    return kCharacterBaseFolder + code + "/" + code + CharacterVariantSuffix(variant, 0) +
           CharacterVariantSuffix(type, 1) + kCharacterExtension;
}

const std::array<std::string, 10>& HeroSwitchCodes() {
    static const std::array<std::string, 10> codes = [] {
        std::array<std::string, 10> read;
        const GameDataFile& data = GameData::Get();
        for (size_t index = 0; index < read.size(); ++index) {
            const std::string* code = data.Find(kModelCodesSection, "HeroSwitchCode." + std::to_string(index + 1));
            read[index] = code != nullptr ? *code : std::string();
        }
        return read;
    }();
    return codes;
}

const std::array<SpriteCodePair, 7>& SpriteCodePairs() {
    static const std::array<SpriteCodePair, 7> pairs = [] {
        const std::array<std::string, 10>& codes = HeroSwitchCodes();
        const struct {
            const char* model;
            size_t code; // 1-based
        } order[7] = {{"mgh", 2}, {"mfh", 4}, {"mnb", 3}, {"mmh", 7}, {"mkh", 6}, {"mdh", 8}, {"mjh", 5}};
        std::array<SpriteCodePair, 7> built;
        for (size_t index = 0; index < built.size(); ++index) {
            built[index] = {order[index].model, ModelCodeCase(codes[order[index].code - 1], false)};
        }
        return built;
    }();
    return pairs;
}

} // namespace Vantor::Velk
