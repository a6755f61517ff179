#include "game/data/AvatarStatus.h"

#include "game/data/PlayerPossessions.h"

namespace Vantor::Velk {

AvatarStatus& AvatarStatus::GetInstance() {
    static AvatarStatus status;
    return status;
}

void AvatarStatus::Rebuild() {
    Release();
    // The codes, names and totals come from the avatar record of the live play data; until that record
    // is read the status stays at its empty values, marked as built.
    built = PlayerPossessions::GetInstance() != nullptr;
}

void AvatarStatus::Release() {
    race = -1;
    kind = -1;
    for (std::u16string& name : names) {
        name.clear();
    }
    statTotal = 0;
    built = false;
}

} // namespace Vantor::Velk
