#pragma once
// Timing codes and the collection of firing abilities. The battle flow raises a timing code at a
// fixed point of the battle; these operations find the abilities of both teams that fire at it, in a
// fixed team, unit and slot order (the order of the battle random draws depends on it). Lists hold
// ability pointers only and own nothing; every collector empties the list it is given. Main thread
// only.

#include <cstdint>
#include <vector>

namespace Vantor::Velk {

class CardAbility;
class CardAbilityCardChange;
struct BattleUnit;

namespace Timing {
constexpr int32_t kStartSecond = 0;
constexpr int32_t kStartThird = 1;
constexpr int32_t kBattleBegin = 2;
constexpr int32_t kStartBonuses = 3;
constexpr int32_t kAfterAppMain = 4;
constexpr int32_t kAfterAppMainLate = 5;
constexpr int32_t kGiantForm = 6;
constexpr int32_t kFusion = 7;
constexpr int32_t kZAction = 8;
constexpr int32_t kPreStrategyCount = 9;
constexpr int32_t kPreStrategy = 10;
constexpr int32_t kStrategyEnd = 11;
constexpr int32_t kCapsule = 12;
constexpr int32_t kAfterCapsule = 13;
constexpr int32_t kAfterCapsuleLate = 14;
constexpr int32_t kTransformation = 15;
constexpr int32_t kLockOn = 16;
constexpr int32_t kAttackOrderFirst = 17;
constexpr int32_t kAttackOrderSecond = 18;
constexpr int32_t kSummon = 19;
constexpr int32_t kChangeRush = 20;
constexpr int32_t kGodZephrin = 21;
constexpr int32_t kAttackOrderThird = 22;
constexpr int32_t kHalfHealth = 23;
constexpr int32_t kExtraOrder = 24;
constexpr int32_t kAttackPoint = 25;
constexpr int32_t kAfterAttackPoint = 26;
constexpr int32_t kDemoRequest = 27;
constexpr int32_t kBurst = 28;
constexpr int32_t kStartCountdown = 29;
constexpr int32_t kAfterAttackDemo = 30;
constexpr int32_t kDarkWyrm = 31;
constexpr int32_t kMindBreak = 32;
constexpr int32_t kDraw = 33;
constexpr int32_t kVarrow = 34;
constexpr int32_t kDouble = 35;
constexpr int32_t kTriple = 36;
constexpr int32_t kSparking = 37;
constexpr int32_t kSuperEnergy = 38;
constexpr int32_t kSuperSlash = 39;
constexpr int32_t kSuperStarBreak = 40;
constexpr int32_t kOlvane = 41;
constexpr int32_t kUltimateLumicore = 42;
constexpr int32_t kGodMeteor = 43;
constexpr int32_t kZephrin = 44;
constexpr int32_t kEndRound = 45;
constexpr int32_t kSuperUnitArts = 46;
} // namespace Timing

// The battle tutorial's two suppressions: every ability, or only activation kinds 4 to 27.
struct AbilitySuppression {
    bool all = false;
    bool kinds4To27 = false;
};
AbilitySuppression& GetAbilitySuppression();

namespace AbilityTiming {

// Steps 1 and 2 of the firing filter: kind 18 untested, any other kind CanActivate(0, teamCheck) and
// CheckCondition both 6; kinds 4-27 refused while the tutorial suppresses them.
bool PassesActivation(CardAbility& ability, int32_t teamCheck);
// The whole firing filter: PassesActivation, then IsTiming(code) non-zero (OnTiming on an answer of 1).
bool PassesFilter(CardAbility& ability, int32_t code, int32_t teamCheck);
// The team scan order of a code (without the end-of-round rule): first and second team.
void GetTeamOrder(int32_t code, int32_t* first, int32_t* second);
// The next firing ability after (resume unit, resume index): null for the first from the start.
// Only IsTiming answers of 1 fire; each gets OnTiming. Code 19 gives OnTiming to every firing
// ability and answers null.
CardAbility* NextFiringAbility(int32_t code, BattleUnit* resumeUnit, int32_t resumeIndex);
// Every firing ability in team order; answers the count.
int32_t CollectFiringAbilities(std::vector<CardAbility*>* list, int32_t code);
// The system bonus abilities of the battle start (code 3), appended to the list and owned by the
// battle state's bonus object list.
void CreateSystemBonuses(std::vector<CardAbility*>* list);
// The Quellan-ball special abilities of code 14 (levels) or 17 (explosion): the list is emptied and
// filled, the abilities owned by the battle state's row lists; answers the count.
int32_t CollectSpecialAbilities(std::vector<CardAbility*>* list, int32_t code);
// True under the Quellan-ball rule while a ball holder's team at level 3 has its explosion unused.
bool IsQuellanExplosionReady();
// Aimed abilities (kinds 4 and 14) in the attack zone still without a target, team 0 then team 1.
int32_t CollectPendingAims(std::vector<CardAbility*>* list);
// Team 0's kind-15 abilities whose CanActivate(1, 1) answers 2 or 6 (nothing in battle type 3).
int32_t CollectKind15Abilities(std::vector<CardAbility*>* list);
// True when an ability of the team fires at code 23 (OnTiming given on an answer of 1).
bool HasHalfHealthAbility(int32_t team);
// The first ability firing at code 46, leading team first, team check 0; it gets OnTiming only.
CardAbility* FindSuperUnitArtsAbility();
// The transformations (ability group 5) firing at code 15: team 0 then team 1, each in six passes by
// demo variant (9; 3 and 4; 6; 7 and 8; 5; every other), by slot within a pass. Answers the count.
int32_t CollectTransformations(std::vector<CardAbility*>* list);
// The card change the strategy scene offers: team 0's kind-8 abilities whose CanActivate(1, 1)
// answers 2 or 6; a later one wins when only it meets its mode condition, or else by a strictly
// greater mode. Null when there is none.
CardAbilityCardChange* FindBestCardChange();

} // namespace AbilityTiming

} // namespace Vantor::Velk
