#include "game/menu/missionedit/UnitOverlapPass.h"

namespace Vantor::Velk {

UnitOverlapPass& UnitOverlapPass::GetInstance() {
    static UnitOverlapPass pass;
    return pass;
}

void UnitOverlapPass::Run(const std::vector<FieldPoint>& handed, int32_t selectedIndex) {
    points = handed;
    selected = selectedIndex;
    ++runs;
}

} // namespace Vantor::Velk
