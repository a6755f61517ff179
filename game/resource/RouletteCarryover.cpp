#include "game/resource/RouletteCarryover.h"

namespace Vantor::Velk {

namespace {
RouletteCarryover* g_rouletteCarryover = nullptr;
} // namespace

RouletteCarryover::RouletteCarryover() {
    g_rouletteCarryover = this;
}

RouletteCarryover::~RouletteCarryover() {
    if (g_rouletteCarryover == this) {
        g_rouletteCarryover = nullptr;
    }
}

RouletteCarryover* RouletteCarryover::GetInstance() {
    return g_rouletteCarryover;
}

} // namespace Vantor::Velk
