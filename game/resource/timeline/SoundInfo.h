#pragma once
// Key records of the sound lines: Sound keys play or stop a cue of a sound category ("SoundInfo"),
// SoundTable keys play a voice of a bound character ("SoundTableInfo"); and the sound categories
// with the cue sheet each selects. Keys of both cover their start frame only.
//
// Game data (section "Timeline"): "SoundCategory.17" and "SoundCategory.21" name the two categories
// on cue-sheet slots 17 and 21 beside the fixed ones; an absent or empty name matches nothing.

#include "game/resource/timeline/KeyInfo.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;
class TimelineLine;

class SoundInfo : public KeyInfo {
public:
    SoundInfo() { type = LineType::Sound; }
    std::string SoundType = "BGM"; // the category
    int32_t SoundNo = -1;          // negative: stop the category's sheet
    int32_t IsSaveHandle = 0;      // non-zero: remember the playback under SoundNo
    int32_t IsStop = 0;            // non-zero: stop the remembered playback
};

class SoundTableInfo : public KeyInfo {
public:
    SoundTableInfo() { type = LineType::SoundTable; }
    std::string SoundType = "BGM"; // only "VOICE" plays
    int32_t TeamSide = 1;          // 1 first row of bindings, 0 second
    int32_t TeamNo = 0;
    int32_t CharaNo = 0;
    int32_t PlayID = -1;
};

// A sound category: the sound manager's cue-sheet slot it selects and whether a line may remember
// cues played in it.
struct SoundCategory {
    int32_t sheet = 0;
    bool remembersCues = false;
};

// Number of categories: the fixed ones and the two named by the game data.
constexpr int32_t kSoundCategoryCount = 18;

// The category named exactly by name; false for any other text.
bool FindSoundCategory(std::string_view name, SoundCategory& out);

void ReadSoundInfo(const XmlNode& line, TimelineLine& target);
void ReadSoundTableInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
