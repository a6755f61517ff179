#include "game/resource/GlobalRandom.h"

#include "engine/core/RandomGenerator.h"

#include <memory>

namespace Vantor::Velk {

namespace {

std::unique_ptr<RandomGenerator>& GlobalRandomSlot() {
    static std::unique_ptr<RandomGenerator> slot;
    return slot;
}

} // namespace

RandomGenerator* GetGlobalRandom() {
    return GlobalRandomSlot().get();
}

void CreateGlobalRandom() {
    auto generator = std::make_unique<RandomGenerator>();
    generator->SetSeed(MakeClockSeed());
    GlobalRandomSlot() = std::move(generator);
}

} // namespace Vantor::Velk
