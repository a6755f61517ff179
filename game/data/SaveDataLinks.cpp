#include "game/data/SaveDataLinks.h"

namespace Vantor::Velk {

namespace {

SaveDataLinks* g_saveDataLinks = nullptr;

} // namespace

SaveDataLinks* SaveDataLinks::Get() {
    return g_saveDataLinks;
}

void SaveDataLinks::Install(SaveDataLinks* links) {
    g_saveDataLinks = links;
}

} // namespace Vantor::Velk
