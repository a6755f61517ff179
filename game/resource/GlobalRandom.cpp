#include "game/resource/GlobalRandom.h"

#include "engine/core/RandomGenerator.h"

namespace Vantor::Velk {

namespace {

// The pointer and its owner: the generator is destroyed with the owner at process exit.
struct GlobalRandomSlot {
    RandomGenerator* pointer = nullptr;
    ~GlobalRandomSlot() {
        delete pointer;
        pointer = nullptr;
    }
};

GlobalRandomSlot& GlobalRandomHolder() {
    static GlobalRandomSlot slot;
    return slot;
}

} // namespace

RandomGenerator** GetGlobalRandom() {
    return &GlobalRandomHolder().pointer;
}

void CreateGlobalRandom() {
    auto* generator = new RandomGenerator();
    generator->SetSeed(MakeClockSeed());
    RandomGenerator*& slot = GlobalRandomHolder().pointer;
    delete slot;
    slot = generator;
}

} // namespace Vantor::Velk
