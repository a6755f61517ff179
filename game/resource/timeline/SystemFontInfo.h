#pragma once
// The key record of SystemFont lines: a text from a message layout file drawn while the key lasts,
// with its layout, colour, size, position, offset and pitch.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <string>

namespace Vantor::Velk {

class TimelineLine;

class SystemFontInfo : public KeyInfo {
public:
    SystemFontInfo() { type = LineType::SystemFont; }

    // How the message file's folder is chosen: 1 CharaName, 2 and 3 a bound character of the first
    // or second row (TeamNo, TeamCharaNo), 0 the common folder.
    int32_t TypeMessage = 0;
    std::string CharaName; // stored as written
    int32_t TeamNo = -1;
    int32_t TeamCharaNo = -1;
    std::string File; // stored as written
    std::string Section;
    std::string Node;
    int32_t Layout = 0; // 0 left, 1 centred, 2 right; any other value draws nothing
    std::array<float, 4> Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 2> Size{1.0f, 1.0f}; // body, ruby
    std::array<float, 3> Position{0.0f, 0.0f, 0.0f};
    float Offset = -1.0f;                     // negative: the ruby size
    std::array<float, 2> Pitch{-1.0f, -1.0f}; // character (negative: the body size), line (0 or less: body + ruby)
};

// Reads every "SystemFontInfo" child of the line into the SystemFont slot of its key.
void ReadSystemFontInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
