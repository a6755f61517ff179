#pragma once
// The track of Effect lines (line type 8), as far as the form player needs it: the multiplier that
// scales the line's effects, set from outside. Playing the line's effect sets is not part of this
// class yet.

#include "game/resource/form/TimelineTrack.h"

namespace Vantor::Velk {

class EffectTrack : public TimelineTrack {
public:
    float multiplier = 1.0f;
};

} // namespace Vantor::Velk
