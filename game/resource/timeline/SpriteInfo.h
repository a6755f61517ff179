#pragma once
// Records and readers of sprite and movie lines. Nothing plays them; their keys are read, kept and
// handed out like every other key.

#include "game/resource/layout/FrameTime.h"
#include "game/resource/timeline/KeyInfo.h"

#include <string>

namespace rapidxml {
template <class Ch> class xml_node;
} // namespace rapidxml

namespace Vantor::Velk {

using XmlNode = rapidxml::xml_node<char>;
class TimelineLine;

class SpriteInfo : public KeyInfo {
public:
    SpriteInfo() { type = LineType::Sprite; }
    std::string Type;
    std::string Ems;      // layout file
    std::string Emb;      // sprite package
    std::string NodeName; // layout node
    int32_t TexFrame = -1;
    FrameTime Rewind{-1.0f};
    std::string SpeedLine; // a Speed or LineSpeed line of the same timeline
};

class MovieInfo : public KeyInfo {
public:
    MovieInfo() { type = LineType::Movie; }
    std::string Name;
};

void ReadSpriteInfo(const XmlNode& line, TimelineLine& target);
void ReadMovieInfo(const XmlNode& line, TimelineLine& target);

} // namespace Vantor::Velk
