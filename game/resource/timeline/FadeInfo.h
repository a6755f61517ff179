#pragma once
// Key records of the fade lines: the full-screen colour overlays of FadeInOut and BlackOut lines and
// the model tint of FadeTarget lines. Each holds a colour and a rate curve of its opacity over the
// key; the tint also holds the blend word its model is drawn with.

#include "game/resource/timeline/AnimClip.h"
#include "game/resource/timeline/KeyInfo.h"

#include <array>
#include <cstdint>

namespace Vantor::Velk {

class TimelineLine;

// The blend word of the overlays and the default of a tint; and the word restored after an overlay.
constexpr uint32_t kFadeBlendWord = 0x06250625u;
constexpr uint32_t kFadeRestoredBlendWord = 0x01220122u;

// The fields an overlay key shares: colour (red, green, blue from the file, alpha never read) and
// the opacity curve over frames since the key's start.
class FadeOverlayInfo : public KeyInfo {
public:
    std::array<float, 4> Color{0.0f, 0.0f, 0.0f, 1.0f};
    RateCurve Fade;
};

class FadeInOutInfo : public FadeOverlayInfo {
public:
    FadeInOutInfo() { type = LineType::FadeInOut; }
};

class BlackOutInfo : public FadeOverlayInfo {
public:
    BlackOutInfo() { type = LineType::BlackOut; }
};

class FadeTargetInfo : public KeyInfo {
public:
    FadeTargetInfo() { type = LineType::FadeTarget; }
    std::array<float, 4> Color{0.0f, 0.0f, 0.0f, 1.0f};
    uint32_t Blend = kFadeBlendWord;
    RateCurve Fade;
};

// Read every child of the line with their element name into the slot of their type.
void ReadFadeInOutInfo(const XmlNode& line, TimelineLine& target);
void ReadBlackOutInfo(const XmlNode& line, TimelineLine& target);
void ReadFadeTargetInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
