#include "game/menu/title/AuraEffectOption.h"

namespace Vantor::Velk {

AuraEffectOption& AuraEffectOption::Get() {
    static AuraEffectOption option;
    return option;
}

} // namespace Vantor::Velk
