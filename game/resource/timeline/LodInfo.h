#pragma once
// The record of a level-of-detail key: one part group of a model set to a named pattern. A key
// holds a list of them; Index is the record's position in that list.

#include "game/resource/timeline/KeyInfo.h"

#include <string>

namespace Vantor::Velk {

class LodInfo : public KeyInfo {
public:
    LodInfo() { type = LineType::Lod; }

    std::string Group;
    std::string Pattern;
    int32_t Index = 0;
};

} // namespace Vantor::Velk
