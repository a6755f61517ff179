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
//   HeroAvatarMarker          the display name that stands for the player's hero avatar in mission
//                             texts
//   Awakening.1 .. .5         the five super-awakening ability names
//   AccessoryName.1 ..        the accessory name list, read until the first missing number; its first
//                             68 names are the transformation ability names
//   SpecialMoveCards.<item>   the card list of the special-move accessory with that item id (the
//                             accessory unit table has no column for it): up to five card ids separated
//                             by commas or spaces, in order; values that are not numbers are skipped,
//                             and the list ends at five
//   ProfileZones.<row>.<round>
//                             the zones a computer-opponent profile (card database table 5, by row
//                             from 0) lists for its units in that round (from 1): up to nine values
//                             separated by commas or spaces, one per unit slot 0..8 in order. Each
//                             value is 0..3, or -1 for "no zone" (the unit's stamina decides); a
//                             missing slot or key lists no zone either. A value that is not a
//                             number or lies outside -1..3, values past the ninth and keys whose row
//                             or round is not a number are refused and logged (channel "battle");
//                             a refused value leaves its slot without a zone
//
// The team combo units' names (all names are names of the card data, compared byte for byte):
// Section "ComboUnitNames":
//   <series>.<row>            the unit table name of the ordinary unit of that series (1..18, 101..105)
//                             and row (from 1)
// Section "ComboUnitMembers":
//   Excluded.<i>.Name, Excluded.<i>.Variants
//                             i = 0..7: a character refused as a member of any form below 0 in the
//                             listed variants (separated by commas or spaces)
//   Listed.Name               the character admitted for form -1 only in variants 0 and 1, and for
//                             forms below -1 only in variants 2 and 3
//   Listed.FormName.1, Listed.FormName.2
//                             the listed character's form names for those two cases
//   Transformed.<i>.Name, Transformed.<i>.Variant, Transformed.<i>.FormName
//                             i = 0..4: the transformed-form name of a (character, variant) counting
//                             for a member of any form
// Section "ComboUnitFixedNames":
//   SquadBoost.<i>            i = 0..4: the character names the squad unit links, in order
//   SquadBoost.Alternate      a second name that also matches name 0
//   ChosenBoost.<i>           i = 0..2: the character names the chosen unit links
//   ChosenBoost.Ability       the ability name whose holders the chosen unit also boosts
// Section "UnitMusic" (the unit music groups, tested in order A .. L):
//   <G>.<i>.Text, <G>.<i>.Equals
//                             G = A..I, i from 0 until the first missing text: a unit name matches
//                             the group when it contains the text (equals it with Equals = 1)
//   J.Text, K.Text            the two texts groups J, K and L test
//
// Built on first use from GameData::Get(); Reload rebuilds after the game data changed (tests, tools).
// Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vantor::Velk {

// The names the team combo units read (sections "ComboUnitNames" .. "UnitMusic" above).
struct ComboUnitNameData {
    static constexpr int32_t kMusicTextGroups = 9; // A..I
    struct Excluded {
        std::string name;
        std::vector<int32_t> variants;
    };
    struct Transformed {
        std::string name;
        int32_t variant = 0;
        std::string formName;
    };
    struct MusicText {
        std::string text;
        bool equals = false;
    };
    // (series, row) -> unit name.
    std::map<std::pair<int32_t, int32_t>, std::string> unitNames;
    std::vector<Excluded> excluded;
    std::string listedName;
    std::array<std::string, 2> listedFormNames;
    std::vector<Transformed> transformed;
    std::array<std::string, 5> squadNames;
    std::string squadAlternate;
    std::array<std::string, 3> chosenNames;
    std::string chosenAbility;
    std::array<std::vector<MusicText>, kMusicTextGroups> musicGroups;
    std::string musicTextJ;
    std::string musicTextK;
};

struct BattleGameData {
    static constexpr int32_t kAwakeningCount = 5;
    static constexpr size_t kTransformationNameCount = 68;
    static constexpr int32_t kProfileZoneSlots = 9;
    using ProfileZoneList = std::array<int32_t, kProfileZoneSlots>;

    static const BattleGameData& Get();
    static void Reload();

    int32_t giantCommonType = 0; // 1..8, 0 none
    std::string wishWyrmMotionFolder;
    std::string giantSlugCode;
    std::string wishWyrmCode;
    std::string deadZoneName;
    std::string heroAvatarMarker;
    std::array<std::string, kAwakeningCount> awakeningNames;
    std::vector<std::string> accessoryNames;
    // Special-move accessory item id -> its five card fields in order (missing ones 0).
    std::map<int32_t, std::array<int32_t, 5>> specialMoveCards;
    // (profile row, round) -> the zone of each unit slot (-1 none).
    std::map<std::pair<int32_t, int32_t>, ProfileZoneList> profileZones;
    ComboUnitNameData comboUnits;

    // True when the name is one of the first 68 accessory names.
    bool IsTransformationName(const std::string& name) const;
    // The special kind (4 giant common, 5-11 the other special types in order) of a special battle-type
    // word index 1..8; 0 for an index outside or without a giant-common type.
    int32_t SpecialKindOfTypeWord(int32_t wordIndex) const;
    // The five card fields of a special-move accessory item (all 0 when the data has none).
    std::array<int32_t, 5> SpecialMoveCardsOf(int32_t itemId) const;
    // The zone (0..3) a computer-opponent profile row lists for a unit slot in a round; -1 when it
    // lists none.
    int32_t ProfileZoneOf(int32_t profileRow, int32_t round, int32_t slot) const;
};

} // namespace Vantor::Velk
