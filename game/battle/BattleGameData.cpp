#include "game/battle/BattleGameData.h"

#include "game/resource/GameData.h"
#include "game/resource/GameDataFile.h"

#include <charconv>
#include <memory>

namespace Vantor::Velk {

namespace {

constexpr const char* kBattleDataSection = "BattleData";

std::unique_ptr<BattleGameData>& BattleGameDataInstance() {
    static std::unique_ptr<BattleGameData> instance;
    return instance;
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
    const auto [end, error] = std::from_chars(type.data(), type.data() + type.size(), number);
    read.giantCommonType = error == std::errc() && end == type.data() + type.size() && number >= 1 && number <= 8
                               ? number
                               : 0;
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

} // namespace Vantor::Velk
