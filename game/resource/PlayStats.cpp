#include "game/resource/PlayStats.h"

#include "engine/core/InstanceSlot.h"

namespace Vantor::Velk {

PlayStats::PlayStats() {
    InstanceSlot<PlayStats>::SetInstance(this);
}

PlayStats::~PlayStats() {
    InstanceSlot<PlayStats>::ClearInstance(this);
}

PlayStats* PlayStats::GetInstance() {
    return InstanceSlot<PlayStats>::GetInstance();
}

void PlayStats::Begin(int32_t series) {
    battles = 0;
    wins = 0;
    seriesIndex = series;
    active = 1;
}

} // namespace Vantor::Velk
