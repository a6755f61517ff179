#include "game/battle/BattleGameData.h"

#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"

#include <charconv>
#include <memory>
#include <string_view>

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

// "SpecialMoveCards.<item>": up to five card ids separated by commas or spaces.
void ReadSpecialMoveCards(const GameDataFile& data, BattleGameData* read) {
    const GameDataSection* section = data.FindSection(kBattleDataSection);
    if (section == nullptr) {
        return;
    }
    constexpr std::string_view kPrefix = "SpecialMoveCards.";
    for (const GameDataEntry& entry : section->Entries()) {
        int32_t item = 0;
        if (entry.key.compare(0, kPrefix.size(), kPrefix) != 0 ||
            !ParseBattleDataInt(std::string_view(entry.key).substr(kPrefix.size()), &item)) {
            continue;
        }
        std::array<int32_t, 5> cards{};
        size_t count = 0;
        size_t start = 0;
        const std::string& value = entry.value;
        while (start <= value.size() && count < cards.size()) {
            size_t end = value.find_first_of(", ", start);
            if (end == std::string::npos) {
                end = value.size();
            }
            int32_t card = 0;
            if (ParseBattleDataInt(std::string_view(value).substr(start, end - start), &card)) {
                cards[count++] = card;
            }
            start = end + 1;
        }
        read->specialMoveCards[item] = cards;
    }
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
    ReadSpecialMoveCards(data, &read);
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

} // namespace Vantor::Velk
