#include "game/resource/PlayStats.h"

namespace Vantor::Velk {

namespace {
PlayStats* g_playStats = nullptr;
}

PlayStats::PlayStats() {
    g_playStats = this;
}

PlayStats::~PlayStats() {
    if (g_playStats == this) {
        g_playStats = nullptr;
    }
}

PlayStats* PlayStats::GetInstance() {
    return g_playStats;
}

void PlayStats::Begin(int32_t series) {
    battles = 0;
    wins = 0;
    seriesIndex = series;
    active = 1;
}

} // namespace Vantor::Velk
