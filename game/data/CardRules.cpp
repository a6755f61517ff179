#include "game/data/CardRules.h"

#include "game/resource/GameData.h"

#include <charconv>
#include <memory>

namespace Vantor::Velk {

namespace {

constexpr const char* kSection = "CardRules";
constexpr const char* kBodyLabels[CardRules::kBodyCount] = {"Ｈ", "Ｅ", "Ｂ"};
constexpr int32_t kBossForms[] = {9, 7, -1, 2};
constexpr int32_t kSpecialTypeClassWords[] = {1, 2, 1, 3}; // words of classes 1..4

std::unique_ptr<CardRules> g_rules;

std::string Text(const GameDataFile& data, const std::string& key) {
    const std::string* value = data.Find(kSection, key);
    return value != nullptr ? *value : std::string();
}

bool Has(const GameDataFile& data, const std::string& key) {
    return data.Find(kSection, key) != nullptr;
}

int32_t Number(const GameDataFile& data, const std::string& key, int32_t fallback) {
    const std::string* value = data.Find(kSection, key);
    if (value == nullptr) {
        return fallback;
    }
    int32_t number = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
    return error == std::errc() && end == value->data() + value->size() ? number : 0;
}

std::string Key(const char* name, int32_t index) {
    return std::string(name) + "." + std::to_string(index);
}

std::unique_ptr<CardRules> Build(const GameDataFile& data) {
    auto rules = std::make_unique<CardRules>();
    for (int32_t i = 0; i < CardRules::kSpecialTypeWordCount; ++i) {
        rules->specialTypeWords[static_cast<size_t>(i)] = Text(data, Key("SpecialTypeWord", i + 1));
    }
    rules->closeCombatWord = Text(data, "CloseCombatWord");
    rules->energyBlastWord = Text(data, "EnergyBlastWord");
    for (int32_t race = 0; race < CardRules::kRaceCount; ++race) {
        const std::string name = Text(data, Key("AvatarRace", race));
        rules->raceNames[static_cast<size_t>(race)] = name;
        if (!name.empty()) {
            for (const char* body : kBodyLabels) {
                rules->raceLabels.push_back(name + body);
            }
        }
        rules->modelRaceLetters[static_cast<size_t>(race)] = Text(data, Key("AvatarModel.Race", race));
    }
    rules->giantBossName = Text(data, "GiantBossName");
    rules->playerAvatarLabel = Text(data, "PlayerAvatarLabel");
    rules->fusedCharacterName = Text(data, "FusedCharacterName");
    rules->fusedHalfName = Text(data, "FusedHalfName");
    rules->defaultMoveCharacter = Text(data, "DefaultMove.Character");
    rules->defaultMoveName = Text(data, "DefaultMove.Name");
    for (int32_t bossClass = 1; bossClass <= 4; ++bossClass) {
        const std::string key = Key("Boss", bossClass);
        if (Has(data, key)) {
            rules->bosses.push_back(CardBossEntry{bossClass, Text(data, key), kBossForms[bossClass - 1]});
        }
    }
    for (int32_t typeClass = 1; typeClass <= 4; ++typeClass) {
        for (int32_t n = 1; n <= kSpecialTypeClassWords[typeClass - 1]; ++n) {
            const std::string key = Key("SpecialTypeClass", typeClass) + "." + std::to_string(n);
            if (Has(data, key)) {
                rules->specialTypes.push_back(CardSpecialTypeEntry{typeClass, Text(data, key)});
            }
        }
    }
    for (int32_t n = 1; Has(data, Key("PlateStyle", n)); ++n) {
        const std::string key = Key("PlateStyle", n);
        rules->plateStyles.push_back(
            CardPlateStyleEntry{Text(data, key), Number(data, key + ".Form", 0), Number(data, key + ".Style", 0)});
    }
    for (int32_t n = 1; Has(data, Key("Fusion", n) + ".Ability"); ++n) {
        const std::string key = Key("Fusion", n);
        rules->fusionRules.push_back(CardFusionRule{Text(data, key + ".Ability"), Text(data, key + ".First"),
                                                    Number(data, key + ".FirstForm", 0), Text(data, key + ".Second"),
                                                    Number(data, key + ".SecondForm", -1)});
    }
    rules->aliasFirst = Text(data, "Alias.First");
    rules->aliasSecond = Text(data, "Alias.Second");
    rules->modelPrefix = Text(data, "AvatarModel.Prefix");
    rules->modelFixed = Text(data, "AvatarModel.Fixed");
    rules->modelBodyLetters = {Text(data, "AvatarModel.Hero"), Text(data, "AvatarModel.Elite"),
                               Text(data, "AvatarModel.Berserker")};
    return rules;
}

} // namespace

const CardRules& CardRules::Get() {
    if (g_rules == nullptr) {
        Reload();
    }
    return *g_rules;
}

void CardRules::Reload() {
    g_rules = Build(GameData::Get());
}

std::string CardRules::MakeAvatarModelCode(int32_t race, AvatarBody body, int32_t variant) const {
    const auto bodyIndex = static_cast<size_t>(body);
    if (race < 0 || race >= kRaceCount || bodyIndex >= modelBodyLetters.size() || variant < 0 || variant > 99) {
        return std::string();
    }
    const char digits[3] = {static_cast<char>('0' + variant / 10), static_cast<char>('0' + variant % 10), '\0'};
    return modelPrefix + modelRaceLetters[static_cast<size_t>(race)] + modelBodyLetters[bodyIndex] + modelFixed +
           digits;
}

} // namespace Vantor::Velk
