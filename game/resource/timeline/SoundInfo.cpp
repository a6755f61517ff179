#include "game/resource/timeline/SoundInfo.h"

#include "game/resource/GameData.h"
#include "game/resource/timeline/TimelineValue.h"

#include <array>

namespace Vantor::Velk {

namespace {

struct SoundCategoryRow {
    std::string_view name;
    SoundCategory category;
};

constexpr std::array<SoundCategoryRow, 16> kFixedSoundCategories = {{
    {"BGM", {0, false}},
    {"SE", {1, true}},
    {"VOICE", {2, true}},
    {"DEMO", {3, true}},
    {"MENUSE", {4, true}},
    {"CAA_01", {7, true}},
    {"CAA_02", {7, true}},
    {"CAA_03", {7, true}},
    {"CAA_CHANGE", {7, true}},
    {"OLD_CAA_01", {7, true}},
    {"TAA_02", {7, true}},
    {"TAA_03", {7, true}},
    {"BTL_END", {9, true}},
    {"BTL_START", {17, true}},
    {"BOSS_01", {18, true}},
    {"BOSS_02", {18, true}},
}};

constexpr std::string_view kSoundGameDataSection = "Timeline";

struct NamedSoundCategory {
    std::string_view key;
    SoundCategory category;
};

constexpr std::array<NamedSoundCategory, 2> kDataSoundCategories = {{
    {"SoundCategory.17", {17, true}},
    {"SoundCategory.21", {21, true}},
}};

static_assert(kFixedSoundCategories.size() + kDataSoundCategories.size() == kSoundCategoryCount);

std::shared_ptr<KeyInfo> MakeSoundRecord() {
    return MakeKeyRecord<SoundInfo>();
}

std::shared_ptr<KeyInfo> MakeSoundTableRecord() {
    return MakeKeyRecord<SoundTableInfo>();
}

void FillSoundInfo(const XmlNode& element, KeyInfo& record) {
    auto& sound = static_cast<SoundInfo&>(record);
    ReadTimelineString(element, "SoundType", sound.SoundType);
    ReadTimelineInt(element, "SoundNo", sound.SoundNo);
    ReadTimelineInt(element, "IsSaveHandle", sound.IsSaveHandle);
    ReadTimelineInt(element, "IsStop", sound.IsStop);
}

void FillSoundTableInfo(const XmlNode& element, KeyInfo& record) {
    auto& voice = static_cast<SoundTableInfo&>(record);
    ReadTimelineString(element, "SoundType", voice.SoundType);
    int32_t side = 0;
    if (ReadTimelineInt(element, "TeamSide", side)) {
        voice.TeamSide = side == 1 ? 1 : 0;
    }
    ReadTimelineInt(element, "TeamNo", voice.TeamNo);
    ReadTimelineInt(element, "CharaNo", voice.CharaNo);
    ReadTimelineInt(element, "PlayID", voice.PlayID);
}

} // namespace

bool FindSoundCategory(std::string_view name, SoundCategory& out) {
    for (const SoundCategoryRow& row : kFixedSoundCategories) {
        if (row.name == name) {
            out = row.category;
            return true;
        }
    }
    if (name.empty()) {
        return false;
    }
    const GameDataFile& data = GameData::Get();
    for (const NamedSoundCategory& row : kDataSoundCategories) {
        const std::string* dataName = data.Find(kSoundGameDataSection, row.key);
        if (dataName != nullptr && *dataName == name) {
            out = row.category;
            return true;
        }
    }
    return false;
}

void ReadSoundInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"SoundInfo", LineType::Sound, KeyEndRule::IgnoreEnd, &MakeSoundRecord, &FillSoundInfo, false});
}

void ReadSoundTableInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"SoundTableInfo", LineType::SoundTable, KeyEndRule::IgnoreEnd, &MakeSoundTableRecord,
                     &FillSoundTableInfo, false});
}

} // namespace Vantor::Velk
