#pragma once
// The player's hero avatar: its card id at each growth stage, the names of its techniques by level
// value, the class-up technique levels and the current avatar's look index; beside them the
// player's age from a birth date and the version number text.
//
// The technique display texts come from the game data (GameData.h), section "HeroAvatar":
//   RaceTechnique.<race>.<type>.<level>  race 0-7, technique type 0-2, level 1-5 (5 = maximum)
//   UltimateTechnique.<race>.<level>     race 0-7, level 1-5
//   ClassUpTechnique.<level>.Name        level 1-5: the plain name
//   ClassUpTechnique.<level>.Ruby        level 1-5: the name with its reading in ruby markup
//   ClassUpTechnique.5.LevelValue        the level value of the maximum level (decimal)
// A text missing from the game data counts as no name.
//
// The functions read the process-wide game data and avatar data: main thread, or any thread once
// those are settled.

#include <cstdint>
#include <string>

namespace Vantor::Velk {

constexpr int32_t kAvatarRaceCount = 8;
constexpr int32_t kAvatarFormCount = 3;
constexpr int32_t kAvatarStageCount = 5;
constexpr int32_t kRaceTechniqueTypeCount = 3;
constexpr int32_t kTechniqueLevelCount = 5;

// The game-data section of the technique texts.
inline constexpr const char* kHeroAvatarSection = "HeroAvatar";

// Base card id of the race and form plus the stage offset (0, 200, 60000, 61000, 62000). -1 for a
// stage above 4, a race above 7, a form above 2, or any negative argument.
int32_t GetAvatarCardId(int32_t race, int32_t form, int32_t stage);

// Base card id of the race and form; -1 for a race above 7, a form above 2 or a negative one.
int32_t GetAvatarBaseCardId(int32_t race, int32_t form);

// The name of the highest level of the race's technique type whose threshold the value reaches;
// null for a type or race outside the tables (negative ones included), a value below the first
// threshold, or a text missing from the game data.
const char* GetRaceTechniqueName(int32_t race, int32_t type, int32_t value);

// The same for the race's ultimate technique.
const char* GetUltimateTechniqueName(int32_t race, int32_t value);

// 1 to 5 when the name equals the plain name of that class-up level, else 0 (null too).
int32_t GetClassUpTechniqueLevel(const char* name);

// One row of the class-up technique table; texts null when missing from the game data.
struct ClassUpTechnique {
    const char* name = nullptr;
    const char* rubyName = nullptr;
    int32_t levelValue = 0;
};

// The row of class-up level 1 to 5; an empty row for any other level.
ClassUpTechnique GetClassUpTechnique(int32_t level);

// form + 3 × race of the current avatar slot (slot 0 when the current slot number is not below
// the slot count); 1 when the avatar data does not exist or holds no such slot.
int32_t GetAvatarLookIndex();

// Years since the birth date by today's local date: one less when today's month × 100 + day is
// below the birth month × 100 + birth day.
int32_t GetAgeInYears(int32_t birthYear, int32_t birthMonth, int32_t birthDay);

// Decimal text of major × 1000000 + minor × 1000 + build (32-bit arithmetic).
std::string FormatVersionNumber(int32_t major, int32_t minor, int32_t build);

} // namespace Vantor::Velk
