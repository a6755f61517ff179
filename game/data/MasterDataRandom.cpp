#include "game/data/MasterDataRandom.h"

#include "engine/core/Log.h"
#include "engine/core/RandomGenerator.h"

namespace Vantor::Velk {

namespace {

RandomGenerator* g_masterDataRandom = nullptr;

} // namespace

void MasterDataRandom::SetGenerator(RandomGenerator* generator) {
    g_masterDataRandom = generator;
}

RandomGenerator* MasterDataRandom::GetGenerator() {
    return g_masterDataRandom;
}

bool MasterDataRandom::Next(uint32_t& value, const char* drawName) {
    if (g_masterDataRandom == nullptr) {
        LogPrint("DataTable", "%s: no random generator registered; the draw changes nothing", drawName);
        return false;
    }
    value = g_masterDataRandom->NextUInt();
    return true;
}

} // namespace Vantor::Velk
