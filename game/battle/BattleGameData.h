#pragma once
// The battle's texts and codes that belong to the game data, read from section "BattleData" of the
// game-data file (GameData, format in game/resource/GameDataFile.h). Every key is optional; a missing
// text matches nothing.
//
// Section "BattleData":
//   GiantCommonType           which of the card rules' eight special battle-type words
//                             (CardRules SpecialTypeWord.1 .. .8) is the giant-common type: its
//                             characters take special kind 4 and the "big/" motions; the other seven
//                             words, in their order, give special kinds 5 to 11 (0 or a value outside
//                             1..8: no giant-common type)
//   WishWyrmMotionFolder      the motion folder (under resource/form/scene/motion/, without the
//                             slash) of the wish-wyrm character (special kind 13)
//   GiantSlugCode             character code of the giant slug
//   WishWyrmCode              character code of the wish wyrm
//   DeadZoneName              the one special extra-ability name of the accessory table (the dead zone)
//   Awakening.1 .. .5         the five super-awakening ability names
//   AccessoryName.1 ..        the accessory name list, read until the first missing number; its first
//                             68 names are the transformation ability names
//   SpecialMoveCards.<item>   the card list of the special-move accessory with that item id (the
//                             accessory unit table has no column for it): up to five card ids separated
//                             by commas or spaces, in order; values that are not numbers are skipped,
//                             and the list ends at five
//
// Built on first use from GameData::Get(); Reload rebuilds after the game data changed (tests, tools).
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct BattleGameData {
    static constexpr int32_t kAwakeningCount = 5;
    static constexpr size_t kTransformationNameCount = 68;

    static const BattleGameData& Get();
    static void Reload();

    int32_t giantCommonType = 0; // 1..8, 0 none
    std::string wishWyrmMotionFolder;
    std::string giantSlugCode;
    std::string wishWyrmCode;
    std::string deadZoneName;
    std::array<std::string, kAwakeningCount> awakeningNames;
    std::vector<std::string> accessoryNames;
    // Special-move accessory item id -> its five card fields in order (missing ones 0).
    std::map<int32_t, std::array<int32_t, 5>> specialMoveCards;

    // True when the name is one of the first 68 accessory names.
    bool IsTransformationName(const std::string& name) const;
    // The special kind (4 giant common, 5-11 the other special types in order) of a special battle-type
    // word index 1..8; 0 for an index outside or without a giant-common type.
    int32_t SpecialKindOfTypeWord(int32_t wordIndex) const;
    // The five card fields of a special-move accessory item (all 0 when the data has none).
    std::array<int32_t, 5> SpecialMoveCardsOf(int32_t itemId) const;
};

} // namespace Vantor::Velk
