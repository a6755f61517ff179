#include "game/resource/HeroAvatar.h"

#include "game/resource/GameData.h"
#include "game/menu/login/AvatarSlots.h"
#include "game/data/PlayDataFront.h"

#include "engine/core/SystemHelpers.h"
#include "platform/os/Clock.h"

#include <array>
#include <charconv>
#include <cstring>

namespace Vantor::Velk {

namespace {

using Thresholds = std::array<int32_t, kTechniqueLevelCount>;

constexpr int32_t kBaseCardIds[kAvatarRaceCount][kAvatarFormCount] = {
    {11, 1, 21},    {41, 31, 51},    {71, 61, 81},    {101, 91, 111},
    {131, 121, 141}, {153, 147, 159}, {171, 165, 177}, {189, 183, 195},
};

constexpr std::array<int32_t, kAvatarStageCount> kStageOffsets = {0, 200, 60000, 61000, 62000};

constexpr std::array<Thresholds, kRaceTechniqueTypeCount> kRaceTechniqueThresholds = {{
    {15, 35, 46, 66, 99},
    {1, 30, 42, 62, 99},
    {20, 40, 50, 70, 99},
}};

constexpr Thresholds kUltimateTechniqueThresholds = {1, 30, 42, 62, 99};

// Level values of class-up levels 1 to 4; the maximum level's value is game data.
constexpr std::array<int32_t, 4> kClassUpLevelValues = {25, 55, 75, 99};

// The level (1..5) whose threshold the value reaches last; 0 below the first threshold.
int32_t LevelOf(const Thresholds& thresholds, int32_t value) {
    int32_t level = 0;
    for (int32_t i = 0; i < kTechniqueLevelCount; ++i) {
        if (value >= thresholds[static_cast<size_t>(i)]) {
            level = i + 1;
        }
    }
    return level;
}

const char* Text(const std::string& key) {
    return GameData::Get().FindText(kHeroAvatarSection, key);
}

std::string Key(const char* name, int32_t a) {
    return std::string(name) + "." + std::to_string(a);
}

} // namespace

int32_t GetAvatarBaseCardId(int32_t race, int32_t form) {
    if (race < 0 || race >= kAvatarRaceCount || form < 0 || form >= kAvatarFormCount) {
        return -1;
    }
    return kBaseCardIds[race][form];
}

int32_t GetAvatarCardId(int32_t race, int32_t form, int32_t stage) {
    if (stage < 0 || stage >= kAvatarStageCount) {
        return -1;
    }
    const int32_t base = GetAvatarBaseCardId(race, form);
    if (base < 0) {
        return -1;
    }
    return base + kStageOffsets[static_cast<size_t>(stage)];
}

const char* GetRaceTechniqueName(int32_t race, int32_t type, int32_t value) {
    if (type < 0 || type >= kRaceTechniqueTypeCount || race < 0 || race >= kAvatarRaceCount) {
        return nullptr;
    }
    const int32_t level = LevelOf(kRaceTechniqueThresholds[static_cast<size_t>(type)], value);
    if (level == 0) {
        return nullptr;
    }
    return Text(Key("RaceTechnique", race) + "." + std::to_string(type) + "." + std::to_string(level));
}

const char* GetUltimateTechniqueName(int32_t race, int32_t value) {
    if (race < 0 || race >= kAvatarRaceCount) {
        return nullptr;
    }
    const int32_t level = LevelOf(kUltimateTechniqueThresholds, value);
    if (level == 0) {
        return nullptr;
    }
    return Text(Key("UltimateTechnique", race) + "." + std::to_string(level));
}

int32_t GetClassUpTechniqueLevel(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    for (int32_t level = 1; level <= kTechniqueLevelCount; ++level) {
        const char* plain = Text(Key("ClassUpTechnique", level) + ".Name");
        if (plain != nullptr && std::strcmp(plain, name) == 0) {
            return level;
        }
    }
    return 0;
}

ClassUpTechnique GetClassUpTechnique(int32_t level) {
    ClassUpTechnique row;
    if (level < 1 || level > kTechniqueLevelCount) {
        return row;
    }
    const std::string base = Key("ClassUpTechnique", level);
    row.name = Text(base + ".Name");
    row.rubyName = Text(base + ".Ruby");
    if (level <= static_cast<int32_t>(kClassUpLevelValues.size())) {
        row.levelValue = kClassUpLevelValues[static_cast<size_t>(level - 1)];
    } else if (const char* text = Text(base + ".LevelValue")) {
        int32_t value = 0;
        const char* end = text + std::strlen(text);
        if (std::from_chars(text, end, value).ptr == end) {
            row.levelValue = value;
        }
    }
    return row;
}

int32_t GetAvatarLookIndex() {
    const AvatarSlots* avatars = AvatarSlots::GetInstance();
    if (avatars == nullptr) {
        return 1;
    }
    const AvatarSlot* slot = avatars->GetSlot(PlayDataFront::CurrentSlot());
    if (slot == nullptr) {
        return 1;
    }
    return slot->look.Form() + 3 * slot->look.Race();
}

int32_t GetAgeInYears(int32_t birthYear, int32_t birthMonth, int32_t birthDay) {
    uint64_t localTime = 0;
    Platform::Os::FileTimeToLocalFileTime(Platform::Os::GetSystemTimeAsFileTime(), &localTime);
    DateTime today;
    FileTimeToDateTime(localTime, &today);
    int32_t age = static_cast<int32_t>(today.year) - birthYear;
    if (int64_t{today.month} * 100 + today.day < int64_t{birthMonth} * 100 + birthDay) {
        --age;
    }
    return age;
}

std::string FormatVersionNumber(int32_t major, int32_t minor, int32_t build) {
    // Wrapping 32-bit arithmetic, as the number is a 32-bit value.
    const uint32_t number = static_cast<uint32_t>(major) * 1000000u + static_cast<uint32_t>(minor) * 1000u +
                            static_cast<uint32_t>(build);
    return std::to_string(static_cast<int32_t>(number));
}

} // namespace Vantor::Velk
