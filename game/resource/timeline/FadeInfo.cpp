#include "game/resource/timeline/FadeInfo.h"

#include "game/resource/XmlElementReader.h"
#include "game/resource/timeline/TimelineValue.h"

#include <rapidxml/rapidxml.hpp>

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeFadeInOutRecord() {
    return MakeKeyRecord<FadeInOutInfo>();
}

std::shared_ptr<KeyInfo> MakeBlackOutRecord() {
    return MakeKeyRecord<BlackOutInfo>();
}

std::shared_ptr<KeyInfo> MakeFadeTargetRecord() {
    return MakeKeyRecord<FadeTargetInfo>();
}

// Overlays read each channel on its own.
void FillFadeOverlay(const XmlNode& element, KeyInfo& record) {
    auto& overlay = static_cast<FadeOverlayInfo&>(record);
    if (const XmlNode* color = FindXmlChild(element, "Color")) {
        ReadTimelineFloat(*color, "R", overlay.Color[0]);
        ReadTimelineFloat(*color, "G", overlay.Color[1]);
        ReadTimelineFloat(*color, "B", overlay.Color[2]);
    }
    if (const XmlNode* fade = FindXmlChild(element, "Fade")) {
        ReadRateCurve(*fade, overlay.Fade);
    }
}

// A tint reads its colour only when all three channels are there; the blend word on its own.
void FillFadeTarget(const XmlNode& element, KeyInfo& record) {
    auto& tint = static_cast<FadeTargetInfo&>(record);
    if (const XmlNode* color = FindXmlChild(element, "Color")) {
        if (FindXmlChild(*color, "R") != nullptr && FindXmlChild(*color, "G") != nullptr &&
            FindXmlChild(*color, "B") != nullptr) {
            ReadTimelineFloat(*color, "R", tint.Color[0]);
            ReadTimelineFloat(*color, "G", tint.Color[1]);
            ReadTimelineFloat(*color, "B", tint.Color[2]);
        }
        int32_t blend = 0;
        if (ReadTimelineInt(*color, "Blend", blend)) {
            tint.Blend = static_cast<uint32_t>(blend);
        }
    }
    if (const XmlNode* fade = FindXmlChild(element, "Fade")) {
        ReadRateCurve(*fade, tint.Fade);
    }
}

} // namespace

void ReadFadeInOutInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"FadeInOutInfo", LineType::FadeInOut, KeyEndRule::ReadEnd, &MakeFadeInOutRecord, &FillFadeOverlay,
                     false});
}

void ReadBlackOutInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"BlackOutInfo", LineType::BlackOut, KeyEndRule::ReadEnd, &MakeBlackOutRecord, &FillFadeOverlay,
                     false});
}

void ReadFadeTargetInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"FadeTargetInfo", LineType::FadeTarget, KeyEndRule::ReadEnd, &MakeFadeTargetRecord,
                     &FillFadeTarget, false});
}

} // namespace Vantor::Velk
