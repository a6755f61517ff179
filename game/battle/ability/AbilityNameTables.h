#pragma once
// The name lists of the ability series, read from section "AbilityNames" of the game-data file
// (GameData, format in game/resource/GameDataFile.h). The factory of a series compares an ability's
// name with its list in order; an entry is a name's 1-based position in its list.
//
// Section "AbilityNames":
//   <series>.<entry>      the name of entry 1, 2, ... of series 1-18, 20 (the accessory abilities)
//                         or 101-105; each list is read until the first missing entry number. Lists
//                         may hold equal names: the first one is found.
//   <series>.<entry>.Recipe
//                         the recipe of the series that the entry's name creates (AbilityRecipes): the
//                         class name, with "#n" where the series lists several recipes of the class
//                         (n in the series' order). An entry without the key creates nothing unless
//                         a catalogue registered a builder for it; a key naming no recipe of its
//                         series is refused (logged) when the names load. Two names of one recipe
//                         carry the same key.
//   SupportEffect         the ability the summoned support app gets in slot 0
//   Bonus.HitPoints       base names of the system bonus records; the bonus builder appends the
//   Bonus.Energy          count or level in full-width digits (or "ＭＡＸ") where the bonus has
//   Bonus.Miracle         one: hit points 1-10, energy 1-5, miracle 1-4, blessing 1-7 or MAX,
//   Bonus.Blessing        Quellan level none, 1, 2 or MAX; the avatar-level name (also the item
//   Bonus.AvatarLevel     bonus's record) and the Quellan explosion name are used as they are
//   Bonus.QuellanLevel
//   Bonus.QuellanExplosion
//   Field.Escape          the four abilities the ability-field scene treats apart: the escape
//   Field.IceCurse        ability (no position restore after its cinematic), the ice-curse ability
//   Field.VictoryGoddess  (its own code ends the scene), the victory-goddess ability (a hero-lab
//   Field.SpecialOrbBurst clear check) and the special orb burst (ReachedSpecialOrbBurst)
//
// Section "AbilityFixedNames": the fixed texts the ability classes compare or play, keyed by class
// (or recipe) and role; a missing key reads as "":
//   CardAbilityTransform.SecondLevel   the second- and third-level transformation names: an avatar
//   CardAbilityTransform.ThirdLevel    card's power-guard transformation of that name goes 1 or 2
//                                      forms further
//   CardAbilityGiantForm.ModelCode     the default giant model code
//   CardAbilityCardChange.EntryDemo    the card-change package's default entry demo
//   AbilitySquadBond.1 ... .5          the squad members
//   AbilityTributeToLeader.Leader      the leader
//   AbilityKindHeart.1 ... .4          the friends who get 10 more stamina
//   AbilityPartnerRush.Partner         the partner
//   AbilityRivalResolve.Rival          the rival and its variant
//   AbilityRivalResolve.RivalVariant
//   AbilityChildhoodBond.Friend        the friend on the other side
//   AbilityHenchmanGuard.Leader        the leader on the own side
//   AbilityGutsLate.Hero               the hero on the own side
//   <series>.<recipe>.Partner          per recipe: a hero pair's partner (2.AbilityHeroPair.Partner,
//                                      4.AbilityHeroPair#1.Partner, 4.AbilityHeroPair#2.Partner)
//   <series>.<recipe>.Effect           per recipe: a summon's demo name (4.CardAbilityCardChange#1 to #3)
//
// Built on first use from GameData::Get(); Reload rebuilds after the game data changed (tests, tools).
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor::Velk {

struct AbilityNameTables {
    static const AbilityNameTables& Get();
    static void Reload();

    // True for the series that have a factory: 1-18, 20 and 101-105.
    static bool HasFactory(int32_t series);
    // The 1-based entry of the first name of the series' list equal to the name byte for byte; 0 when
    // none (or for a series without a list).
    int32_t FindEntry(int32_t series, const std::string& name) const;
    // The series' list (empty for a series without one).
    const std::vector<std::string>& GetList(int32_t series) const;
    // The recipe key of a 1-based entry ("" when none or refused).
    const std::string& GetRecipeKey(int32_t series, int32_t entry) const;
    // A text of section "AbilityFixedNames" ("" when missing).
    const std::string& GetFixedName(const std::string& key) const;

    std::map<int32_t, std::vector<std::string>> lists;
    // Per series, the recipe key of each entry of its list.
    std::map<int32_t, std::vector<std::string>> recipeKeys;
    std::string supportEffectName;
    std::string hitPointBonusName;
    std::string energyBonusName;
    std::string miracleBonusName;
    std::string blessingName;
    std::string avatarLevelName;
    std::string quellanLevelName;
    std::string quellanExplosionName;
    std::string escapeName;
    std::string iceCurseName;
    std::string victoryGoddessName;
    std::string specialOrbBurstName;
    std::map<std::string, std::string> fixedNames;
};

} // namespace Vantor::Velk
