#include "game/battle/BattleGameData.h"

#include "engine/core/Log.h"
#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"

#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

namespace Vantor::Velk {

namespace {

constexpr const char* kBattleDataSection = "BattleData";

std::unique_ptr<BattleGameData>& BattleGameDataInstance() {
    static std::unique_ptr<BattleGameData> instance;
    return instance;
}

// An int32 over the whole text; false for anything else.
bool ParseBattleDataInt(std::string_view text, int32_t* value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The non-empty items of a list separated by commas or spaces, in order.
std::vector<std::string_view> SplitBattleDataList(std::string_view value) {
    std::vector<std::string_view> items;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find_first_of(", ", start);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        if (end > start) {
            items.push_back(value.substr(start, end - start));
        }
        start = end + 1;
    }
    return items;
}

// "SpecialMoveCards.<item>": up to five card ids separated by commas or spaces.
void ReadSpecialMoveCards(const GameDataSection& section, BattleGameData* read) {
    constexpr std::string_view kPrefix = "SpecialMoveCards.";
    for (const GameDataEntry& entry : section.Entries()) {
        int32_t item = 0;
        if (entry.key.compare(0, kPrefix.size(), kPrefix) != 0 ||
            !ParseBattleDataInt(std::string_view(entry.key).substr(kPrefix.size()), &item)) {
            continue;
        }
        std::array<int32_t, 5> cards{};
        size_t count = 0;
        for (std::string_view text : SplitBattleDataList(entry.value)) {
            int32_t card = 0;
            if (count < cards.size() && ParseBattleDataInt(text, &card)) {
                cards[count++] = card;
            }
        }
        read->specialMoveCards[item] = cards;
    }
}

// "ProfileZones.<row>.<round>": up to nine zones (-1..3), one per unit slot.
void ReadProfileZones(const GameDataSection& section, BattleGameData* read) {
    constexpr std::string_view kPrefix = "ProfileZones.";
    for (const GameDataEntry& entry : section.Entries()) {
        if (entry.key.compare(0, kPrefix.size(), kPrefix) != 0) {
            continue;
        }
        const std::string_view rest = std::string_view(entry.key).substr(kPrefix.size());
        const size_t dot = rest.find('.');
        int32_t row = -1;
        int32_t round = 0;
        if (dot == std::string_view::npos || !ParseBattleDataInt(rest.substr(0, dot), &row) ||
            !ParseBattleDataInt(rest.substr(dot + 1), &round) || row < 0 || round < 1) {
            LogPrint("battle", "BattleGameData: key %s refused: not ProfileZones.<row>.<round>", entry.key.c_str());
            continue;
        }
        BattleGameData::ProfileZoneList zones;
        zones.fill(-1);
        const std::vector<std::string_view> items = SplitBattleDataList(entry.value);
        for (size_t slot = 0; slot < items.size(); ++slot) {
            const std::string text(items[slot]);
            int32_t zone = -1;
            if (slot >= zones.size()) {
                LogPrint("battle", "BattleGameData: %s: value %s past slot 8 refused", entry.key.c_str(), text.c_str());
            } else if (!ParseBattleDataInt(text, &zone) || zone < -1 || zone > 3) {
                LogPrint("battle", "BattleGameData: %s: zone %s of slot %zu refused (not -1..3)", entry.key.c_str(),
                         text.c_str(), slot);
            } else {
                zones[slot] = zone;
            }
        }
        read->profileZones[{row, round}] = zones;
    }
}

std::string SectionText(const GameDataFile& data, const char* section, const std::string& key) {
    const std::string* value = data.Find(section, key);
    return value != nullptr ? *value : std::string();
}

// The team combo units' sections.
void ReadComboUnitNames(const GameDataFile& data, ComboUnitNameData* read) {
    if (const GameDataSection* section = data.FindSection("ComboUnitNames")) {
        for (const GameDataEntry& entry : section->Entries()) {
            const size_t dot = entry.key.find('.');
            int32_t series = 0;
            int32_t row = 0;
            if (dot == std::string::npos || !ParseBattleDataInt(std::string_view(entry.key).substr(0, dot), &series) ||
                !ParseBattleDataInt(std::string_view(entry.key).substr(dot + 1), &row)) {
                LogPrint("battle", "BattleGameData: ComboUnitNames key %s refused: not <series>.<row>",
                         entry.key.c_str());
                continue;
            }
            read->unitNames[{series, row}] = entry.value;
        }
    }
    constexpr const char* kMembers = "ComboUnitMembers";
    for (int32_t index = 0;; ++index) {
        const std::string key = "Excluded." + std::to_string(index);
        const std::string* name = data.Find(kMembers, key + ".Name");
        if (name == nullptr) {
            break;
        }
        ComboUnitNameData::Excluded excluded{*name, {}};
        // The views point into this text, so it must outlive the loop.
        const std::string variants = SectionText(data, kMembers, key + ".Variants");
        for (std::string_view text : SplitBattleDataList(variants)) {
            int32_t variant = 0;
            if (ParseBattleDataInt(text, &variant)) {
                excluded.variants.push_back(variant);
            }
        }
        read->excluded.push_back(std::move(excluded));
    }
    read->listedName = SectionText(data, kMembers, "Listed.Name");
    read->listedFormNames[0] = SectionText(data, kMembers, "Listed.FormName.1");
    read->listedFormNames[1] = SectionText(data, kMembers, "Listed.FormName.2");
    for (int32_t index = 0;; ++index) {
        const std::string key = "Transformed." + std::to_string(index);
        const std::string* name = data.Find(kMembers, key + ".Name");
        int32_t variant = 0;
        if (name == nullptr) {
            break;
        }
        if (!ParseBattleDataInt(SectionText(data, kMembers, key + ".Variant"), &variant)) {
            LogPrint("battle", "BattleGameData: %s.Variant refused: not a number", key.c_str());
            continue;
        }
        read->transformed.push_back({*name, variant, SectionText(data, kMembers, key + ".FormName")});
    }
    constexpr const char* kFixed = "ComboUnitFixedNames";
    for (size_t index = 0; index < read->squadNames.size(); ++index) {
        read->squadNames[index] = SectionText(data, kFixed, "SquadBoost." + std::to_string(index));
    }
    read->squadAlternate = SectionText(data, kFixed, "SquadBoost.Alternate");
    for (size_t index = 0; index < read->chosenNames.size(); ++index) {
        read->chosenNames[index] = SectionText(data, kFixed, "ChosenBoost." + std::to_string(index));
    }
    read->chosenAbility = SectionText(data, kFixed, "ChosenBoost.Ability");
    constexpr const char* kMusic = "UnitMusic";
    for (int32_t group = 0; group < ComboUnitNameData::kMusicTextGroups; ++group) {
        const std::string letter(1, static_cast<char>('A' + group));
        for (int32_t index = 0;; ++index) {
            const std::string key = letter + "." + std::to_string(index);
            const std::string* text = data.Find(kMusic, key + ".Text");
            if (text == nullptr) {
                break;
            }
            read->musicGroups[static_cast<size_t>(group)].push_back(
                {*text, SectionText(data, kMusic, key + ".Equals") == "1"});
        }
    }
    read->musicTextJ = SectionText(data, kMusic, "J.Text");
    read->musicTextK = SectionText(data, kMusic, "K.Text");
}

std::string BattleDataText(const GameDataFile& data, const std::string& key) {
    const std::string* value = data.Find(kBattleDataSection, key);
    return value != nullptr ? *value : std::string();
}

BattleGameData ReadBattleGameData() {
    const GameDataFile& data = GameData::Get();
    BattleGameData read;
    const std::string type = BattleDataText(data, "GiantCommonType");
    int32_t number = 0;
    read.giantCommonType = ParseBattleDataInt(type, &number) && number >= 1 && number <= 8 ? number : 0;
    read.wishWyrmMotionFolder = BattleDataText(data, "WishWyrmMotionFolder");
    read.giantSlugCode = BattleDataText(data, "GiantSlugCode");
    read.wishWyrmCode = BattleDataText(data, "WishWyrmCode");
    read.deadZoneName = BattleDataText(data, "DeadZoneName");
    read.heroAvatarMarker = BattleDataText(data, "HeroAvatarMarker");
    for (int32_t index = 0; index < BattleGameData::kAwakeningCount; ++index) {
        read.awakeningNames[static_cast<size_t>(index)] = BattleDataText(data, "Awakening." + std::to_string(index + 1));
    }
    for (int32_t index = 1;; ++index) {
        const std::string* name = data.Find(kBattleDataSection, "AccessoryName." + std::to_string(index));
        if (name == nullptr) {
            break;
        }
        read.accessoryNames.push_back(*name);
    }
    if (const GameDataSection* section = data.FindSection(kBattleDataSection)) {
        ReadSpecialMoveCards(*section, &read);
        ReadProfileZones(*section, &read);
    }
    ReadComboUnitNames(data, &read.comboUnits);
    return read;
}

} // namespace

const BattleGameData& BattleGameData::Get() {
    if (!BattleGameDataInstance()) {
        BattleGameDataInstance() = std::make_unique<BattleGameData>(ReadBattleGameData());
    }
    return *BattleGameDataInstance();
}

void BattleGameData::Reload() {
    BattleGameDataInstance() = std::make_unique<BattleGameData>(ReadBattleGameData());
}

bool BattleGameData::IsTransformationName(const std::string& name) const {
    const size_t count = accessoryNames.size() < kTransformationNameCount ? accessoryNames.size()
                                                                         : kTransformationNameCount;
    for (size_t index = 0; index < count; ++index) {
        if (!accessoryNames[index].empty() && accessoryNames[index] == name) {
            return true;
        }
    }
    return false;
}

int32_t BattleGameData::SpecialKindOfTypeWord(int32_t wordIndex) const {
    if (giantCommonType == 0 || wordIndex < 1 || wordIndex > 8) {
        return 0;
    }
    if (wordIndex == giantCommonType) {
        return 4;
    }
    // The seven other words in order: 5, 6, ... 11.
    return 5 + (wordIndex < giantCommonType ? wordIndex - 1 : wordIndex - 2);
}

std::array<int32_t, 5> BattleGameData::SpecialMoveCardsOf(int32_t itemId) const {
    const auto found = specialMoveCards.find(itemId);
    return found != specialMoveCards.end() ? found->second : std::array<int32_t, 5>{};
}

int32_t BattleGameData::ProfileZoneOf(int32_t profileRow, int32_t round, int32_t slot) const {
    const auto found = profileZones.find({profileRow, round});
    if (found == profileZones.end() || slot < 0 || slot >= kProfileZoneSlots) {
        return -1;
    }
    return found->second[static_cast<size_t>(slot)];
}

} // namespace Vantor::Velk
