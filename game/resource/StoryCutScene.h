#pragma once
// The fixed names that story cut-scene scripts are read against: the "no background" name, the
// cast codes and markers that stand for avatars, the suffixes of a character's timeline lines,
// and the command kinds with their names. Every name is compared whole and case-sensitively.
// Constants only: safe to read from any thread.

#include <cstdint>
#include <string_view>

namespace Vantor::Velk {

// The background name meaning the cut-scene has no 3D stage background.
inline constexpr const char* StoryDemoNoBackground = "3d_bg_none";

// Cast codes and markers.
inline constexpr const char* StoryDemoCastMyAvatarReal = "MY_AVT_REAL"; // the player's avatar, real form
inline constexpr const char* StoryDemoCastMyAvatarCard = "MY_AVT_Sorb"; // the player's avatar as its card
inline constexpr const char* StoryDemoCastFriendPrefix = "FRIEND_AVT_"; // begins a story-avatar code
inline constexpr const char* StoryDemoCastRealSuffix = "_REAL";         // story avatar in its real form
inline constexpr const char* StoryDemoCastCardSuffix = "_Sorb";         // story avatar in its card form
inline constexpr const char* StoryDemoMyAvatarMarker = "<MY_AVT>";      // a name field for the player's name

// Suffixes appended to a cast slot's binding name to name its timeline lines.
inline constexpr const char* StoryDemoLineSuffixTransform = "_trans";
inline constexpr const char* StoryDemoLineSuffixAnimation = "-A";
inline constexpr const char* StoryDemoLineSuffixLod = "-L";
inline constexpr const char* StoryDemoLineSuffixFlag = "-flag";

// The kind of a script command.
enum class StoryDemoCommandKind : int32_t {
    None = 0,
    Chara = 1,
    Message = 2,
    Wait = 3,
    Camera = 4,
    Sound = 5,
    Fade = 6,
    Effect = 7,
    CharaOption = 8,
    Bg = 9,
    Sprite = 10,
    Demo = 11,
    Movie = 12,
    CommonOption = 13,
};

constexpr int32_t kStoryDemoCommandKindCount = 14;

// The kind names; the index is the kind.
inline constexpr const char* StoryDemoCommandKindNames[kStoryDemoCommandKindCount] = {
    "None",   "Chara",       "Message", "Wait",   "Camera", "Sound", "Fade",
    "Effect", "CharaOption", "Bg",      "Sprite", "Demo",   "Movie", "CommonOption",
};

// The kind whose name equals the text (first in table order); None when no name does.
StoryDemoCommandKind ParseStoryDemoCommandKind(std::string_view name);

// The name of the kind; "None" for a kind outside 0..13 (negative kinds included).
const char* StoryDemoCommandKindName(int32_t kind);
inline const char* StoryDemoCommandKindName(StoryDemoCommandKind kind) {
    return StoryDemoCommandKindName(static_cast<int32_t>(kind));
}

} // namespace Vantor::Velk
