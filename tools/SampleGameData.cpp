#include "tools/SampleGameData.h"

namespace Velk::Tools {

namespace {

constexpr int kRaceCount = 8;
constexpr int kTechniqueTypeCount = 3;
constexpr int kLevelCount = 5;

std::string Number(int value) {
    return std::to_string(value);
}

// Hero avatar technique texts (section "HeroAvatar"): invented names marked as placeholders ("仮",
// provisional), with the race, type and level in the text so that each one is told apart.
void AddHeroAvatar(GameDataWriter* writer) {
    const std::string section = "HeroAvatar";
    for (int race = 0; race < kRaceCount; ++race) {
        for (int type = 0; type < kTechniqueTypeCount; ++type) {
            for (int level = 1; level <= kLevelCount; ++level) {
                writer->Set(section, "RaceTechnique." + Number(race) + "." + Number(type) + "." + Number(level),
                            "仮の技" + Number(race) + "-" + Number(type) + "-" + Number(level));
            }
        }
        for (int level = 1; level <= kLevelCount; ++level) {
            writer->Set(section, "UltimateTechnique." + Number(race) + "." + Number(level),
                        "仮の奥義" + Number(race) + "-" + Number(level));
        }
    }
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::string key = "ClassUpTechnique." + Number(level);
        writer->Set(section, key + ".Name", "仮の昇格技" + Number(level));
        writer->Set(section, key + ".Ruby", "[仮]{かり}の昇格技" + Number(level));
    }
    writer->Set(section, "ClassUpTechnique.5.LevelValue", "100");
}

} // namespace

void AddSampleGameData(GameDataWriter* writer) {
    AddHeroAvatar(writer);
}

bool WriteSampleGameData(const std::filesystem::path& resourceRoot, std::string* error) {
    GameDataWriter writer;
    AddSampleGameData(&writer);
    return writer.WriteFile(resourceRoot / kSampleGameDataPath, error);
}

} // namespace Velk::Tools
