#include "game/resource/timeline/SpriteInfo.h"

#include "game/resource/timeline/TimelineValue.h"

namespace Vantor::Velk {

namespace {

std::shared_ptr<KeyInfo> MakeSpriteInfoRecord() {
    return MakeKeyRecord<SpriteInfo>();
}

std::shared_ptr<KeyInfo> MakeMovieInfoRecord() {
    return MakeKeyRecord<MovieInfo>();
}

void FillSpriteInfo(const XmlNode& element, KeyInfo& record) {
    auto& sprite = static_cast<SpriteInfo&>(record);
    ReadTimelineString(element, "Type", sprite.Type);
    ReadTimelineString(element, "Ems", sprite.Ems);
    ReadTimelineString(element, "Emb", sprite.Emb);
    ReadTimelineString(element, "NodeName", sprite.NodeName);
    ReadTimelineInt(element, "TexFrame", sprite.TexFrame);
    ReadTimelineIntFrame(element, "Rewind", sprite.Rewind);
    ReadTimelineString(element, "SpeedLine", sprite.SpeedLine);
}

void FillMovieInfo(const XmlNode& element, KeyInfo& record) {
    ReadTimelineString(element, "Name", static_cast<MovieInfo&>(record).Name);
}

} // namespace

void ReadSpriteInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(
        line, target,
        {"SpriteInfo", LineType::Sprite, KeyEndRule::ReadEnd, &MakeSpriteInfoRecord, &FillSpriteInfo, false});
}

void ReadMovieInfo(const XmlNode& line, TimelineLine& target) {
    ReadKeyElements(line, target,
                    {"MovieInfo", LineType::Movie, KeyEndRule::ReadEnd, &MakeMovieInfoRecord, &FillMovieInfo, false});
}

} // namespace Vantor::Velk
